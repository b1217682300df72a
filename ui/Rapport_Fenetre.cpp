// The window side of the position report.
#include "ui/Rapport_Fenetre.h"

#include "platform/Pompe.h"
#include "report/Modele_Rapport.h"
#include "stats/Grille.h"
#include "stats/Statistiques.h"
#include "store/C_URL.h"
#include "store/Erreurs.h"
#include "store/Garde.h"
#include "store/Horloge.h"
#include "ui/Messages.h"
#include "vues/Contexte.h"
#include "vues/GridStat.h"
#include "vues/Images.h"
#include "vues/Libelles.h"
#include "vues/Onglet_Stats.h"
#include "vues/TPanneau.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

namespace vantrel {

namespace {

// The input events held back while a report is being made; paint and timer events are not listed,
// so they still pass.
bool Entree_Utilisateur(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

} // namespace

Rapport_Fenetre::Rapport_Fenetre(Contexte& ctx, QWidget& fenetre, const Controles_Run& run,
                                 Onglet_Stats& onglet, const C_URL& sites, Liens_Rapport liens)
    : QObject(&fenetre), ctx_(ctx), fenetre_(fenetre), run_(run), onglet_(onglet), sites_(sites),
      liens_(std::move(liens)) {
    setObjectName(QStringLiteral("Rapport_Fenetre"));
}

void Rapport_Fenetre::Lie(QWidget* parent, TPanneau* panelRaport, QLabel* label21,
                          Libelles& textes) {
    // The model is written on every call, even when the commands are already bound.
    Ecrit_Modele_Manquant(ctx_.Dossier_Programme);
    // A second call binds nothing, so the connections are never doubled.
    if (Panel13)
        return;
    Panel13 = new TPanneau({}, parent);
    Panel13->setObjectName(QStringLiteral("Panel13"));
    Panel13->hide();
    textes.Bulle(Panel13, QStringLiteral("make report"),
                 QStringLiteral("Créer un rapport de positionnement"));
    connect(Panel13, &TPanneau::clique, this, [this] { Rapport(liens_.Site_Choisi()); });
    if (panelRaport)
        connect(panelRaport, &TPanneau::clique, this, [this] { Clic_PanelRaport(); });
    label21_ = label21;
    if (label21_) {
        label21_->installEventFilter(this);
        label21_->setCursor(Qt::PointingHandCursor);
    }
}

bool Rapport_Fenetre::Rapport(int item) {
    // A report already running or a close under way refuses the request at once.
    if (en_cours_ || ctx_.Fermeture)
        return false;
    if (item != liens_.Site_Choisi())
        liens_.Choisit_Site(item);
    // An empty site text means there is nothing to report on; false is returned before anything is
    // drawn.
    if (onglet_.Texte_Site().isEmpty())
        return false;
    bool ok = false;
    QString erreur;
    {
        // en_cours_ reads true while the report is made; eventFilter uses it to hold back input
        // and closes.
        const Garde occupe(en_cours_, true);
        fermeture_demandee_ = false;
        // While the pictures are drawn the page must stay as it is: the window keeps painting
        // and its timers run, but clicks and keys wait for the end.
        qApp->installEventFilter(this);
        const A_La_Sortie filtre([this] { qApp->removeEventFilter(this); });
        liens_.Montre_Statistiques();
        auto statut = [this](const char* cle) {
            run_.MotEncours->setText(ctx_.LookupText(QString::fromLatin1(cle)));
            // repaint draws the status at once, since the report runs without returning to the
            // event loop.
            run_.MotEncours->repaint();
        };
        try {
            dernier_ = Rapport_Onglet(onglet_, ctx_.Dossier_Programme, sites_, item,
                                      liens_.Langue(), options, statut);
            ok = true;
        } catch (const ErreurFichier& e) {
            erreur = e.texte();
        }
    }
    // The bevel is set back to raised after the attempt, whether or not it succeeded.
    if (Panel13)
        Panel13->setBiseau(TPanneau::Biseau::Releve);
    if (!ok) {
        const QString t = ctx_.LookupText(QStringLiteral("report failed"));
        run_.MotEncours->setText(t);
        Messages::Montre(&fenetre_, t + QLatin1Char('\n') + erreur, QStringLiteral("Vantrel"),
                         QMessageBox::Ok, QMessageBox::Warning);
    }
    // A close asked for during the report is replayed once the report is over, from the event loop
    // rather than from inside this call.
    if (fermeture_demandee_)
        QTimer::singleShot(0, &fenetre_, [f = &fenetre_] { f->close(); });
    return ok;
}

void Rapport_Fenetre::dit(const QString& t) {
    run_.MotEncours->setText(t);
    run_.MotEncours->show();
    liens_.Statut(t);
}

// Without a program to open it (no xdg-open, no browser) the user still learns where the
// report is.
bool Rapport_Fenetre::ouvre(const QString& chemin) {
    if (liens_.Ouvre_Url && liens_.Ouvre_Url(QUrl::fromLocalFile(chemin)))
        return true;
    Messages::Montre(&fenetre_,
                     ctx_.LookupText(QStringLiteral("cannot open report")) + QLatin1Char('\n') +
                         QDir::toNativeSeparators(chemin),
                     QStringLiteral("Vantrel"), QMessageBox::Ok, QMessageBox::Warning);
    return false;
}

void Rapport_Fenetre::Clic_PanelRaport() {
    const int item = liens_.Site_Choisi();
    const QByteArrayList items = sites_.Elements_UrlBox();
    // "Tous" is an entry past the Nb_Sites site items of the list.
    const bool tous = item > Nb_Sites && items.value(item) == "Tous";
    // For "Tous" only the first site matters: an empty first site means no site at all. For a
    // single item, an empty entry or an index of Nb_Sites or more is refused.
    if (tous ? items.value(0).isEmpty() : items.value(item).isEmpty() || item >= Nb_Sites) {
        // Nothing to write: say so instead of doing nothing.
        dit(ctx_.LookupText(QStringLiteral("report no site")));
        return;
    }
    if (tous) {
        // Sites are reported in order and the loop stops at the first empty entry. Each failure
        // has already shown its own message.
        for (int i = 0; i < Nb_Sites && !items.value(i).isEmpty(); ++i)
            Rapport(i);
        if (!liens_.Ouvre_Dossier_Apres_Tous())
            return;
        const QString dossier = ctx_.Dossier_Programme + QStringLiteral("report/");
        ouvre(dossier);
        // The folder also in the Site tab, where each report is one click away.
        if (liens_.Montre_Dans_Site)
            liens_.Montre_Dans_Site(QUrl::fromLocalFile(dossier).toString());
        return;
    }
    // The folder is opened only after a successful report, and the report page is then opened only
    // if the folder opened.
    if (!Rapport(item))
        return;
    if (!ouvre(dernier_))
        return;
    if (ctx_.OpenLink)
        ctx_.OpenLink(QUrl::fromLocalFile(dernier_ + QStringLiteral("report.htm")).toString());
}

bool Rapport_Fenetre::eventFilter(QObject* o, QEvent* e) {
    if (en_cours_) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->window() == &fenetre_) {
            // The window's own close is refused during a report and remembered for Rapport to
            // replay.
            if (e->type() == QEvent::Close && w == &fenetre_) {
                fermeture_demandee_ = true;
                e->ignore();
                return true;
            }
            // Input to any widget of this window is swallowed; other windows and other events
            // pass.
            if (Entree_Utilisateur(e->type()))
                return true;
        }
        return false;
    }
    // Releasing the mouse on Label21 acts as a click on the hidden Panel13, so it makes the report
    // of the chosen site.
    if (o == label21_ && e->type() == QEvent::MouseButtonRelease && Panel13) {
        emit Panel13->clique();
        return true;
    }
    return QObject::eventFilter(o, e);
}

} // namespace vantrel
