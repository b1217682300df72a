/*
 * Routes every message box through Montre. Montre either asks the replacement stored by Remplace
 * or runs a modal QMessageBox. The replacement lives in one function-local static shared by all
 * calls.
 */
#include "ui/Messages.h"

namespace vantrel {

namespace {
Messages::Reponse& remplacant() {
    static Messages::Reponse r;
    return r;
}
} // namespace

QMessageBox::StandardButton Messages::Montre(QWidget* parent, const QString& texte,
                                             const QString& titre,
                                             QMessageBox::StandardButtons boutons,
                                             QMessageBox::Icon icone,
                                             QMessageBox::StandardButton defaut) {
    // A replacement receives the text, title, buttons and default, but not the icon.
    if (remplacant())
        return remplacant()({texte, titre, boutons, defaut});
    QMessageBox b(icone, titre, texte, boutons, parent);
    // The chosen default is also the Escape button, so closing the box gives the same answer.
    if (defaut != QMessageBox::NoButton) {
        b.setDefaultButton(defaut);
        b.setEscapeButton(defaut);
    }
    return static_cast<QMessageBox::StandardButton>(b.exec());
}

bool Messages::Confirme_Effacement(QWidget* parent, const QString& texte, const QString& titre) {
    return Montre(parent, texte, titre, QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning,
                  QMessageBox::No) == QMessageBox::Yes;
}

void Messages::Remplace(Reponse r) {
    remplacant() = std::move(r);
}

} // namespace vantrel
