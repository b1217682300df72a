#include "Standin.h"

#include "platform/Hotes.h"
#include "store/TableauAnsiString.h"
#include "store/Texte.h"

#include <httplib.h>
#include <zlib.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QUrl>

#include <arpa/inet.h>
#include <condition_variable>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vantrel::test {
namespace {

QByteArray Gzip(const QByteArray& clair) {
    z_stream z{};
    // Window bits 15 + 16 make zlib write a gzip wrapper rather than a raw zlib stream.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound plus a margin sizes the buffer so that a single Z_FINISH call can hold the
    // whole output. The buffer is then trimmed to total_out.
    QByteArray sortie(static_cast<qsizetype>(deflateBound(&z, clair.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(clair.constData()));
    z.avail_in = static_cast<uInt>(clair.size());
    z.next_out = reinterpret_cast<Bytef*>(sortie.data());
    z.avail_out = static_cast<uInt>(sortie.size());
    deflate(&z, Z_FINISH);
    sortie.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return sortie;
}

QString Echappe(const QString& t) {
    return t.toHtmlEscaped();
}

// Percent-encoding of an address inside a "/url?q=" link.
QByteArray Encode_Lien(const QByteArray& adresse) {
    return QByteArray(adresse).toPercentEncoding(":/.-_~");
}

QString Groupe(qint64 n, const QString& separateur) {
    QString s = QString::number(n);
    // Inserts from the right every three digits. For example, 1000222 with "," becomes "1000,222"
    // and then "1,000,222".
    for (qsizetype i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, separateur);
    return s;
}

QString Hote_De(const QByteArray& adresse) {
    const QUrl u(QString::fromUtf8(adresse));
    // An address that QUrl cannot split into a host is shown whole.
    return u.host().isEmpty() ? QString::fromUtf8(adresse) : u.host();
}

QByteArray Octets(const std::string& s) {
    return QByteArray::fromStdString(s);
}

Reponse_Script Simple(int statut, const QByteArray& corps) {
    return {statut, corps};
}

// Header names go through Egal_Sans_Casse, while parameter names below are compared byte for byte.
bool Egal_Nom(QByteArrayView a, QByteArrayView b) {
    return Egal_Sans_Casse(a, b);
}

} // namespace

Script Script::Classement(int total, const std::vector<std::pair<int, QByteArray>>& places) {
    Script s;
    // Filler addresses are numbered from 1, so the default list has no duplicates. Then each place
    // overwrites the slot of its rank. For example, total 3 with {(2, X)} gives resultat-1, X,
    // resultat-3. Ranks outside 1..total are dropped, and a later place at the same rank wins.
    s.adresses.reserve(total);
    for (int i = 1; i <= total; ++i)
        s.adresses.push_back("http://www.resultat-" + QByteArray::number(i) + ".test/page-" +
                             QByteArray::number(i) + ".htm");
    for (const auto& [rang, adresse] : places) {
        if (rang >= 1 && rang <= total)
            s.adresses[rang - 1] = adresse;
    }
    return s;
}

bool Vue_Requete::a_entete(QByteArrayView nom) const {
    for (const auto& [n, v] : entetes) {
        if (Egal_Nom(n, nom))
            return true;
    }
    return false;
}

QByteArray Vue_Requete::entete(QByteArrayView nom) const {
    for (const auto& [n, v] : entetes) {
        if (Egal_Nom(n, nom))
            return v;
    }
    return {};
}

QString Vue_Requete::parametre(QByteArrayView nom) const {
    for (const auto& [n, v] : parametres) {
        if (n == nom)
            return v;
    }
    return {};
}

// Accepts "/search" and a one-segment locale form such as "/intl/fr/search" (three slashes).
// "/intl/fr/x/search" has four slashes and is refused.
bool Vue_Requete::est_recherche() const {
    return chemin == "/search" ||
           (chemin.startsWith("/intl/") && chemin.endsWith("/search") && chemin.count('/') == 3);
}

QByteArray Standin::Page(const Script& s, const QString& mot, int start, int num) {
    // A raw page replaces everything else, including the no-match and count settings.
    if (!s.page_brute.isEmpty())
        return s.page_brute;
    // Any charset other than UTF-8 or utf8 makes the page go out through Vers_Ansi at the end.
    const bool ansi = s.charset.compare("UTF-8", Qt::CaseInsensitive) != 0 &&
                      s.charset.compare("utf8", Qt::CaseInsensitive) != 0;
    const QString m = Echappe(mot);
    QString h;
    h += "<!doctype html><html><head>";
    if (s.declaration == Declaration::Meta)
        h += "<meta charset=\"" + QString::fromLatin1(s.charset) + "\">";
    else if (s.declaration == Declaration::Http_Equiv)
        h += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
             QString::fromLatin1(s.charset) + "\">";
    h += "<title>" + m + " - Recherche Google</title></head><body>\n";
    h += "<div id=\"gbar\"><a href=\"http://www.google.fr/imghp\">Images</a> "
         "<a href=\"http://maps.google.fr/maps\">Maps</a></div>\n";

    if (s.aucun == Aucun::Francais) {
        h += "<div id=\"res\"><p>Aucun document ne correspond aux termes de recherche "
             "spécifiés (<b>" +
             m + "</b>).</p></div></body></html>\n";
    } else if (s.aucun == Aucun::Anglais) {
        h += "<div id=\"res\"><p>Your search - <b>" + m +
             "</b> - did not match any documents.</p></div></body></html>\n";
    } else {
        // A negative nombre means "count the addresses".
        const qint64 n = s.nombre >= 0 ? s.nombre : static_cast<qint64>(s.adresses.size());
        // A script's own page size wins over the request's num parameter.
        const int par_page = s.par_page > 0 ? s.par_page : num;
        const int premier = std::max(0, start);
        // For example, 1000 addresses with start 10 and num 10 show entries 11 to 20. If start is
        // past the end (2000), dernier is smaller than premier, so no entry is written and the
        // range reads 2001 to 2000.
        const int dernier =
            std::min<int>(static_cast<int>(s.adresses.size()), premier + std::max(0, par_page));
        const QString de = QString::number(premier + 1);
        const QString a = QString::number(std::max(premier, dernier));
        // A scripted count text replaces the grouped number in both wordings; French groups with
        // non-breaking spaces and English with commas.
        const QString fr = s.texte_nombre.isEmpty() ? Groupe(n, QStringLiteral("&nbsp;"))
                                                    : QString::fromUtf8(s.texte_nombre);
        const QString en = s.texte_nombre.isEmpty() ? Groupe(n, QStringLiteral(","))
                                                    : QString::fromUtf8(s.texte_nombre);
        switch (s.forme) {
        case Forme_Nombre::Aucune:
            break;
        case Forme_Nombre::About:
            h += "<div id=\"resultStats\">About " + en +
                 " results<nobr> (0.21 seconds)&nbsp;</nobr></div>\n";
            break;
        case Forme_Nombre::Environ:
            h += "<div>Environ " + fr + "&nbsp;résultats</div>\n";
            break;
        case Forme_Nombre::Sur_Environ:
            h += "<p>Résultats <b>" + de + "</b> - <b>" + a + "</b> sur environ " + fr +
                 "&nbsp;résultats pour <b>" + m + "</b>.</p>\n";
            break;
        case Forme_Nombre::Of_About:
            h += "<p>Results <b>" + de + "</b> - <b>" + a + "</b> of about " + en +
                 " results for <b>" + m + "</b>.</p>\n";
            break;
        case Forme_Nombre::ResultStats:
            h += "<div id=\"resultStats\">Environ " + fr + " résultats</div>\n";
            break;
        }
        h += "<div id=\"ires\"><ol>\n";
        for (int i = premier; i < dernier; ++i) {
            const QByteArray& adresse = s.adresses[static_cast<size_t>(i)];
            const QString hote = Echappe(Hote_De(adresse));
            QString lien;
            // Url_Q wraps the address in a "/url?q=" redirect link whose extra parameters change
            // with the entry index. Otherwise the address is the href itself.
            if (s.lien == Lien::Url_Q)
                lien = "/url?q=" + QString::fromLatin1(Encode_Lien(adresse)) +
                       "&amp;sa=U&amp;ei=Xq3vT" + QString::number(i) + "&amp;ved=0CBQQFjA" +
                       QString::number(i);
            else
                lien = Echappe(QString::fromUtf8(adresse));
            QString affiche = QString::fromUtf8(adresse);
            affiche.remove(QRegularExpression(QStringLiteral("^https?://")));
            // The number passed to rwt is the 1-based position of the entry in the full list, not
            // in the page.
            h += "<li class=\"g\"><h3 class=\"r\"><a class=\"l\" "
                 "onmousedown=\"return rwt(this,'','','','" +
                 QString::number(i + 1) + "')\" href=\"" + lien + "\">Page de " + hote +
                 " sur <b>" + m + "</b></a></h3><div class=\"s\">Extrait n°" +
                 QString::number(i + 1) + " : tout sur <b>" + m + "</b> chez " + hote +
                 "…<br><cite>" + Echappe(affiche) + "</cite><br></div></li>\n";
        }
        // The "next" link asks for the following page, start = premier + par_page, even on the
        // last page.
        h += "</ol></div>\n<div id=\"foot\"><a href=\"/search?q=" +
             QString::fromLatin1(QUrl::toPercentEncoding(mot)) +
             "&amp;start=" + QString::number(premier + par_page) +
             "\">Suivant</a></div></body></html>\n";
    }
    return ansi ? Vers_Ansi(h) : h.toUtf8();
}

QByteArray Standin::Page_Consentement() {
    return "<!doctype html><html><head><title>Before you continue to Google Search</title>"
           "</head><body><div class=\"consent\"><h1>Before you continue</h1>"
           "<p>We use cookies and data to deliver and maintain our services.</p>"
           "<form action=\"https://consent.google.com/save\" method=\"POST\">"
           "<input type=\"hidden\" name=\"continue\" value=\"https://www.google.com/\">"
           "<button>Reject all</button><button>Accept all</button></form></div>"
           "</body></html>\n";
}

// Maps a fault name such as "endless" to its Panne. An unknown name gives nullopt, not a default
// fault.
std::optional<Panne> Standin::Panne_Nommee(QByteArrayView nom) {
    static const std::pair<const char*, Panne> noms[] = {
        {"one_byte_per_second", Panne::Octet_Par_Seconde},
        {"endless", Panne::Sans_Fin},
        {"truncated_gzip", Panne::Gzip_Tronque},
        {"short_body", Panne::Corps_Court},
        {"empty", Panne::Vide},
        {"consent", Panne::Consentement},
    };
    for (const auto& [n, p] : noms) {
        if (nom == QByteArrayView(n))
            return p;
    }
    return std::nullopt;
}

struct Standin::Etat {
    httplib::Server serveur;
    std::thread fil;
    int port = 0;
    QElapsedTimer horloge;

    mutable std::mutex verrou;
    std::condition_variable reveil;
    bool arret = false;
    // Key is keyword and start. A script stored with start -1 answers every page of that keyword
    // that has no exact entry.
    std::map<std::pair<QString, int>, Script> scripts; // start -1: every page
    Script defaut;
    std::map<QByteArray, std::function<Reponse_Script(const Vue_Requete&)>> routes;
    Reglage_Proxy reglage_proxy;
    std::function<std::optional<Reponse_Script>(const Vue_Requete&)> avant;
    // Every request received, in order of arrival, including rejected proxy requests.
    std::vector<Vue_Requete> requetes;
    Panne panne_partout = Panne::Aucune;

    // A wait that the destructor cuts short.
    void attend(int ms) {
        // Zero or negative delays return at once without taking the lock.
        if (ms <= 0)
            return;
        std::unique_lock l(verrou);
        // The predicate makes the wait end early once the destructor sets arret, and return at
        // once if it is already set.
        reveil.wait_for(l, std::chrono::milliseconds(ms), [this] { return arret; });
    }

    Vue_Requete vue(const httplib::Request& req) {
        Vue_Requete v;
        v.methode = Octets(req.method);
        v.cible = Octets(req.target);
        QByteArray chemin = Octets(req.path);
        const qsizetype q = v.cible.indexOf('?');
        v.requete = q < 0 ? QByteArray() : v.cible.mid(q + 1);
        if (chemin.startsWith("http://") || chemin.startsWith("https://")) {
            v.par_proxy = true;
            const qsizetype d = chemin.indexOf("://") + 3;
            const qsizetype f = chemin.indexOf('/', d);
            v.hote = chemin.mid(d, f < 0 ? -1 : f - d);
            chemin = f < 0 ? QByteArray("/") : chemin.mid(f);
        }
        v.chemin = chemin;
        for (const auto& [n, val] : req.headers) {
            // These names are skipped so that the recorded headers hold only what the client sent.
            if (n == "REMOTE_ADDR" || n == "REMOTE_PORT" || n == "LOCAL_ADDR" || n == "LOCAL_PORT")
                continue;
            v.entetes.emplace_back(Octets(n), Octets(val));
        }
        if (!v.par_proxy)
            v.hote = v.entete("Host");
        v.corps = Octets(req.body);
        for (const auto& [n, f] : req.files)
            v.parties.push_back(
                {Octets(f.name), Octets(f.filename), Octets(f.content_type), Octets(f.content)});
        for (const auto& [n, val] : req.params)
            v.parametres.emplace_back(Octets(n), QString::fromUtf8(Octets(val)));
        v.mot_clef = v.parametre("q");
        bool ok = false;
        // A missing or non-numeric start becomes 0 and num becomes 10, the same values a first
        // result page implies.
        const int start = v.parametre("start").toInt(&ok);
        v.start = ok ? start : 0;
        const int num = v.parametre("num").toInt(&ok);
        v.num = ok ? num : 10;
        v.recu_ms = horloge.elapsed();
        return v;
    }

    bool arrete() {
        std::lock_guard l(verrou);
        return arret;
    }

    void envoie(httplib::Response& res, const Reponse_Script& r) {
        res.status = r.statut;
        for (const auto& [n, v] : r.entetes)
            res.set_header(n.toStdString(), v.toStdString());
        QByteArray corps = r.corps;
        // Vide and Consentement act on the body before compression, so a gzip flag still
        // compresses the replacement.
        if (r.panne == Panne::Vide)
            corps.clear();
        else if (r.panne == Panne::Consentement)
            corps = Page_Consentement();
        const std::string type = r.type_contenu.toStdString();
        if (r.panne == Panne::Sans_Fin) {
            auto debut = std::make_shared<std::string>(corps.toStdString());
            auto remplissage = std::make_shared<std::string>();
            for (int i = 0; remplissage->size() < 65536; ++i)
                *remplissage += "<p class=\"pub\">encore " + std::to_string(i) + "</p>\n";
            res.set_chunked_content_provider(
                type, [this, debut, remplissage](size_t offset, httplib::DataSink& sink) {
                    if (arrete())
                        return false;
                    if (offset == 0 && !debut->empty())
                        return sink.write(debut->data(), debut->size());
                    return sink.write(remplissage->data(), remplissage->size());
                });
            return;
        }
        // Gzip_Tronque compresses even when gzip is off, then keeps only the first half of the
        // compressed bytes. The client gets a gzip stream that ends early.
        if (r.gzip || r.panne == Panne::Gzip_Tronque) {
            corps = Gzip(corps);
            res.set_header("Content-Encoding", "gzip");
        }
        if (r.panne == Panne::Gzip_Tronque)
            corps.truncate(corps.size() / 2);
        // An empty body is sent directly, since the provider path below needs data to write.
        if (corps.isEmpty()) {
            res.set_content(std::string(), type);
            return;
        }
        // Sent through a provider of known length so the server never re-encodes it.
        auto donnees = std::make_shared<std::string>(corps.toStdString());
        const int pause = r.pause_corps_ms;
        const Panne panne = r.panne;
        res.set_content_provider(
            donnees->size(), type,
            [this, donnees, pause, panne](size_t offset, size_t length, httplib::DataSink& sink) {
                if (panne == Panne::Octet_Par_Seconde) {
                    if (offset > 0)
                        attend(1000);
                    return !arrete() && sink.write(donnees->data() + offset, 1);
                }
                if (panne == Panne::Corps_Court) {
                    // Half of what Content-Length announced, then the connection closes.
                    sink.write(donnees->data(), donnees->size() / 2);
                    return false;
                }
                size_t fin = offset + length;
                // With a pause, the first call sends up to half the body and then waits. For
                // example, with 1000 bytes and pause 500, bytes 0 to 499 go out, then 500 ms pass,
                // then the next call sends the rest.
                if (pause > 0 && offset < donnees->size() / 2) {
                    fin = std::max<size_t>(donnees->size() / 2, offset + 1);
                    sink.write(donnees->data() + offset, fin - offset);
                    attend(pause);
                    return true;
                }
                sink.write(donnees->data() + offset, fin - offset);
                return true;
            });
    }

    Reponse_Script depuis_script(const Script& s, const Vue_Requete& v) {
        Reponse_Script r;
        r.statut = s.statut;
        r.delai_ms = s.delai_ms;
        r.pause_corps_ms = s.pause_corps_ms;
        r.gzip = s.gzip;
        // Only the fault field is overridden by panne_partout; status, delays and gzip still come
        // from the script.
        r.panne = s.panne;
        {
            std::lock_guard g(verrou);
            if (panne_partout != Panne::Aucune)
                r.panne = panne_partout;
        }
        // Redirects and error statuses get a short fixed body and never the result page. The
        // scripted delay still applies in traite.
        if (s.statut >= 300 && s.statut < 400) {
            r.entetes.emplace_back("Location", s.redirection.isEmpty()
                                                   ? QByteArray("http://www.google.fr/sorry/")
                                                   : s.redirection);
            r.corps = "<html><body>Moved</body></html>";
            return r;
        }
        if (s.statut != 200) {
            r.corps = "<html><body>Error " + QByteArray::number(s.statut) + "</body></html>";
            return r;
        }
        r.corps = Page(s, v.mot_clef, v.start, v.num);
        r.type_contenu = "text/html";
        // With Declaration::Entete, the charset travels only in Content-Type, not in the page.
        if (s.declaration == Declaration::Entete)
            r.type_contenu += "; charset=" + s.charset;
        return r;
    }

    void traite(const httplib::Request& req, httplib::Response& res) {
        Vue_Requete v = vue(req);
        Reglage_Proxy p;
        {
            std::lock_guard g(verrou);
            // The request is logged before any proxy check, so tests can also see requests that
            // were refused with 502 or 407.
            requetes.push_back(v);
            p = reglage_proxy;
        }
        if (v.par_proxy) {
            // Without an active proxy setting, a proxy-form request is refused as a bad gateway.
            if (!p.actif) {
                envoie(res, Simple(502, "<html>Bad gateway</html>"));
                return;
            }
            if (!p.utilisateur.isEmpty()) {
                // Expected value is "Basic " followed by base64 of "user:password". Any other
                // header value, or a missing one, gets 407 with a Basic challenge.
                const QByteArray attendu =
                    "Basic " + (p.utilisateur + ':' + p.mot_de_passe).toBase64();
                if (v.entete("Proxy-Authorization") != attendu) {
                    Reponse_Script r = Simple(407, "<html>Proxy authentication required</html>");
                    r.entetes.emplace_back("Proxy-Authenticate", "Basic realm=\"standin\"");
                    envoie(res, r);
                    return;
                }
            }
            attend(p.delai_ms);
        }

        Reponse_Script r;
        std::function<Reponse_Script(const Vue_Requete&)> f;
        std::optional<Script> s;
        std::function<std::optional<Reponse_Script>(const Vue_Requete&)> a;
        {
            std::lock_guard g(verrou);
            // The hook is copied under the lock and called after releasing it. The mutex is not
            // recursive, so a hook that calls back into Standin, such as requetes(), would
            // otherwise deadlock.
            a = avant;
        }
        // A hook answer takes precedence over routes and scripts and gets its own delay.
        if (std::optional<Reponse_Script> ra = a ? a(v) : std::nullopt) {
            attend(ra->delai_ms);
            envoie(res, *ra);
            return;
        }
        {
            std::lock_guard g(verrou);
            // An exact-path route takes precedence over search scripts. A route handler is
            // likewise called outside the lock.
            if (auto it = routes.find(v.chemin); it != routes.end())
                f = it->second;
            else if (v.est_recherche()) {
                auto it2 = scripts.find({v.mot_clef, v.start});
                if (it2 == scripts.end())
                    it2 = scripts.find({v.mot_clef, -1});
                // Same lookup order as script_pour: exact start, then start -1, then the default
                // script. Any search path therefore gets a script.
                s = it2 == scripts.end() ? defaut : it2->second;
            }
        }
        if (f)
            r = f(v);
        else if (s)
            r = depuis_script(*s, v);
        else if (v.chemin == "/")
            r.corps = "<html><head><title>Stand-in</title></head><body>Home</body></html>";
        else
            r = Simple(404, "<html>Not found</html>");
        attend(r.delai_ms);
        envoie(res, r);
    }
};

Standin::Standin(int port) : e_(std::make_unique<Etat>()) {
    e_->horloge.start();
    // The default script reports a count of 0 instead of the length of its address list.
    e_->defaut.nombre = 0;
    auto gestion = [this](const httplib::Request& req, httplib::Response& res) {
        e_->traite(req, res);
    };
    // The same handler serves every path for these five methods, so all dispatching happens in
    // traite.
    e_->serveur.Get(".*", gestion);
    e_->serveur.Post(".*", gestion);
    e_->serveur.Put(".*", gestion);
    e_->serveur.Delete(".*", gestion);
    e_->serveur.Options(".*", gestion);
    e_->serveur.set_keep_alive_timeout(1);
    // A requested port that cannot be bound becomes -1, and binding to any port can fail to a
    // non-positive value; both end in the throw below.
    if (port > 0)
        e_->port = e_->serveur.bind_to_port("127.0.0.1", port) ? port : -1;
    else
        e_->port = e_->serveur.bind_to_any_port("127.0.0.1");
    if (e_->port <= 0)
        throw std::runtime_error("stand-in: cannot listen on 127.0.0.1");
    e_->fil = std::thread([this] { e_->serveur.listen_after_bind(); });
    // Polls every millisecond for about five seconds until the listening thread reports it is
    // running.
    for (int i = 0; !e_->serveur.is_running(); ++i) {
        if (i == 5000) {
            // The thread is stopped and joined before throwing, because destroying a joinable
            // std::thread member would call std::terminate.
            e_->serveur.stop();
            e_->fil.join();
            throw std::runtime_error("stand-in: the server did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

Standin::~Standin() {
    {
        std::lock_guard g(e_->verrou);
        // arret is set under the lock before notifying, so no waiter can miss the wake-up between
        // its check and its wait.
        e_->arret = true;
    }
    e_->reveil.notify_all();
    // Stopping the server ends listen_after_bind; the join then waits for the thread to finish.
    e_->serveur.stop();
    if (e_->fil.joinable())
        e_->fil.join();
}

int Standin::port() const {
    return e_->port;
}
QByteArray Standin::hote_port() const {
    return "127.0.0.1:" + QByteArray::number(e_->port);
}
QByteArray Standin::base() const {
    return "http://" + hote_port();
}

void Standin::script(const QString& mot, Script s) {
    // Without a start, the script answers every page of that keyword.
    script(mot, -1, std::move(s));
}

void Standin::script(const QString& mot, int start, Script s) {
    std::lock_guard g(e_->verrou);
    e_->scripts[{mot, start}] = std::move(s);
}

void Standin::script_par_defaut(Script s) {
    std::lock_guard g(e_->verrou);
    e_->defaut = std::move(s);
}

void Standin::route(const QByteArray& chemin, Reponse_Script r) {
    // The fixed response is copied into the handler and returned unchanged for every request on
    // that path.
    route(chemin, [r](const Vue_Requete&) { return r; });
}

void Standin::route(const QByteArray& chemin, std::function<Reponse_Script(const Vue_Requete&)> f) {
    std::lock_guard g(e_->verrou);
    e_->routes[chemin] = std::move(f);
}

void Standin::avant(std::function<std::optional<Reponse_Script>(const Vue_Requete&)> f) {
    std::lock_guard g(e_->verrou);
    e_->avant = std::move(f);
}

Script Standin::script_pour(const QString& mot, int start) const {
    std::lock_guard g(e_->verrou);
    auto it = e_->scripts.find({mot, start});
    if (it == e_->scripts.end())
        it = e_->scripts.find({mot, -1});
    // Returns a copy. A keyword with neither an exact nor a start -1 entry gets the default
    // script.
    return it == e_->scripts.end() ? e_->defaut : it->second;
}

void Standin::panne_partout(Panne p) {
    std::lock_guard g(e_->verrou);
    e_->panne_partout = p;
}

void Standin::proxy(Reglage_Proxy r) {
    std::lock_guard g(e_->verrou);
    e_->reglage_proxy = std::move(r);
}

std::vector<Vue_Requete> Standin::requetes() const {
    std::lock_guard g(e_->verrou);
    return e_->requetes;
}

std::vector<Vue_Requete> Standin::recherches() const {
    std::vector<Vue_Requete> r;
    // Filters a copy of the log, so the lock is not held while filtering.
    for (auto& v : requetes()) {
        if (v.est_recherche())
            r.push_back(std::move(v));
    }
    return r;
}

void Standin::vide_requetes() {
    std::lock_guard g(e_->verrou);
    e_->requetes.clear();
}

void Standin::ecrit_hosts(const QString& dossier) const {
    TableauAnsiString t;
    // The folder is concatenated as is, so it must end with a separator.
    t.Fichier = dossier + QStringLiteral("hosts.csv");
    QList<QByteArray> hotes;
    // Language numbers 0 to 22 can share a Google host, so each distinct host is written once. The
    // Bing host is added last.
    for (int i = 0; i <= 22; ++i) {
        if (!hotes.contains(Hote_Google(i)))
            hotes.append(Hote_Google(i));
    }
    hotes.append("www.bing.com");
    for (const QByteArray& h : hotes) {
        Ligne l;
        l[0] = h;
        l[1] = hote_port();
        t.Ajoute(l);
    }
    t.Sauve();
}

int Standin::Port_Ferme() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t n = sizeof a;
    int port = 0;
    // Binding to port 0 lets the system pick a free port, which is read back and then released.
    // Nothing listens on it afterwards unless another socket takes it. A failed bind or lookup
    // returns 0.
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

} // namespace vantrel::test
