/*
 * Sends one GET per download with fixed time-outs, a 16 MiB size cap, gzip and redirections
 * followed, and records whether a redirection happened. Telecharge goes through Telecharge_Reponse
 * and converts a successful body with Vers_Texte_Ansi. Redirige and UA_Propre are overwritten at
 * every call.
 */
#include "platform/C_http.h"

#include "platform/Http.h"

#ifndef VANTREL_PAGE_PRODUIT
#define VANTREL_PAGE_PRODUIT "http://vantrel.example/"
#endif

namespace vantrel {

QByteArray Page_Produit() {
    return QByteArray(VANTREL_PAGE_PRODUIT);
}

QByteArray User_Agent_Produit() {
    return "Vantrel/3.1 (compatible; " + Page_Produit() + ")";
}

QByteArray C_http::Telecharge(const QByteArray& adresse, bool ua_propre, Mode_Redirection mode,
                              bool* redirige) {
    const Reponse_Http rep = Telecharge_Reponse(adresse, ua_propre, mode, redirige);
    if (!rep.ok)
        return {};
    return Vers_Texte_Ansi(rep);
}

Reponse_Http C_http::Telecharge_Reponse(const QByteArray& adresse, bool ua_propre,
                                        Mode_Redirection mode, bool* redirige) {
    // Reset first, so outside GOOGLEredirect mode both Redirige and *redirige end up false even
    // after an earlier redirected call.
    Redirige = false;
    UA_Propre = ua_propre;
    Requete_Http r;
    r.url = adresse;
    r.suivre_redirections = true;
    r.gzip = true;
    // A feed server that stalls, trickles or never ends its answer must not hold the program.
    r.delai_connexion_ms = 20000;
    r.delai_lecture_ms = 30000;
    r.delai_total_ms = 60000;
    r.taille_max = 16 * 1024 * 1024;
    // The same abort test is asked during this request; changing Abandon later does not affect it.
    r.abandon = Abandon;
    if (ua_propre) {
        r.user_agent = User_Agent_Produit();
        r.referer = Page_Produit();
    } else {
        // An empty user agent: the header is left out.
        r.entetes << "User-Agent:";
    }
    const Reponse_Http rep = Execute(r);
    if (mode == Mode_Redirection::GOOGLEredirect)
        Redirige = rep.redirige;
    if (redirige)
        *redirige = Redirige;
    return rep;
}

} // namespace vantrel
