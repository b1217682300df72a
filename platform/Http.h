#pragma once
// Every HTTP(S) request of the program: one at a time over libcurl's multi interface,
// driven inside the pumping wait so the window stays alive while a request is under way.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace vantrel {

struct Requete_Http {
    QByteArray url;
    QByteArray methode = "GET"; // GET, HEAD or POST
    // Raw header lines "Name: value"; "Name:" alone removes a header libcurl would add.
    QList<QByteArray> entetes;
    // No User-Agent, Accept nor Accept-Encoding at all (the direct route).
    bool sans_entetes_auto = false;
    QByteArray user_agent; // empty: none
    QByteArray referer;    // empty: none
    // Asks for gzip and inflates the body.
    bool gzip = false;
    bool suivre_redirections = false;
    int delai_connexion_ms = 0; // 0: libcurl's default
    // Fails when no data arrives for this long; 0: no limit.
    int delai_lecture_ms = 0;
    // Whole request limit; 0: none.
    int delai_total_ms = 0;
    // Largest body accepted, counted as received and again once inflated; 0: none on the
    // wire (inflating stays capped). The default only keeps an endless answer from taking
    // the whole memory.
    qsizetype taille_max = 256 * 1024 * 1024;
    QByteArray proxy_hote; // empty: no proxy
    int proxy_port = 0;
    QByteArray proxy_utilisateur; // basic authentication when not empty
    QByteArray proxy_mot_de_passe;
    QByteArray corps;      // POST body
    QByteArray type_corps; // its Content-Type, e.g. "multipart/form-data; boundary=..."
    // Asked between pumps; true stops the request (e.g. the Stop button).
    std::function<bool()> abandon;
};

struct Reponse_Http {
    bool ok = false;          // transport fine and a 2xx status
    int statut = 0;           // last HTTP status; 0 when none arrived
    QString erreur;           // empty when ok; else the transport message or "HTTP <status>"
    bool abandonne = false;   // stopped by Requete_Http::abandon
    bool expire = false;      // ended by a connect, read or total time-out
    bool trop_grand = false;  // the body went beyond Requete_Http::taille_max
    bool refuse = false;      // the host (or proxy) refused the connection
    bool injoignable = false; // no address for the name, or no route to it
    QByteArray corps;         // inflated when gzip was asked and the server sent it
    QByteArray type_contenu;
    QByteArray url_finale;     // after redirects; keeps the default host under a host:port override
    bool redirige = false;     // at least one redirect was followed
    QList<QByteArray> entetes; // the last response's header lines, without the status line
};

// Performs the request, pumping (Pompe::Traite) at least every 10 ms until it ends; a request
// made from inside the pump runs on its own. Applies the process-wide "hosts.csv" overrides
// (Hotes) to direct connections; a proxied request carries the default address to the proxy,
// which reaches the host itself. Environment proxy variables are never used. A header line,
// agent, referer or body type holding a control character is refused before anything is sent.
Reponse_Http Execute(const Requete_Http& requete);

// Several requests under way at once on the one thread (libcurl's multi interface): the
// caller starts them and drives them with Avance inside its own pumping loop. Each request
// gets what Execute gives it (host overrides, limits, abandon) except that redirects are
// never followed: a 3xx is its answer.
class Lot_Http {
public:
    Lot_Http();
    ~Lot_Http();
    Lot_Http(const Lot_Http&) = delete;
    Lot_Http& operator=(const Lot_Http&) = delete;

    // Starts a request; the number names its answer.
    int Lance(const Requete_Http& requete);
    // Ends a request under way; no answer comes for it.
    void Annule(int id);
    void Annule_Tout();
    int En_Cours() const;
    // Lets the transfers run, waiting at most attente_ms for one to move (no pumping), and
    // returns the requests that ended.
    std::vector<std::pair<int, Reponse_Http>> Avance(int attente_ms);

private:
    struct Transfert;
    void* m_; // CURLM
    int dernier_ = 0;
    std::map<int, std::unique_ptr<Transfert>> en_cours_;
    std::vector<std::pair<int, Reponse_Http>> refuses_;
};

// The charset a response declares: Content-Type, else a meta tag of the page; empty when none.
QByteArray Charset_Declare(const Reponse_Http& reponse);

// The value of "nom=value" in a header or a tag, lower case, without its quotes; empty when
// absent.
QByteArray Valeur_Parametre(QByteArrayView texte, QByteArrayView nom);

// The charset of an XML body (feeds): its byte-order mark, else the Content-Type, else the XML
// declaration; empty when none says.
QByteArray Charset_Xml(QByteArrayView corps, QByteArrayView type_contenu);

// Labels read as Windows-1252 (Latin-1 and ASCII are Windows-1252 in practice, as browsers
// read them); the charset as Charset_Declare and Charset_Xml give it, lower case.
bool Libelle_Ansi(QByteArrayView charset);

// An XML body (news feeds, analytics data pages) as text: decoded by its byte-order mark, the
// charset of its Content-Type, its XML declaration, else as UTF-8 when it is valid UTF-8,
// else as Windows-1252. A leading byte-order mark is dropped.
QString Texte_Flux(const QByteArray& corps, QByteArrayView type_contenu = {});

// The body as 8-bit text in Windows-1252: decoded by its declared charset (default
// Windows-1252), characters without a Windows-1252 form become '?'.
QByteArray Vers_Texte_Ansi(const Reponse_Http& reponse);

} // namespace vantrel
