// The process entry: "close" exits at once; a number delays the start (unattended runs);
// without arguments the splash window shows while the main window is created.
#include "Pompe.h"
#include "TApplication.h"
#include "TForm1.h"
#include "TForm2.h"
#include "Texte.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv) {
    vantrel::TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args.first() == QLatin1String("close"))
        return 0;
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
