#include "ui/Commande_Apres.h"

#include "platform/Lanceur.h"
#include "platform/Pompe.h"
#include "ui/Messages.h"
#include "vues/Contexte.h"
#include "vues/Couleurs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace vantrel {

// The object is parented to the main window, so it lives as long as the window does. Panel34 is
// placed by a fixed rectangle in panneau and stays hidden until a close is refused.
Commande_Apres::Commande_Apres(Contexte& ctx, QWidget& panneau, QWidget& fenetre)
    : QObject(&fenetre), ctx_(ctx), fenetre_(fenetre) {
    Panel34 = new QFrame(&panneau);
    Panel34->setObjectName(QStringLiteral("Panel34"));
    Panel34->setFrameShape(QFrame::Panel);
    Panel34->setFrameShadow(QFrame::Raised);
    Panel34->setLineWidth(2);
    Panel34->setAutoFillBackground(true);
    QPalette p = Panel34->palette();
    p.setColor(QPalette::Window, Fond_Commande_Apres);
    Panel34->setPalette(p);
    Panel34->setGeometry(392, 210, 380, 150);
    messagecmdauto = new QPlainTextEdit(Panel34);
    messagecmdauto->setObjectName(QStringLiteral("messagecmdauto"));
    messagecmdauto->setReadOnly(true);
    messagecmdauto->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont f = messagecmdauto->font();
    f.setBold(true);
    messagecmdauto->setFont(f);
    Annulecmd = new QPushButton(QStringLiteral("Annulle la commande et Ferme"), Panel34);
    Annulecmd->setObjectName(QStringLiteral("Annulecmd"));
    Button14 = new QPushButton(QStringLiteral("Annulle la fermeture"), Panel34);
    Button14->setObjectName(QStringLiteral("Button14"));
    auto* l = new QVBoxLayout(Panel34);
    l->setContentsMargins(8, 8, 8, 8);
    l->addWidget(messagecmdauto);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(Annulecmd);
    boutons->addWidget(Button14);
    l->addLayout(boutons);
    Panel34->hide();
    connect(Annulecmd, &QPushButton::clicked, this, [this] { Annulecmd_Click(); });
    connect(Button14, &QPushButton::clicked, this, [this] { Button14_Click(); });

    timeAnnulecmd.setObjectName(QStringLiteral("timeAnnulecmd"));
    timeAnnulecmd.setInterval(1000);
    connect(&timeAnnulecmd, &QTimer::timeout, this, [this] { Tic(); });
}

bool Commande_Apres::Refuse_Fermeture() {
    // Returns false, letting the close go on, when a countdown has already refused one close or
    // when there is no command or it is empty. This is why the later fenetre_.close() from Tic or
    // Annulecmd_Click is let through.
    if (Fermeture_Refusee || !Commande || Commande().isEmpty())
        return false;
    Panel34->show();
    Panel34->raise();
    ctx_.Pret = false;
    Fermeture_Refusee = true;
    Annule = false;
    timeAnnulecmd.start();
    // Compte goes back to Duree and Tic runs at once. The message therefore shows 7 straight away,
    // and the command starts on the seventh timeout, when Compte reaches 0.
    Compte = Duree;
    Tic();
    Pompe::Traite();
    // Shown once the close event is over: the countdown's own close must not come from
    // inside it.
    QTimer::singleShot(0, this, [this] {
        QString t = ctx_.LookupText ? ctx_.LookupText(QStringLiteral("close refused")) : QString();
        if (t.isEmpty())
            t = QStringLiteral("interdit de fermer ");
        Messages::Montre(&fenetre_, t, QStringLiteral("1"));
    });
    return true;
}

void Commande_Apres::Tic() {
    if (Montre_Statistiques)
        Montre_Statistiques();
    // Each call, the first one included, takes one second off before the text is built, so the
    // shown number is what remains after this tick.
    --Compte;
    const QString ligne = Commande ? Commande() : QString();
    QString modele =
        ctx_.LookupText ? ctx_.LookupText(QStringLiteral("command countdown")) : QString();
    if (modele.isEmpty())
        modele = QStringLiteral("La commande :\n%1\nva être executé dans %2 s");
    messagecmdauto->setPlainText(modele.arg(ligne, QString::number(Compte)));
    Panel34->show();
    Panel34->raise();
    if (Compte > 0)
        return;
    // The timer stops before the command starts, so no later tick can run the command a second
    // time.
    timeAnnulecmd.stop();
    // An empty result means the command started; otherwise the text becomes %2 of the warning,
    // with the command line as %1.
    const QString erreur = Lance_Commande(ligne);
    if (!erreur.isEmpty()) {
        QString t = ctx_.LookupText ? ctx_.LookupText(QStringLiteral("command failed")) : QString();
        if (t.isEmpty())
            t = QStringLiteral("The command could not be started: %1\n%2");
        // Language files hold line breaks as "\n".
        t.replace(QLatin1String("\\n"), QLatin1String("\n"));
        Messages::Montre(&fenetre_, t.arg(ligne, erreur), QStringLiteral("Vantrel"),
                         QMessageBox::Ok, QMessageBox::Warning);
    }
    // The window closes whether or not the command started. Fermeture_Refusee is still true, so
    // this close is not refused again.
    fenetre_.close();
}

void Commande_Apres::Annulecmd_Click() {
    timeAnnulecmd.stop();
    // The timer is stopped first, so Tic never reaches zero and the command is not run; the window
    // closes at once.
    Annule = true;
    fenetre_.close();
}

void Commande_Apres::Button14_Click() {
    timeAnnulecmd.stop();
    // Resetting Compte and clearing Fermeture_Refusee lets the next close be refused again with a
    // full countdown.
    Compte = Duree;
    Panel34->hide();
    Fermeture_Refusee = false;
    // The program stays open: its statistics and the end of its searches work again.
    ctx_.Pret = true;
}

} // namespace vantrel
