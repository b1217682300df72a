#include "TApplication.h"

#include "Erreurs.h"
#include "Messages.h"

#include <QWidget>
#include <exception>

namespace vantrel {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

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
