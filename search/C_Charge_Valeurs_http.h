#pragma once
// The search page object: asks one result page at a time and reads it (no-match test,
// announced result count, entries, the site's rank).
#include "platform/C_http.h"
#include "search/Cause_Echec.h"
#include "search/Client_Google.h"
#include "search/class_split.h"

#include <QByteArray>
#include <QByteArrayList>
#include <functional>
#include <vector>

namespace vantrel {

class c_Concurrence;
class C_proxy;

// The request options the configuration tab holds; read at every request.
struct Options_Requete {
    bool UseIe = false;
    bool UseProxy = false;
    bool pws = false;
};

// Entry addresses that are Google's own (maps, its web host) or product listings: skipped.
bool Adresse_Exclue(QByteArrayView adresse);
// The text cut to n bytes, not inside a UTF-8 sequence.
QByteArray Borne(QByteArray texte, qsizetype n);

// A page (or an API answer) may hold anything: its entries keep their addresses, titles and
// extracts whole until they have taken this much in all, and only what is left after that. A
// real page of 100 results holds under 90 KB of them (an address and a title of about 150
// bytes each, an extract of up to 580 bytes with its markup on a French page of 2016), so only
// a hostile page is ever cut, and a run of 1,000 keywords keeps at most 256 MB of competitors.
class Budget_Entrees {
public:
    static constexpr qsizetype Taille = 256 * 1024;
    QByteArray Garde(QByteArray texte);

private:
    qsizetype reste_ = Taille;
};

class C_Charge_Valeurs_http {
public:
    using class_split = vantrel::class_split;
    static constexpr int Max_Entrees = 100;

    C_http Web;
    std::vector<QByteArray> URLs = std::vector<QByteArray>(Max_Entrees);
    std::vector<QByteArray> Extraits = std::vector<QByteArray>(Max_Entrees);
    std::vector<QByteArray> Titres = std::vector<QByteArray>(Max_Entrees);
    QByteArray URL_Requete;
    QByteArray Nb_Resultats;
    QByteArray URL_Trouvee;
    bool Erreur_Chargement = false;
    // Why the last Requete_Google failed, for the end of a run that read no page.
    Cause_Echec Cause = Cause_Echec::Aucune;
    int Statut_Echec = 0; // the HTTP status, with Statut_Http
    QString Detail_Echec; // the transport's own message, with Autre
    bool Page_Chargee = false;
    class_split Decoupe;
    // The browser route landed somewhere else than the page asked (Google's block page).
    bool Bloque_Google = false;
    // Entries read by the last Analyse_Page.
    int Nb_Entrees = 0;

    // Collaborators, owned elsewhere; each may be absent.
    c_Concurrence* Concurrence = nullptr;     // competitor rows of pages showing the site
    C_proxy* Proxies = nullptr;               // the proxy list of the proxied routes
    Client_Google Client;                     // the client of the direct routes
    std::function<Options_Requete()> Options; // none: direct route, no "&pws=0"
    // The browser route (page body as Windows-1252, Erreur_Chargement left to it); none
    // until a window with a browser engine provides it.
    std::function<QByteArray(const QByteArray&)> Navigateur;
    // The hidden diagnostic log ("302" after each failed direct fetch).
    QByteArrayList Memo1;

    // Builds the request address, remembers it and fetches the page by the route of
    // the settings. Empty text with Erreur_Chargement set when nothing could be fetched or
    // what came is no result page.
    QByteArray Requete_Google(QByteArrayView mot, int langue, int par_page, int debut);
    QByteArray Charge_Direct(const QByteArray& adresse);
    // The browser route when the window provides one (Navigateur), else the direct route.
    QByteArray Charge_IE(const QByteArray& adresse);
    // The markers that fit the route the next request takes.
    Route_Marqueurs Route_Courante() const;

    // Stop: ends the page fetch under way (called from inside the pump), which then fails
    // with Erreur_Chargement; the next Requete_Google starts afresh.
    void Annule_Chargement();
    // The last Requete_Google failed because Annule_Chargement cut it.
    bool Chargement_Annule() const;
    // The page holds an entry start, an announced count or the no-match text; anything else
    // answered with 200 (consent, captcha, empty page) is no result page.
    bool Est_Page_Resultats(QByteArrayView page) const;

    // Google's page saying that no document matches.
    bool Aucun_Resultat(QByteArrayView page) const;
    QByteArray Nettoie_Nombre(QByteArrayView texte);
    QByteArray Nettoie_URL(QByteArrayView adresse) const;
    // The site's rank on this page (start offset + place), 0 when absent.
    int Analyse_Page(QByteArrayView page, QByteArrayView motif, QByteArrayView mot, int debut);

private:
    bool coupe_ = false;
};

} // namespace vantrel
