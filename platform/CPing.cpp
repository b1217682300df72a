#include "platform/CPing.h"

#include "platform/Http.h"

namespace vantrel {

bool CPing::Ping(const QByteArray& adresse) const {
    Requete_Http q;
    q.url = adresse;
    q.methode = "HEAD";
    q.delai_connexion_ms = delai_connexion_ms;
    q.delai_lecture_ms = delai_lecture_ms;
    const Reponse_Http r = Execute(q);
    // A redirect is an answer too: the server is there.
    return r.erreur.isEmpty() || (r.statut >= 300 && r.statut < 400);
}

} // namespace vantrel
