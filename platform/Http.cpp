/*
 * Carries out HTTP(S) exchanges with libcurl, either one at a time through Execute or several
 * together through Lot_Http. In both paths a Poignee holds the easy handle, the header lists, the
 * error buffer and the received data, and prepare sets it up for one exchange with redirects off.
 * Execute drives each hop with Transfere, pumping between short waits, and follows redirects
 * itself so that the host overrides apply again to every hop. Lot_Http shares one multi handle and
 * checks the time limits and abandons itself in Avance. Both paths build the answer with
 * Reponse_De. The free functions after that work out a body's charset and turn it into text.
 */
#include "platform/Http.h"

#include "platform/Hotes.h"
#include "platform/Pompe.h"
#include "store/Texte.h"

#include <QElapsedTimer>
#include <QStringDecoder>
#include <cerrno>
#include <curl/curl.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace vantrel {
namespace {

// Execute reports "too many redirects" once this many redirects have been followed and yet another
// one arrives.
constexpr int Redirections_Max = 20;
// Longest single wait inside curl before the pump runs again.
constexpr int Tranche_ms = 2;
// An inflated body beyond this is refused rather than exhausting memory.
constexpr qsizetype Inflation_Max = 256 * 1024 * 1024;

// call_once makes curl_global_init run a single time, even when the first requests start on
// several threads at once.
void Initialise_Curl() {
    static std::once_flag fait;
    std::call_once(fait, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Frees the curl_slist when it goes out of scope. curl keeps using the list it is given, so the
// owner must outlive the transfer.
struct Liste_Entetes {
    curl_slist* l = nullptr;
    ~Liste_Entetes() { curl_slist_free_all(l); }
    void ajoute(const QByteArray& ligne) { l = curl_slist_append(l, ligne.constData()); }
};

// Shared by both curl callbacks through the WRITEDATA and HEADERDATA pointers, so its address must
// not change while the transfer runs.
struct Reception {
    QByteArray corps;
    QList<QByteArray> entetes;
    QElapsedTimer derniere_donnee;
    // Bytes allowed on the wire; 0 means no limit.
    qsizetype taille_max = 0;
    bool trop_grand = false;
};

// Body callback. It stops on the first chunk that would go past taille_max. The test subtracts
// rather than adds, so the sum cannot overflow. Example: with a limit of 100, 90 bytes held and 20
// arriving, 20 > 10, so the chunk is refused. Returning a count that differs from the size handed
// in makes curl abort the transfer with a write error.
size_t Recoit_Corps(char* p, size_t taille, size_t n, void* u) {
    auto* r = static_cast<Reception*>(u);
    const auto recu = static_cast<qsizetype>(taille * n);
    // An endless body must not take the whole memory: refusing the data ends the transfer.
    if (r->taille_max > 0 && recu > r->taille_max - r->corps.size()) {
        r->trop_grand = true;
        return 0;
    }
    // Each accepted chunk also restarts the silence timer that delai_lecture_ms is measured
    // against.
    r->corps.append(p, recu);
    r->derniere_donnee.restart();
    return taille * n;
}

size_t Recoit_Entete(char* p, size_t taille, size_t n, void* u) {
    auto* r = static_cast<Reception*>(u);
    // Header lines arrive one per call with their CR LF, which is why the stored lines are
    // trimmed. The blank line that ends a block is skipped.
    QByteArray ligne(p, static_cast<qsizetype>(taille * n));
    r->derniere_donnee.restart();
    // Each response of the exchange (proxy answers, interim 1xx) starts afresh.
    if (ligne.startsWith("HTTP/"))
        r->entetes.clear();
    else if (!ligne.trimmed().isEmpty())
        r->entetes.append(ligne.trimmed());
    return taille * n;
}

// Returns the value of the first line whose name matches, compared without case. Lines without a
// colon, or with the colon first, are ignored. Returns empty when no line matches.
QByteArray Valeur_Entete(const QList<QByteArray>& entetes, QByteArrayView nom) {
    for (const QByteArray& e : entetes) {
        const qsizetype d = e.indexOf(':');
        // Example: "content-type: text/html" matched against "Content-Type" gives "text/html".
        if (d > 0 && Egal_Sans_Casse(QByteArrayView(e).first(d).trimmed(), nom))
            return e.mid(d + 1).trimmed();
    }
    return {};
}

// Inflates a gzip (or zlib) stream; false on a damaged, truncated or oversized stream
// (trop_grand tells the last).
bool Inflate(const QByteArray& entree, QByteArray& sortie, qsizetype maximum, bool& trop_grand) {
    // Works through the input in 64 KiB output slices and appends each slice to sortie.
    z_stream z{};
    // A window of 15 + 32 lets zlib recognise a gzip or a zlib header by itself.
    if (inflateInit2(&z, 15 + 32) != Z_OK)
        return false;
    sortie.clear();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entree.constData()));
    z.avail_in = static_cast<uInt>(entree.size());
    char tampon[65536];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(tampon);
        z.avail_out = sizeof tampon;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        sortie.append(tampon, static_cast<qsizetype>(sizeof tampon - z.avail_out));
        // The check runs after each slice, so sortie can go past the maximum by up to one slice
        // before it is refused.
        if (sortie.size() > maximum) {
            trop_grand = true;
            rc = Z_MEM_ERROR;
            break;
        }
        // Concatenated gzip members follow one another.
        if (rc == Z_STREAM_END && z.avail_in > 0) {
            // When bytes remain after one member ends, the stream is reset so the next member is
            // inflated into the same output.
            inflateReset(&z);
            rc = Z_OK;
        } else if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            // inflate asked for no more output and no input is left, yet the stream has not ended.
            break; // truncated stream: part of the page is missing
        }
    }
    inflateEnd(&z);
    // Only a stream that reached its end counts as success; every break leaves rc at another
    // value.
    return rc == Z_STREAM_END;
}

// The outcome of one exchange. statut stays 0 when no response came, and redirection is filled
// only by Transfere.
struct Resultat_Transfert {
    CURLcode code = CURLE_OK;
    bool abandonne = false;
    bool expire = false;
    long statut = 0;
    QByteArray redirection;
};

// One exchange without following redirects, pumping while it runs.
Resultat_Transfert Transfere(CURL* e, const Requete_Http& q, Reception& r) {
    // Each call uses a private multi handle holding the single easy handle, so the wait can be
    // split into short polls.
    Resultat_Transfert t;
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> m(curl_multi_init(), &curl_multi_cleanup);
    curl_multi_add_handle(m.get(), e);
    QElapsedTimer total;
    total.start();
    r.derniere_donnee.start();
    // Starts at 1 so that a failing first curl_multi_perform is seen below as a transfer still
    // running.
    int actifs = 1;
    while (true) {
        if (curl_multi_perform(m.get(), &actifs) != CURLM_OK)
            break;
        if (actifs == 0)
            break;
        // Waits at most Tranche_ms, then pumps, then checks the caller's abandon and both time
        // limits.
        curl_multi_poll(m.get(), nullptr, 0, Tranche_ms, nullptr);
        Pompe::Traite();
        if (q.abandon && q.abandon()) {
            t.abandonne = true;
            break;
        }
        // The silence timer is restarted by both callbacks, so headers count as data too.
        if (q.delai_lecture_ms > 0 && r.derniere_donnee.elapsed() >= q.delai_lecture_ms) {
            t.expire = true;
            break;
        }
        if (q.delai_total_ms > 0 && total.elapsed() >= q.delai_total_ms) {
            t.expire = true;
            break;
        }
    }
    // Only a loop that ended because the transfer finished has a result to read from curl.
    if (actifs == 0) {
        int restants = 0;
        while (CURLMsg* msg = curl_multi_info_read(m.get(), &restants)) {
            if (msg->msg == CURLMSG_DONE)
                t.code = msg->data.result;
        }
    } else if (!t.abandonne && !t.expire) {
        // The loop stopped on a multi error with the transfer unfinished, so a receive error
        // stands for it.
        t.code = CURLE_RECV_ERROR;
    }
    // Read even after an abandon or time-out, so a partial exchange still reports any status it
    // got.
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &t.statut);
    char* location = nullptr;
    if (curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
        t.redirection = location;
    // The easy handle must leave the multi handle before the unique_ptr destroys the multi handle.
    curl_multi_remove_handle(m.get(), e);
    return t;
}

// End of "scheme://authority" in an address.
qsizetype Fin_Origine(const QByteArray& u) {
    qsizetype p = u.indexOf("://");
    if (p < 0)
        return u.size();
    for (p += 3; p < u.size() && u[p] != '/' && u[p] != '?' && u[p] != '#'; ++p) {
    }
    return p;
}

// A value holding CR, LF or any other control character would end the header early and
// let what follows it forge headers or a second request.
bool Valeur_Sure(QByteArrayView v) {
    // Every byte below 0x20, tab included, and DEL is rejected.
    for (char ch : v) {
        const auto u = static_cast<unsigned char>(ch);
        if (u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

// Checks the agent, the referer, the body type and each raw header line. All of them must pass.
bool Requete_Sure(const Requete_Http& q) {
    bool sur = Valeur_Sure(q.user_agent) && Valeur_Sure(q.referer) && Valeur_Sure(q.type_corps);
    for (const QByteArray& ligne : q.entetes)
        sur = sur && Valeur_Sure(ligne);
    return sur;
}

// The answer both Execute and Lance give to a request that Requete_Sure rejects.
const QString Refus_Entete = QStringLiteral("a request header holds a control character: not sent");

// One easy handle with what it needs while its transfer runs.
struct Poignee {
    // A null handle means curl_easy_init failed. Execute tests for it before the transfer.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> e{curl_easy_init(), &curl_easy_cleanup};
    Liste_Entetes connect_to;
    Liste_Entetes entetes;
    // curl writes its detailed message here, and Reponse_De prefers it to the generic text for the
    // code.
    char erreur[CURL_ERROR_SIZE] = {};
    // Kept inside the Poignee because the callbacks receive a pointer to it.
    Reception r;
    QByteArray url_curl; // the address handed to curl (after the overrides)
    QByteArray corps;    // a POST body: curl reads it during the transfer

    // Sets the options of one exchange (no redirect followed).
    void prepare(const Requete_Http& q, const QByteArray& url, const QByteArray& methode,
                 const QByteArray& corps_post) {
        // A proxy is used whenever a proxy host is given. proxy_port is passed to curl as it is.
        const bool par_proxy = !q.proxy_hote.isEmpty();
        // A proxied request goes to the proxy with the address as asked: the proxy reaches
        // the host, so the overrides only steer direct connections.
        const Adresse_Resolue a = par_proxy ? Adresse_Resolue{url, {}} : Hotes::Resout(url);
        // Kept so that Execute can tell whether the overrides rewrote the address, by comparing it
        // with the address asked.
        url_curl = a.url;
        corps = corps_post;
        r.taille_max = q.taille_max;

        CURL* c = e.get();
        curl_easy_setopt(c, CURLOPT_URL, url_curl.constData());
        // Limits the address given to curl to these two schemes.
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps curl from using signals for its timeouts, which matters because the program pumps
        // events and may run several threads.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erreur);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Recoit_Corps);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &r);
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Recoit_Entete);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &r);
        // Redirects are handled by the caller so that overrides and the change of method apply on
        // each hop.
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
        // With a "host:port" override the address stays as asked, and only the connection goes
        // elsewhere.
        if (!a.connect_to.isEmpty()) {
            connect_to.ajoute(a.connect_to);
            curl_easy_setopt(c, CURLOPT_CONNECT_TO, connect_to.l);
        }
        if (q.delai_connexion_ms > 0)
            curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(q.delai_connexion_ms));

        // Environment proxy variables never apply: the route is the caller's choice.
        curl_easy_setopt(c, CURLOPT_NOPROXY, "");
        if (par_proxy) {
            curl_easy_setopt(c, CURLOPT_PROXY, q.proxy_hote.constData());
            curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(q.proxy_port));
            curl_easy_setopt(c, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
            if (!q.proxy_utilisateur.isEmpty()) {
                curl_easy_setopt(c, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
                curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, q.proxy_utilisateur.constData());
                curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, q.proxy_mot_de_passe.constData());
            }
        } else {
            // An empty proxy string makes curl go direct and ignore proxy variables in the
            // environment.
            curl_easy_setopt(c, CURLOPT_PROXY, "");
        }

        // Any method other than HEAD, POST and GET is sent as written, already upper case.
        if (methode == "HEAD") {
            curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        } else if (methode == "POST") {
            curl_easy_setopt(c, CURLOPT_POST, 1L);
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corps.size()));
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, corps.constData());
            // The empty "Expect:" header stops curl from waiting for a 100 Continue before it
            // sends the body.
            entetes.ajoute("Expect:");
            if (!q.type_corps.isEmpty())
                entetes.ajoute("Content-Type: " + q.type_corps);
        } else if (methode != "GET") {
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, methode.constData());
        }

        // A header with nothing after the colon removes the one curl would add itself.
        if (q.sans_entetes_auto) {
            entetes.ajoute("Accept:");
            entetes.ajoute("User-Agent:");
            entetes.ajoute("Accept-Encoding:");
        } else {
            if (!q.user_agent.isEmpty())
                curl_easy_setopt(c, CURLOPT_USERAGENT, q.user_agent.constData());
            if (q.gzip)
                entetes.ajoute("Accept-Encoding: gzip");
        }
        if (!q.referer.isEmpty())
            curl_easy_setopt(c, CURLOPT_REFERER, q.referer.constData());
        // The caller's lines come last, so they can replace the headers added above.
        for (const QByteArray& ligne : q.entetes)
            entetes.ajoute(ligne);
        if (entetes.l)
            curl_easy_setopt(c, CURLOPT_HTTPHEADER, entetes.l);
    }
};

// The response of an exchange that ended without being redirected further: failure causes
// first, then the body inflated when it came compressed.
Reponse_Http Reponse_De(Poignee& p, const Resultat_Transfert& t, const Requete_Http& q,
                        const QByteArray& url) {
    // The status, headers and address are filled in before the failure checks, so even a failed
    // answer carries them.
    Reponse_Http rep;
    rep.statut = static_cast<int>(t.statut);
    rep.entetes = p.r.entetes;
    rep.type_contenu = Valeur_Entete(p.r.entetes, "Content-Type");
    rep.url_finale = url;
    // Checked in a fixed order: abandon, time-out, size, transport error. A transfer cut short by
    // the size limit therefore reports trop_grand, not curl's write error.
    if (t.abandonne) {
        rep.abandonne = true;
        rep.erreur = QStringLiteral("request stopped");
        return rep;
    }
    if (t.expire) {
        rep.expire = true;
        rep.erreur = QStringLiteral("timed out");
        return rep;
    }
    if (p.r.trop_grand) {
        rep.trop_grand = true;
        rep.erreur = QStringLiteral("body too large");
        return rep;
    }
    // A curl code is sorted into its flags. A refused connection is told apart from an unreachable
    // host by the system error number.
    if (t.code != CURLE_OK) {
        rep.expire = t.code == CURLE_OPERATION_TIMEDOUT;
        if (t.code == CURLE_COULDNT_RESOLVE_HOST || t.code == CURLE_COULDNT_RESOLVE_PROXY) {
            rep.injoignable = true;
        } else if (t.code == CURLE_COULDNT_CONNECT) {
            long os = 0;
            curl_easy_getinfo(p.e.get(), CURLINFO_OS_ERRNO, &os);
            rep.refuse = os == ECONNREFUSED;
            rep.injoignable = !rep.refuse;
        }
        rep.erreur = QString::fromUtf8(p.erreur[0] ? p.erreur : curl_easy_strerror(t.code));
        return rep;
    }
    // Moving the body out leaves the Poignee empty, so it cannot give an answer twice.
    rep.corps = std::move(p.r.corps);
    const QByteArray codage = Valeur_Entete(p.r.entetes, "Content-Encoding").toLower();
    // An empty body is never inflated; it stays empty and the request succeeds.
    if ((codage == "gzip" || codage == "x-gzip" || codage == "deflate") && !rep.corps.isEmpty()) {
        QByteArray clair;
        bool trop_grand = false;
        // The inflated size is capped by taille_max, or by Inflation_Max when taille_max is 0.
        if (!Inflate(rep.corps, clair, q.taille_max > 0 ? q.taille_max : Inflation_Max,
                     trop_grand)) {
            rep.corps.clear();
            rep.trop_grand = trop_grand;
            rep.erreur = trop_grand ? QStringLiteral("body too large")
                                    : QStringLiteral("damaged compressed body");
            return rep;
        }
        rep.corps = std::move(clair);
    }
    // A non-2xx status keeps its body but is not ok. Example: a 404 gives the erreur "HTTP 404".
    rep.ok = t.statut >= 200 && t.statut < 300;
    if (!rep.ok)
        rep.erreur = QStringLiteral("HTTP %1").arg(t.statut);
    return rep;
}

} // namespace

// Each hop gets a fresh Poignee, so no header list, buffer or body is carried over from the
// previous exchange.
Reponse_Http Execute(const Requete_Http& q) {
    Initialise_Curl();
    if (!Requete_Sure(q)) {
        Reponse_Http rep;
        rep.erreur = Refus_Entete;
        return rep;
    }
    // The method and body can change on a redirect, so local copies are used.
    QByteArray url = q.url;
    QByteArray methode = q.methode.toUpper();
    QByteArray corps = q.corps;
    bool redirige = false;

    for (int saut = 0;; ++saut) {
        Poignee p;
        if (!p.e) {
            Reponse_Http rep;
            rep.erreur = QStringLiteral("cannot create an HTTP client");
            return rep;
        }
        p.prepare(q, url, methode, corps);
        // Only an exchange that ended cleanly with a 3xx status and a Location counts as a
        // redirect. Otherwise the 3xx is returned as the answer.
        const Resultat_Transfert t = Transfere(p.e.get(), q, p.r);

        const bool redirection = t.code == CURLE_OK && !t.abandonne && !t.expire &&
                                 !p.r.trop_grand && t.statut >= 300 && t.statut < 400 &&
                                 !t.redirection.isEmpty();
        if (redirection && q.suivre_redirections) {
            Reponse_Http rep;
            rep.statut = static_cast<int>(t.statut);
            rep.entetes = p.r.entetes;
            rep.type_contenu = Valeur_Entete(p.r.entetes, "Content-Type");
            rep.url_finale = url;
            rep.redirige = redirige;
            // Hops are counted from 0. Redirects 0 to 19 are followed, and a redirect on the hop
            // numbered 20 ends with this error.
            if (saut >= Redirections_Max) {
                rep.erreur = QStringLiteral("too many redirects");
                return rep;
            }
            QByteArray suivante = t.redirection;
            // curl resolved it against the rewritten address: give it its default origin back
            // so that the overrides apply again to the next hop.
            if (p.url_curl != url &&
                suivante.left(Fin_Origine(suivante)) == p.url_curl.left(Fin_Origine(p.url_curl)))
                suivante = url.left(Fin_Origine(url)) + suivante.mid(Fin_Origine(suivante));
            // Checked because curl follows no redirects itself here, so a Location with any other
            // scheme would reach the next hop.
            const QByteArray schema = suivante.left(suivante.indexOf("://")).toLower();
            if (schema != "http" && schema != "https") {
                rep.erreur = QStringLiteral("redirect to an unsupported address");
                return rep;
            }
            // 303 always turns into a bodiless GET. 301 and 302 do so only after a POST. 307 and
            // 308 keep both the method and the body.
            if (t.statut == 303 || ((t.statut == 301 || t.statut == 302) && methode == "POST")) {
                methode = "GET";
                corps.clear();
            }
            url = suivante;
            redirige = true;
            continue;
        }
        Reponse_Http rep = Reponse_De(p, t, q, url);
        rep.redirige = redirige;
        return rep;
    }
}

// Owns its own copy of the request. The abandon callback and the limits are read in Avance, and
// the copied body stays alive while curl reads it.
struct Lot_Http::Transfert {
    Requete_Http q;
    Poignee p;
    QElapsedTimer debut;
};

// The batch may be the first curl user in the process, so it runs the global setup too.
Lot_Http::Lot_Http() : m_(curl_multi_init()) {
    Initialise_Curl();
}

// The easy handles must leave the multi handle before it is cleaned up.
Lot_Http::~Lot_Http() {
    Annule_Tout();
    curl_multi_cleanup(static_cast<CURLM*>(m_));
}

int Lot_Http::Lance(const Requete_Http& q) {
    // Numbers start at 1 and grow with each call, refused requests included, so no two requests
    // share an id.
    const int id = ++dernier_;
    if (!Requete_Sure(q)) {
        Reponse_Http rep;
        rep.erreur = Refus_Entete;
        refuses_.emplace_back(id, std::move(rep));
        return id;
    }
    auto t = std::make_unique<Transfert>();
    t->q = q;
    // The method is upper-cased here as in Execute. Redirects are never followed, because nothing
    // reads the Location.
    t->p.prepare(t->q, t->q.url, t->q.methode.toUpper(), t->q.corps);
    t->debut.start();
    t->p.r.derniere_donnee.start();
    // On failure the answer is queued in refuses_ and returned by the next Avance, like a rejected
    // header.
    if (!t->p.e || curl_multi_add_handle(static_cast<CURLM*>(m_), t->p.e.get()) != CURLM_OK) {
        Reponse_Http rep;
        rep.erreur = QStringLiteral("cannot create an HTTP client");
        refuses_.emplace_back(id, std::move(rep));
        return id;
    }
    // The Transfert sits behind a unique_ptr, so the Reception that curl points at keeps its
    // address while the map changes.
    en_cours_.emplace(id, std::move(t));
    return id;
}

void Lot_Http::Annule(int id) {
    const auto it = en_cours_.find(id);
    if (it != en_cours_.end()) {
        // The easy handle is removed from the multi handle before erasing the Transfert destroys
        // it.
        curl_multi_remove_handle(static_cast<CURLM*>(m_), it->second->p.e.get());
        en_cours_.erase(it);
    }
    // A refused request not yet collected is dropped too, so no answer ever comes for the id.
    std::erase_if(refuses_, [id](const auto& r) { return r.first == id; });
}

void Lot_Http::Annule_Tout() {
    for (auto& [id, t] : en_cours_)
        curl_multi_remove_handle(static_cast<CURLM*>(m_), t->p.e.get());
    en_cours_.clear();
    refuses_.clear();
}

// Counts refused answers not yet collected, since Avance still has to hand them over.
int Lot_Http::En_Cours() const {
    return static_cast<int>(en_cours_.size() + refuses_.size());
}

std::vector<std::pair<int, Reponse_Http>> Lot_Http::Avance(int attente_ms) {
    // Answers refused at launch are returned first. When there are any, Avance does not wait
    // below.
    std::vector<std::pair<int, Reponse_Http>> finis = std::move(refuses_);
    refuses_.clear();
    auto* m = static_cast<CURLM*>(m_);
    int actifs = 0;
    curl_multi_perform(m, &actifs);
    if (finis.empty() && !en_cours_.empty()) {
        curl_multi_poll(m, nullptr, 0, std::max(0, attente_ms), nullptr);
        curl_multi_perform(m, &actifs);
    }
    // Removes the handle, builds the answer from the request's own address, then erases the entry.
    // The map iterator must point at a live entry.
    const auto termine = [&](std::map<int, std::unique_ptr<Transfert>>::iterator it,
                             const Resultat_Transfert& t) {
        Transfert& tr = *it->second;
        curl_multi_remove_handle(m, tr.p.e.get());
        finis.emplace_back(it->first, Reponse_De(tr.p, t, tr.q, tr.q.url));
        en_cours_.erase(it);
    };
    int restants = 0;
    // Handles are matched to their entry by a linear search. A message for a handle not found,
    // such as one already removed, is skipped.
    while (CURLMsg* msg = curl_multi_info_read(m, &restants)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        // Example: with entries 3 and 7 and a message for entry 7's handle, entry 7 ends and gets
        // its answer.
        const auto it = std::find_if(en_cours_.begin(), en_cours_.end(), [&](const auto& e) {
            return e.second->p.e.get() == msg->easy_handle;
        });
        if (it == en_cours_.end())
            continue;
        Resultat_Transfert t;
        t.code = msg->data.result;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &t.statut);
        termine(it, t);
    }
    // The limits that curl does not keep itself: silence, the whole time, the caller's stop.
    for (auto it = en_cours_.begin(); it != en_cours_.end();) {
        // Abandon is checked before the time limits, so a request that is both abandoned and late
        // reports abandonne.
        const Requete_Http& q = it->second->q;
        Resultat_Transfert t;
        if (q.abandon && q.abandon())
            t.abandonne = true;
        else if ((q.delai_lecture_ms > 0 &&
                  it->second->p.r.derniere_donnee.elapsed() >= q.delai_lecture_ms) ||
                 (q.delai_total_ms > 0 && it->second->debut.elapsed() >= q.delai_total_ms))
            t.expire = true;
        // Requests still within their limits are left running. The others end through termine.
        if (!t.abandonne && !t.expire) {
            ++it;
            continue;
        }
        curl_easy_getinfo(it->second->p.e.get(), CURLINFO_RESPONSE_CODE, &t.statut);
        // The iterator is advanced before termine erases its entry, so the loop stays valid.
        termine(it++, t);
    }
    return finis;
}

// Only the text is lower-cased, so nom must already be lower case. Only the first occurrence of
// nom is looked at.
QByteArray Valeur_Parametre(QByteArrayView texte, QByteArrayView nom) {
    const QByteArray bas = texte.toByteArray().toLower();
    const qsizetype i = bas.indexOf(nom);
    if (i < 0)
        return {};
    qsizetype p = i + nom.size();
    while (p < bas.size() && (bas[p] == ' ' || bas[p] == '\t'))
        ++p;
    // If no '=' follows the first occurrence, the result is empty even when a later occurrence has
    // one.
    if (p >= bas.size() || bas[p] != '=')
        return {};
    ++p;
    // Opening quotes and spaces are skipped. The value ends at a quote, ';', space, tab, '>', '/'
    // or '?'.
    while (p < bas.size() && (bas[p] == ' ' || bas[p] == '"' || bas[p] == '\''))
        ++p;
    qsizetype f = p;
    // Example: "text/html; charset=\"UTF-8\"" gives "utf-8".
    while (f < bas.size() && bas[f] != '"' && bas[f] != '\'' && bas[f] != ';' && bas[f] != ' ' &&
           bas[f] != '>' && bas[f] != '/' && bas[f] != '?' && bas[f] != '\t')
        ++f;
    return bas.mid(p, f - p);
}

QByteArray Charset_Xml(QByteArrayView corps, QByteArrayView type_contenu) {
    // The byte-order marks decide before any declared label.
    if (corps.startsWith("\xEF\xBB\xBF"))
        return "utf-8";
    if (corps.startsWith("\xFF\xFE"))
        return "utf-16le";
    if (corps.startsWith("\xFE\xFF"))
        return "utf-16be";
    // The Content-Type comes before the XML declaration.
    QByteArray c = Valeur_Parametre(type_contenu, "charset");
    if (!c.isEmpty())
        return c;
    // Only an XML declaration that starts and ends within the first 1024 bytes is read. Example:
    // <?xml version="1.0" encoding="ISO-8859-1"?> gives "iso-8859-1".
    const QByteArrayView debut = corps.first(std::min<qsizetype>(corps.size(), 1024));
    const qsizetype p = debut.indexOf("<?xml");
    const qsizetype f = p < 0 ? -1 : debut.indexOf("?>", p);
    if (p >= 0 && f > p)
        c = Valeur_Parametre(debut.sliced(p, f - p), "encoding");
    return c;
}

QByteArray Charset_Declare(const Reponse_Http& reponse) {
    const auto apres_charset = [](QByteArrayView texte) {
        return Valeur_Parametre(texte, "charset");
    };
    QByteArray c = apres_charset(reponse.type_contenu);
    if (!c.isEmpty())
        return c;
    // Meta tags sit in the head; look at its first part only, as browsers do.
    const QByteArrayView debut =
        QByteArrayView(reponse.corps).first(std::min<qsizetype>(reponse.corps.size(), 65536));
    const QByteArray bas = debut.toByteArray().toLower();
    qsizetype p = 0;
    // Each "<meta" is cut off at its '>', or at the end of the text when there is none, then
    // searched for charset. Example: <meta charset="utf-8"> gives "utf-8".
    while ((p = bas.indexOf("<meta", p)) >= 0) {
        const qsizetype f = bas.indexOf('>', p);
        const QByteArrayView balise =
            QByteArrayView(bas).sliced(p, (f < 0 ? bas.size() : f + 1) - p);
        c = apres_charset(balise);
        if (!c.isEmpty())
            return c;
        // The search moves past this "<meta" to the next one when the tag names no charset.
        p += 5;
    }
    return {};
}

// Names are compared exactly, so callers pass the lower-case labels that Valeur_Parametre returns.
bool Libelle_Ansi(QByteArrayView charset) {
    static const char* const noms[] = {"windows-1252", "cp1252",    "x-cp1252",
                                       "iso-8859-1",   "iso8859-1", "latin1",
                                       "l1",           "us-ascii",  "ascii"};
    for (const char* n : noms)
        if (charset == n)
            return true;
    return false;
}

QString Texte_Flux(const QByteArray& corps, QByteArrayView type_contenu) {
    const QByteArray charset = Charset_Xml(corps, type_contenu);
    QByteArrayView octets = corps;
    // The UTF-8 mark is removed from the bytes before any decoder sees them.
    if (corps.startsWith("\xEF\xBB\xBF"))
        octets = octets.sliced(3);
    // Windows-1252 labels and their like go through Vers_Unicode rather than QStringDecoder.
    if (Libelle_Ansi(charset))
        return Vers_Unicode(octets);
    // A label Qt does not know falls through to the UTF-8 attempt below.
    if (!charset.isEmpty()) {
        QStringDecoder dec(charset.constData());
        if (dec.isValid()) {
            QString t = dec.decode(octets);
            if (t.startsWith(QChar(0xFEFF)))
                t.remove(0, 1);
            return t;
        }
    }
    // XML's own default; a body that is not valid UTF-8 is taken for Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder's error flag tells whether the whole body was valid UTF-8. If not, the bytes go
    // through Vers_Unicode.
    QString t = utf8.decode(octets);
    return utf8.hasError() ? Vers_Unicode(octets) : t;
}

QByteArray Vers_Texte_Ansi(const Reponse_Http& reponse) {
    const QByteArray& corps = reponse.corps;
    QByteArray charset = Charset_Declare(reponse);
    // A UTF-8 mark overrides any declared charset.
    if (corps.startsWith("\xEF\xBB\xBF"))
        charset = "utf-8";
    // With no label, or a Windows-1252 label, the body already has the form wanted and is returned
    // as it is.
    if (charset.isEmpty() || Libelle_Ansi(charset))
        return corps;
    // An unknown label also returns the body unchanged.
    QStringDecoder dec(charset.constData());
    if (!dec.isValid())
        return corps;
    QString texte = dec.decode(corps);
    // A decoded mark would otherwise become the first character given to Vers_Ansi.
    if (texte.startsWith(QChar(0xFEFF)))
        texte.remove(0, 1);
    return Vers_Ansi(texte);
}

} // namespace vantrel
