#include "Http.h"

namespace vantrel {

Reponse_Http Execute(const Requete_Http&) {
    Reponse_Http r;
    r.erreur = QStringLiteral("not implemented");
    return r;
}

QByteArray Charset_Declare(const Reponse_Http&) {
    return {};
}

QByteArray Vers_Texte_Ansi(const Reponse_Http& reponse) {
    return reponse.corps;
}

} // namespace vantrel
