#include "Messages.h"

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
                                             QMessageBox::Icon icone) {
    if (remplacant())
        return remplacant()({texte, titre, boutons});
    QMessageBox b(icone, titre, texte, boutons, parent);
    return static_cast<QMessageBox::StandardButton>(b.exec());
}

void Messages::Remplace(Reponse r) {
    remplacant() = std::move(r);
}

} // namespace vantrel
