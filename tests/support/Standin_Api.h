#pragma once
// The search-results APIs on a stand-in: serpapi's GET "/search.json" and serper's POST
// "/search" answered in their JSON forms from the same scripts as the result pages, so that
// one scenario ranks the same through pages and through either API; with a provider's faults
// (key refused, 429 with Retry-After, not JSON, no entries array, slow). Reached through
// "hosts.csv" rows that send serpapi.com and google.serper.dev to the stand-in over HTTP.
#include "Standin.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace vantrel::test {

enum class Panne_Api {
    Aucune,
    Refus,            // 401
    Interdit,         // 403
    Trop_De_Requetes, // 429 with Retry-After
    Pas_Json,         // 200 with an HTML page
    Sans_Tableau,     // 200 with JSON that has no entries array
};

class Standin_Api {
public:
    // Answers on s from now on. Only requests carrying the key are served (401 otherwise).
    explicit Standin_Api(Standin& s, QByteArray cle = "cle-api-essai");

    // The key accepted; empty: any key that is not empty.
    void cle(QByteArray c);
    // The next `fois` API requests get this fault (-1: every one from now on).
    void panne(Panne_Api p, int fois = -1, QByteArray retry_after = "1");
    // Every answer waits this long.
    void delai(int ms);
    // At most n entries an answer, whatever was asked (a provider's own page size); 0: as asked.
    void taille_page(int n);

    // The API requests received so far.
    std::vector<Vue_Requete> requetes() const;

    // Appends to "<dossier>hosts.csv" the rows sending both providers' hosts to the stand-in.
    void ecrit_hosts(const QString& dossier) const;

    // The answers for a script, keyword and page, as served.
    static QByteArray Json_Serpapi(const Script& s, const QString& mot, int start, int num);
    static QByteArray Json_Serper(const Script& s, const QString& mot, int start, int num);

private:
    struct Etat;
    Standin& s_;
    std::shared_ptr<Etat> e_;
};

} // namespace vantrel::test
