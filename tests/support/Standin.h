#pragma once
// A local stand-in for the outside services, for tests and demos: a real HTTP server on
// 127.0.0.1 (background threads) that serves Google-like result pages scripted per keyword and
// start offset, scripted routes, and acts as an HTTP proxy for absolute-form requests.
// Every request is recorded for the test to inspect. The test's own thread runs the client.
#include "Port_Sourd.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vantrel::test {

// How the result count is written on a result page (the count markers the parser knows).
enum class Forme_Nombre {
    Aucune,      // no count on the page
    About,       // <div id="resultStats">About 1,230,000 results<nobr>...
    Environ,     // <div>Environ 1&nbsp;230&nbsp;000&nbsp;résultats</div>
    Sur_Environ, // Résultats 1 - 10 sur environ 1&nbsp;230&nbsp;000&nbsp;résultats
    Of_About,    // Results 1 - 10 of about 1,230,000 results
    ResultStats, // <div id="resultStats">Environ 1&nbsp;230&nbsp;000 résultats</div>
};

// Google's page saying that no document matches.
enum class Aucun { Non, Francais, Anglais };

// How an entry's link is written.
enum class Lien {
    Url_Q,  // href="/url?q=<address, percent-encoded>&amp;sa=U&amp;ei=...&amp;ved=..."
    Direct, // href="<address>"
};

// Where the page's charset is declared.
enum class Declaration { Entete, Meta, Http_Equiv, Aucune };

// A faulty answer instead of the normal one (a 200 status unless said otherwise).
enum class Panne {
    Aucune,
    Octet_Par_Seconde, // the body one byte a second
    Sans_Fin,          // the page's start, then filler for ever (chunked)
    Gzip_Tronque,      // gzip-encoded, the stream cut in its middle (the transfer itself ends well)
    Corps_Court,       // Content-Length announced, half the body sent, the connection closed
    Vide,              // an empty body
    Consentement,      // a consent page: no entry, no count, no no-match text
};

// The answer for a keyword (or for one start offset of it).
struct Script {
    // The whole result list in Google's order: entry i is result i + 1. A page shows the
    // entries [start, start + num) (num: the request's parameter, or par_page when set).
    // Entries on Google's maps host are shown like any other (the parser skips them).
    std::vector<QByteArray> adresses;
    Forme_Nombre forme = Forme_Nombre::About;
    qint64 nombre = -1;       // announced count; -1: the size of the list
    QByteArray texte_nombre;  // when set, written instead of the formatted count (raw HTML)
    Aucun aucun = Aucun::Non; // the no-match page instead of results (any start)
    Lien lien = Lien::Url_Q;
    int par_page = 0;
    int statut = 200;             // other than 200: a short page with that status
    QByteArray redirection;       // Location of a 3xx status
    int delai_ms = 0;             // wait before answering
    int pause_corps_ms = 0;       // send half the body, wait, send the rest
    bool gzip = false;            // gzip-encoded body, whatever the client asked
    QByteArray charset = "UTF-8"; // "UTF-8" or "windows-1252"
    Declaration declaration = Declaration::Entete;
    QByteArray page_brute; // when set, served as is instead of a generated page
    Panne panne = Panne::Aucune;

    // total entries "http://www.resultat-<i>.test/page-<i>.htm", with the given addresses
    // placed at the given ranks (1-based).
    static Script Classement(int total, const std::vector<std::pair<int, QByteArray>>& places);
};

// A scripted answer on any other path.
struct Reponse_Script {
    Reponse_Script() = default;
    Reponse_Script(int s, QByteArray c, QByteArray type = "text/html")
        : statut(s), corps(std::move(c)), type_contenu(std::move(type)) {}
    int statut = 200;
    QByteArray corps;
    QByteArray type_contenu = "text/html";
    std::vector<std::pair<QByteArray, QByteArray>> entetes; // e.g. {"Location", "/b"}
    int delai_ms = 0;
    int pause_corps_ms = 0;
    bool gzip = false;
    Panne panne = Panne::Aucune; // applied to corps
};

// One request as received.
struct Vue_Requete {
    QByteArray methode;
    QByteArray cible;   // the request target as sent ("/search?..." or "http://host/search?...")
    QByteArray chemin;  // the path without query (and without scheme and host when proxied)
    QByteArray requete; // the query text after '?', as sent
    QByteArray hote;    // host asked: the Host header, or the target's host when proxied
    bool par_proxy = false;
    std::vector<std::pair<QByteArray, QByteArray>> entetes; // names as sent
    QByteArray corps; // empty for multipart/form-data: see parties
    struct Partie {
        QByteArray nom, nom_fichier, type, contenu;
    };
    std::vector<Partie> parties;
    QString mot_clef;   // decoded "q" parameter of a search request
    int start = 0;      // "start" parameter (0 when absent)
    int num = 10;       // "num" parameter (10 when absent)
    qint64 recu_ms = 0; // arrival, in ms since the stand-in started

    bool a_entete(QByteArrayView nom) const;
    QByteArray entete(QByteArrayView nom) const; // empty when absent
    QString parametre(QByteArrayView nom) const; // decoded, empty when absent
    bool est_recherche() const;                  // path "/search" or "/intl/xx/search"

    std::vector<std::pair<QByteArray, QString>> parametres;
};

// Behaviour for absolute-form (proxy) requests.
struct Reglage_Proxy {
    bool actif = true;      // false: 502 for every proxied request
    QByteArray utilisateur; // when set, basic authentication is required (407 otherwise)
    QByteArray mot_de_passe;
    int delai_ms = 0; // extra wait before a proxied answer
};

class Standin {
public:
    // Starts listening on a free port of 127.0.0.1 (or the given one).
    explicit Standin(int port = 0);
    ~Standin();
    Standin(const Standin&) = delete;
    Standin& operator=(const Standin&) = delete;

    int port() const;
    QByteArray hote_port() const; // "127.0.0.1:<port>"
    QByteArray base() const;      // "http://127.0.0.1:<port>"

    // Result pages for a keyword (exact text, decoded from the q parameter); a script for one
    // start offset takes precedence over the keyword's.
    void script(const QString& mot, Script s);
    void script(const QString& mot, int start, Script s);
    // Answer for keywords without a script (initially: no entries, "About 0 results").
    void script_par_defaut(Script s);
    // Answer on a path (without query), for any host; the function form sees the request.
    void route(const QByteArray& chemin, Reponse_Script r);
    void route(const QByteArray& chemin, std::function<Reponse_Script(const Vue_Requete&)> f);
    void proxy(Reglage_Proxy r);
    // Answers asked before the routes and result pages (the results APIs); nullopt lets the
    // request through to them.
    void avant(std::function<std::optional<Reponse_Script>(const Vue_Requete&)> f);
    // The script a result page of that keyword and start is served from.
    Script script_pour(const QString& mot, int start) const;
    // Every result page answer gets this fault, scripted or not (Panne::Aucune: none).
    void panne_partout(Panne p);

    std::vector<Vue_Requete> requetes() const;
    std::vector<Vue_Requete> recherches() const; // only the search requests
    void vide_requetes();

    // Writes "<dossier>hosts.csv" sending every Google host and Bing's to this stand-in.
    void ecrit_hosts(const QString& dossier) const;

    // A port of 127.0.0.1 where nothing listens (for refused connections).
    static int Port_Ferme();

    // The page the stand-in serves for a script, keyword and page (in its charset).
    static QByteArray Page(const Script& s, const QString& mot, int start, int num);
    // The consent page of Panne::Consentement.
    static QByteArray Page_Consentement();
    // The fault named on the demo program's command line ("endless"...); nullopt when unknown.
    static std::optional<Panne> Panne_Nommee(QByteArrayView nom);

private:
    struct Etat;
    std::unique_ptr<Etat> e_;
};

} // namespace vantrel::test
