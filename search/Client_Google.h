#pragma once
// The HTTP client of the direct routes: no cookies, no redirects followed, no User-Agent,
// Accept or Accept-Encoding header; proxy and time-outs as the proxy tries leave them.
#include "platform/Http.h"

#include <QByteArray>

namespace vantrel {

struct Client_Google {
    QByteArray proxy_hote; // empty: no proxy
    int proxy_port = 0;
    QByteArray proxy_utilisateur; // basic authentication when not empty
    QByteArray proxy_mot_de_passe;
    // Until a proxy try sets its own, a dead server must not hold a run forever.
    int delai_connexion_ms = 20000;
    int delai_lecture_ms = 30000;
    // A server that trickles bytes or never ends its page must not either.
    int delai_total_ms = 60000;
    qsizetype taille_max = 16 * 1024 * 1024;
    // Set from inside the pump (Stop): the request under way ends and later ones fail at once.
    bool Arrete = false;

    void Vide_Proxy();
    Reponse_Http Get(const QByteArray& adresse) const;
};

} // namespace vantrel
