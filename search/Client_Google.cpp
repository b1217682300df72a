/*
 * Sends one GET through the platform HTTP layer with the client's proxy, time-outs and size limit,
 * no automatic headers and no redirects followed. Arrete refuses a new request at once, with
 * abandonne set, and is offered to the request under way through the abandon callback.
 */
#include "search/Client_Google.h"

namespace vantrel {

void Client_Google::Vide_Proxy() {
    proxy_hote.clear();
    proxy_port = 0;
    proxy_utilisateur.clear();
    proxy_mot_de_passe.clear();
}

Reponse_Http Client_Google::Get(const QByteArray& adresse) const {
    if (Arrete) {
        Reponse_Http r;
        r.abandonne = true;
        r.erreur = QStringLiteral("request stopped");
        return r;
    }
    Requete_Http r;
    r.url = adresse;
    r.sans_entetes_auto = true;
    r.suivre_redirections = false;
    r.delai_connexion_ms = delai_connexion_ms;
    r.delai_lecture_ms = delai_lecture_ms;
    r.delai_total_ms = delai_total_ms;
    r.taille_max = taille_max;
    r.abandon = [this] { return Arrete; };
    r.proxy_hote = proxy_hote;
    r.proxy_port = proxy_port;
    r.proxy_utilisateur = proxy_utilisateur;
    r.proxy_mot_de_passe = proxy_mot_de_passe;
    return Execute(r);
}

} // namespace vantrel
