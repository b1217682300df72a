#include "Http.h"

#include "Hotes.h"
#include "Pompe.h"
#include "Texte.h"

#include <QElapsedTimer>
#include <QStringDecoder>
#include <cerrno>
#include <curl/curl.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace vantrel {
namespace {

constexpr int Redirections_Max = 20;
// Longest single wait inside curl before the pump runs again.
constexpr int Tranche_ms = 2;
// An inflated body beyond this is refused rather than exhausting memory.
constexpr qsizetype Inflation_Max = 256 * 1024 * 1024;

void Initialise_Curl() {
    static std::once_flag fait;
    std::call_once(fait, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Liste_Entetes {
    curl_slist* l = nullptr;
    ~Liste_Entetes() { curl_slist_free_all(l); }
    void ajoute(const QByteArray& ligne) { l = curl_slist_append(l, ligne.constData()); }
};

struct Reception {
    QByteArray corps;
    QList<QByteArray> entetes;
    QElapsedTimer derniere_donnee;
    qsizetype taille_max = 0;
    bool trop_grand = false;
};

size_t Recoit_Corps(char* p, size_t taille, size_t n, void* u) {
    auto* r = static_cast<Reception*>(u);
    const auto recu = static_cast<qsizetype>(taille * n);
    // An endless body must not take the whole memory: refusing the data ends the transfer.
    if (r->taille_max > 0 && recu > r->taille_max - r->corps.size()) {
        r->trop_grand = true;
        return 0;
    }
    r->corps.append(p, recu);
    r->derniere_donnee.restart();
    return taille * n;
}

size_t Recoit_Entete(char* p, size_t taille, size_t n, void* u) {
    auto* r = static_cast<Reception*>(u);
    QByteArray ligne(p, static_cast<qsizetype>(taille * n));
    r->derniere_donnee.restart();
    // Each response of the exchange (proxy answers, interim 1xx) starts afresh.
    if (ligne.startsWith("HTTP/"))
        r->entetes.clear();
    else if (!ligne.trimmed().isEmpty())
        r->entetes.append(ligne.trimmed());
    return taille * n;
}

QByteArray Valeur_Entete(const QList<QByteArray>& entetes, QByteArrayView nom) {
    for (const QByteArray& e : entetes) {
        const qsizetype d = e.indexOf(':');
        if (d > 0 && Egal_Sans_Casse(QByteArrayView(e).first(d).trimmed(), nom))
            return e.mid(d + 1).trimmed();
    }
    return {};
}

// Inflates a gzip (or zlib) stream; false on a damaged, truncated or oversized stream
// (trop_grand tells the last).
bool Inflate(const QByteArray& entree, QByteArray& sortie, qsizetype maximum, bool& trop_grand) {
    z_stream z{};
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
        if (sortie.size() > maximum) {
            trop_grand = true;
            rc = Z_MEM_ERROR;
            break;
        }
        // Concatenated gzip members follow one another.
        if (rc == Z_STREAM_END && z.avail_in > 0) {
            inflateReset(&z);
            rc = Z_OK;
        } else if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            break; // truncated stream: part of the page is missing
        }
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

struct Resultat_Transfert {
    CURLcode code = CURLE_OK;
    bool abandonne = false;
    bool expire = false;
    long statut = 0;
    QByteArray redirection;
};

// One exchange without following redirects, pumping while it runs.
Resultat_Transfert Transfere(CURL* e, const Requete_Http& q, Reception& r) {
    Resultat_Transfert t;
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> m(curl_multi_init(), &curl_multi_cleanup);
    curl_multi_add_handle(m.get(), e);
    QElapsedTimer total;
    total.start();
    r.derniere_donnee.start();
    int actifs = 1;
    while (true) {
        if (curl_multi_perform(m.get(), &actifs) != CURLM_OK)
            break;
        if (actifs == 0)
            break;
        curl_multi_poll(m.get(), nullptr, 0, Tranche_ms, nullptr);
        Pompe::Traite();
        if (q.abandon && q.abandon()) {
            t.abandonne = true;
            break;
        }
        if (q.delai_lecture_ms > 0 && r.derniere_donnee.elapsed() >= q.delai_lecture_ms) {
            t.expire = true;
            break;
        }
        if (q.delai_total_ms > 0 && total.elapsed() >= q.delai_total_ms) {
            t.expire = true;
            break;
        }
    }
    if (actifs == 0) {
        int restants = 0;
        while (CURLMsg* msg = curl_multi_info_read(m.get(), &restants)) {
            if (msg->msg == CURLMSG_DONE)
                t.code = msg->data.result;
        }
    } else if (!t.abandonne && !t.expire) {
        t.code = CURLE_RECV_ERROR;
    }
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &t.statut);
    char* location = nullptr;
    if (curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
        t.redirection = location;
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

} // namespace

Reponse_Http Execute(const Requete_Http& q) {
    Initialise_Curl();
    Reponse_Http rep;
    QByteArray url = q.url;
    QByteArray methode = q.methode.toUpper();
    QByteArray corps = q.corps;
    const bool par_proxy = !q.proxy_hote.isEmpty();

    for (int saut = 0;; ++saut) {
        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> e(curl_easy_init(), &curl_easy_cleanup);
        if (!e) {
            rep.erreur = QStringLiteral("cannot create an HTTP client");
            return rep;
        }
        // A proxied request goes to the proxy with the address as asked: the proxy reaches
        // the host, so the overrides only steer direct connections.
        Adresse_Resolue a = par_proxy ? Adresse_Resolue{url, {}} : Hotes::Resout(url);
        Liste_Entetes connect_to;
        char erreur[CURL_ERROR_SIZE] = {};
        Reception r;
        r.taille_max = q.taille_max;
        Liste_Entetes entetes;

        CURL* c = e.get();
        curl_easy_setopt(c, CURLOPT_URL, a.url.constData());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erreur);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Recoit_Corps);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &r);
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Recoit_Entete);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &r);
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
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
            curl_easy_setopt(c, CURLOPT_PROXY, "");
        }

        if (methode == "HEAD") {
            curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        } else if (methode == "POST") {
            curl_easy_setopt(c, CURLOPT_POST, 1L);
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corps.size()));
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, corps.constData());
            entetes.ajoute("Expect:");
            if (!q.type_corps.isEmpty())
                entetes.ajoute("Content-Type: " + q.type_corps);
        } else if (methode != "GET") {
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, methode.constData());
        }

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
        for (const QByteArray& ligne : q.entetes)
            entetes.ajoute(ligne);
        if (entetes.l)
            curl_easy_setopt(c, CURLOPT_HTTPHEADER, entetes.l);

        const Resultat_Transfert t = Transfere(c, q, r);
        rep.statut = static_cast<int>(t.statut);
        rep.entetes = r.entetes;
        rep.type_contenu = Valeur_Entete(r.entetes, "Content-Type");
        rep.url_finale = url;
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
        if (r.trop_grand) {
            rep.trop_grand = true;
            rep.erreur = QStringLiteral("body too large");
            return rep;
        }
        if (t.code != CURLE_OK) {
            rep.expire = t.code == CURLE_OPERATION_TIMEDOUT;
            if (t.code == CURLE_COULDNT_RESOLVE_HOST || t.code == CURLE_COULDNT_RESOLVE_PROXY) {
                rep.injoignable = true;
            } else if (t.code == CURLE_COULDNT_CONNECT) {
                long os = 0;
                curl_easy_getinfo(c, CURLINFO_OS_ERRNO, &os);
                rep.refuse = os == ECONNREFUSED;
                rep.injoignable = !rep.refuse;
            }
            rep.erreur = QString::fromUtf8(erreur[0] ? erreur : curl_easy_strerror(t.code));
            return rep;
        }

        const bool redirection = t.statut >= 300 && t.statut < 400 && !t.redirection.isEmpty();
        if (redirection && q.suivre_redirections) {
            if (saut >= Redirections_Max) {
                rep.erreur = QStringLiteral("too many redirects");
                return rep;
            }
            QByteArray suivante = t.redirection;
            // curl resolved it against the rewritten address: give it its default origin back
            // so that the overrides apply again to the next hop.
            if (a.url != url &&
                suivante.left(Fin_Origine(suivante)) == a.url.left(Fin_Origine(a.url)))
                suivante = url.left(Fin_Origine(url)) + suivante.mid(Fin_Origine(suivante));
            const QByteArray schema = suivante.left(suivante.indexOf("://")).toLower();
            if (schema != "http" && schema != "https") {
                rep.erreur = QStringLiteral("redirect to an unsupported address");
                return rep;
            }
            if (t.statut == 303 || ((t.statut == 301 || t.statut == 302) && methode == "POST")) {
                methode = "GET";
                corps.clear();
            }
            url = suivante;
            rep.redirige = true;
            continue;
        }

        rep.corps = std::move(r.corps);
        const QByteArray codage = Valeur_Entete(r.entetes, "Content-Encoding").toLower();
        if ((codage == "gzip" || codage == "x-gzip" || codage == "deflate") &&
            !rep.corps.isEmpty()) {
            QByteArray clair;
            bool trop_grand = false;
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
        rep.ok = t.statut >= 200 && t.statut < 300;
        if (!rep.ok)
            rep.erreur = QStringLiteral("HTTP %1").arg(t.statut);
        return rep;
    }
}

QByteArray Valeur_Parametre(QByteArrayView texte, QByteArrayView nom) {
    const QByteArray bas = texte.toByteArray().toLower();
    const qsizetype i = bas.indexOf(nom);
    if (i < 0)
        return {};
    qsizetype p = i + nom.size();
    while (p < bas.size() && (bas[p] == ' ' || bas[p] == '\t'))
        ++p;
    if (p >= bas.size() || bas[p] != '=')
        return {};
    ++p;
    while (p < bas.size() && (bas[p] == ' ' || bas[p] == '"' || bas[p] == '\''))
        ++p;
    qsizetype f = p;
    while (f < bas.size() && bas[f] != '"' && bas[f] != '\'' && bas[f] != ';' && bas[f] != ' ' &&
           bas[f] != '>' && bas[f] != '/' && bas[f] != '?' && bas[f] != '\t')
        ++f;
    return bas.mid(p, f - p);
}

QByteArray Charset_Xml(QByteArrayView corps, QByteArrayView type_contenu) {
    if (corps.startsWith("\xEF\xBB\xBF"))
        return "utf-8";
    if (corps.startsWith("\xFF\xFE"))
        return "utf-16le";
    if (corps.startsWith("\xFE\xFF"))
        return "utf-16be";
    QByteArray c = Valeur_Parametre(type_contenu, "charset");
    if (!c.isEmpty())
        return c;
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
    while ((p = bas.indexOf("<meta", p)) >= 0) {
        const qsizetype f = bas.indexOf('>', p);
        const QByteArrayView balise =
            QByteArrayView(bas).sliced(p, (f < 0 ? bas.size() : f + 1) - p);
        c = apres_charset(balise);
        if (!c.isEmpty())
            return c;
        p += 5;
    }
    return {};
}

QByteArray Vers_Texte_Ansi(const Reponse_Http& reponse) {
    const QByteArray& corps = reponse.corps;
    QByteArray charset = Charset_Declare(reponse);
    if (corps.startsWith("\xEF\xBB\xBF"))
        charset = "utf-8";
    // Pages labelled Latin-1 or ASCII are Windows-1252 in practice, as browsers read them.
    static const char* const comme_ansi[] = {"",           "windows-1252", "cp1252", "x-cp1252",
                                             "iso-8859-1", "iso8859-1",    "latin1", "l1",
                                             "us-ascii",   "ascii"};
    for (const char* n : comme_ansi) {
        if (charset == n)
            return corps;
    }
    QStringDecoder dec(charset.constData());
    if (!dec.isValid())
        return corps;
    QString texte = dec.decode(corps);
    if (texte.startsWith(QChar(0xFEFF)))
        texte.remove(0, 1);
    return Vers_Ansi(texte);
}

} // namespace vantrel
