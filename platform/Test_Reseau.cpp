#include "platform/Test_Reseau.h"

#include "platform/C_http.h"
#include "platform/Hotes.h"
#include "platform/Http.h"

namespace vantrel {

bool Teste_Reseau() {
    Requete_Http q;
    q.url = Adresse_Bing();
    q.user_agent = User_Agent_Produit();
    q.delai_connexion_ms = 5000;
    // An answer that never ends is a failed test, before the next retry is due.
    q.delai_total_ms = 9000;
    const Reponse_Http r = Execute(q);
    // A redirect is an answer too: the network is there.
    return r.ok || (r.statut >= 300 && r.statut < 400);
}

} // namespace vantrel
