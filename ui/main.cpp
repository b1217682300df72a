// The process entry: "close" exits at once; a number delays the start (unattended runs);
// without arguments the splash window shows while the main window is created.
#include "Dossier.h"
#include "Messages.h"
#include "Pompe.h"
#include "TForm1.h"
#include "TForm2.h"
#include "Texte.h"
#include "Verrou_Dossier.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args.first() == QLatin1String("close"))
        return 0;
    // One program at a time per folder, for the window's whole life; a folder that cannot
    // hold the lock file cannot be written by anyone, so the window goes on without it.
    vantrel::Verrou_Dossier verrou(vantrel::Dossier_Programme({}));
    if (verrou.Prend() == vantrel::Verrou_Dossier::Etat::Occupe) {
        vantrel::Messages::Montre(nullptr,
                                  QString::fromLatin1(vantrel::Verrou_Dossier::Message_Occupe),
                                  QStringLiteral("Vantrel"), QMessageBox::Ok, QMessageBox::Warning);
        return 4;
    }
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
    vantrel::TForm1 f({}, args, splash.get());
    if (args.isEmpty())
        f.show();
    else
        f.showMinimized();
    splash.reset();
    return app.exec();
}
