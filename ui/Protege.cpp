/*
 * Runs a handler and turns any ErreurFichier or std::exception it raises into a critical message
 * box with false returned.
 */
#include "Protege.h"

#include "Erreurs.h"

#include "Messages.h"

namespace vantrel {

bool Protege(QWidget* parent, const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const ErreurFichier& e) {
        Messages::Montre(parent, e.texte(), QStringLiteral("Vantrel"), QMessageBox::Ok,
                         QMessageBox::Critical);
    } catch (const std::exception& e) {
        Messages::Montre(parent, QString::fromUtf8(e.what()), QStringLiteral("Vantrel"),
                         QMessageBox::Ok, QMessageBox::Critical);
    }
    return false;
}

} // namespace vantrel
