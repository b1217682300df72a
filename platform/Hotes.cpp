#include "Hotes.h"

namespace vantrel {

void Hotes::Charge(const QString&) {}
void Hotes::Definit(std::vector<Remplacement_Hote>) {}
void Hotes::Vide() {}
std::vector<Remplacement_Hote> Hotes::Liste() {
    return {};
}
std::optional<Remplacement_Hote> Hotes::Lit(QByteArray, QByteArray) {
    return std::nullopt;
}
Adresse_Resolue Hotes::Resout(const QByteArray& url) {
    return {url, {}};
}
QByteArray Hote_Google(int) {
    return "www.google.fr";
}
QByteArray Chemin_Google(int) {
    return {};
}
QByteArray Adresse_Bing() {
    return "http://www.bing.com/";
}

} // namespace vantrel
