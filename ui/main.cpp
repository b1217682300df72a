// The process entry: "close" exits at once; a number delays the start (unattended runs);
// without arguments the splash window shows while the main window is created.
#include "app/C_Config_avance.h"
#include "i18n/C_Langue.h"
#include "i18n/Langues.h"
#include "platform/Autostart.h"
#include "platform/Memoire.h"
#include "platform/Pompe.h"
#include "platform/Signaux_Fin.h"
#include "platform/Verrou_Dossier.h"
#include "programme/Dossier_Ouvert.h"
#include "store/Dossier.h"
#include "store/Texte.h"
#include "ui/Commande_Apres.h"
#include "ui/Messages.h"
#include "ui/Mise_A_Jour_Fenetre.h"
#include "ui/Page_Avancee.h"
#include "ui/TApplication.h"
#include "ui/TForm1.h"
#include "ui/TForm2.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstring>
#include <memory>

namespace {

// The refusal in the folder's own language; the window that would load it never opens.
QString texte_dossier_occupe(const QString& dossier) {
    try {
        vantrel::C_Langue langue;
        vantrel::Charge_Langue(langue, dossier,
                               vantrel::Dossier_Ouvert(dossier).Langue_Interface());
        const QString t = langue.LookupText(QStringLiteral("folder in use"));
        if (!t.isEmpty())
            return t;
    } catch (const std::exception&) {
    }
    return QString::fromLatin1(vantrel::Verrou_Dossier::Message_Occupe);
}

// SIGTERM or SIGHUP: the close sequence, without the after-search command's countdown
// (nobody is there to cancel it), so that the settings are saved and the folder released.
void ferme_sur_signal(vantrel::TForm1& f) {
    if (f.Commande)
        f.Commande->Fermeture_Refusee = true;
    f.close();
}

} // namespace

int main(int argc, char** argv) {
    // Before anything that needs a display: the session may start it without one.
    if (argc > 1 && std::strcmp(argv[1], "close") == 0)
        return 0;
    vantrel::Garde_Memoire_Liberee();
    // The browser engine of the usage ping shares the window's GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    vantrel::TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vantrel/vantrel-48.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("vantrel")); // the launcher's icon
    const QStringList args = app.arguments().mid(1);
    // The session ending or a kill: the close sequence saves, then the lock goes with main.
    // Listening before the lock is taken, a signal of the start-up waits for the window.
    vantrel::TForm1* fenetre = nullptr;
    bool fin_demandee = false;
    const vantrel::Signaux_Fin signaux([&](int) {
        fin_demandee = true;
        if (fenetre)
            ferme_sur_signal(*fenetre);
    });
    QString erreur;
    const QString dossier = vantrel::Dossier_Programme({}, &erreur);
    if (!erreur.isEmpty()) {
        vantrel::Messages::Montre(nullptr, erreur, QStringLiteral("Vantrel"), QMessageBox::Ok,
                                  QMessageBox::Critical);
        return 1;
    }
    // One program at a time per folder, for the window's whole life; a folder that cannot
    // hold the lock file cannot be written by anyone, so the window goes on without it.
    vantrel::Verrou_Dossier verrou(dossier);
    const vantrel::Verrou_Dossier::Etat etat = verrou.Prend();
    if (etat == vantrel::Verrou_Dossier::Etat::Invalide) {
        vantrel::Messages::Montre(nullptr, verrou.Raison(), QStringLiteral("Vantrel"),
                                  QMessageBox::Ok, QMessageBox::Warning);
        return 4;
    }
    if (etat == vantrel::Verrou_Dossier::Etat::Occupe) {
        vantrel::Messages::Montre(nullptr, texte_dossier_occupe(dossier), QStringLiteral("Vantrel"),
                                  QMessageBox::Ok, QMessageBox::Warning);
        return 4;
    }
    // An update hands the folder over to the program it starts.
    vantrel::Mise_A_Jour_Fenetre::Libere_Dossier = [&verrou] { verrou.Rend(); };
    vantrel::Mise_A_Jour_Fenetre::Reprend_Dossier = [&verrou] { verrou.Prend(); };
    vantrel::Pompe::Definit([] { QCoreApplication::processEvents(); });
    std::unique_ptr<vantrel::TForm2> splash;
    if (!args.isEmpty()) {
        vantrel::Pompe::Pause(1000 * std::max(0, vantrel::Vers_Entier(args.first().toLatin1())));
    } else {
        splash = std::make_unique<vantrel::TForm2>();
        splash->show();
        splash->repaint();
        QApplication::processEvents();
    }
    // Stopped during the delay of an unattended start: nothing was read, nothing to save.
    if (fin_demandee)
        return 0;
    vantrel::TForm1 f(dossier, args, splash.get());
    fenetre = &f;
    // The window may live in the tray, hidden: the program ends with its close sequence,
    // not with its last visible window.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&f, &vantrel::TForm1::Fermeture_Finie, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    f.TabSheet7->Entree_Demarrage(vantrel::Autostart(QCoreApplication::applicationFilePath()));
    f.TabSheet7->Verifie_Autorun();
    if (args.isEmpty())
        f.show();
    else
        f.showMinimized();
    splash.reset();
    if (fin_demandee)
        QTimer::singleShot(0, &f, [&f] { ferme_sur_signal(f); });
    return app.exec();
}
