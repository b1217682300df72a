/*
 * Makes the application object the program's error boundary: notify delivers each event inside a
 * try block and, on a throw, Montre_Exception rethrows the active exception to pick its text by
 * type and shows it in a critical box.
 */
#include "ui/TApplication.h"

#ifdef VANTREL_NAVIGATEUR
#include "navigateur/Moteur.h"
#endif

#include "store/Erreurs.h"
#include "ui/Messages.h"

#include <QWidget>
#include <exception>

namespace vantrel {

namespace {
// What must be set before the application object exists.
int& prepare(int& argc) {
#ifdef VANTREL_NAVIGATEUR
    Moteur::Prepare_Application();
#endif
    return argc;
}
} // namespace

// prepare runs as the base's argument, so the engine set-up happens before QApplication is
// constructed.
TApplication::TApplication(int& argc, char** argv) : QApplication(prepare(argc), argv) {}

bool TApplication::notify(QObject* receiver, QEvent* e) {
    try {
        return QApplication::notify(receiver, e);
    } catch (...) {
        const auto* w = qobject_cast<QWidget*>(receiver);
        Montre_Exception(w ? w->window() : activeWindow());
        return false;
    }
}

void TApplication::Montre_Exception(QWidget* parent) {
    QString texte;
    try {
        throw;
    } catch (const ErreurFichier& e) {
        texte = e.texte();
    } catch (const std::exception& e) {
        texte = QString::fromUtf8(e.what());
    } catch (...) {
        texte = QStringLiteral("Exception");
    }
    Messages::Montre(parent, texte, QStringLiteral("Vantrel"), QMessageBox::Ok,
                     QMessageBox::Critical);
}

} // namespace vantrel
