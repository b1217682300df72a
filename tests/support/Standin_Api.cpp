#include "Standin_Api.h"

#include "store/TableauAnsiString.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <mutex>

namespace vantrel::test {
namespace {

enum class Format { Serpapi, Serper };

// Text that does not parse to a URL with a host is used whole as the host.
QString hote_de(const QByteArray& adresse) {
    const QUrl u(QString::fromUtf8(adresse));
    return u.host().isEmpty() ? QString::fromUtf8(adresse) : u.host();
}

// The entries [start, start + num) of the script's list, each as both formats write it.
QJsonArray entrees(const Script& s, const QString& mot, int start, int num) {
    QJsonArray a;
    // A script's par_page overrides the requested count, as on the HTML pages: 25 entries, start
    // 20 and num 10 give positions 21 to 25. A negative start counts as 0, and a start past the
    // end gives an empty array.
    const int par_page = s.par_page > 0 ? s.par_page : num;
    const int premier = std::max(0, start);
    const int dernier =
        std::min<int>(static_cast<int>(s.adresses.size()), premier + std::max(0, par_page));
    for (int i = premier; i < dernier; ++i) {
        const QByteArray& adresse = s.adresses[static_cast<size_t>(i)];
        const QString hote = hote_de(adresse);
        QJsonObject e;
        e.insert(QStringLiteral("position"), i + 1);
        e.insert(QStringLiteral("title"), QStringLiteral("Page de %1 sur %2").arg(hote, mot));
        e.insert(QStringLiteral("link"), QString::fromUtf8(adresse));
        e.insert(QStringLiteral("snippet"),
                 QStringLiteral("Extrait n°%1 : tout sur %2 chez %3…").arg(i + 1).arg(mot, hote));
        a.append(e);
    }
    return a;
}

qint64 nombre(const Script& s) {
    // A negative nombre announces the list's size.
    return s.nombre >= 0 ? s.nombre : static_cast<qint64>(s.adresses.size());
}

QByteArray json(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

Reponse_Script erreur_json(int statut, const QString& texte) {
    return {statut, json({{QStringLiteral("error"), texte}}), "application/json"};
}

} // namespace

struct Standin_Api::Etat {
    mutable std::mutex verrou;
    QByteArray cle;
    Panne_Api panne = Panne_Api::Aucune;
    // Requests still to receive the fault: a positive count goes down to 0, 0 means no fault, and
    // a negative count is never decremented, so the fault stays on.
    int fois = 0;
    QByteArray retry_after = "1";
    int delai_ms = 0;
    // Caps the entries per answer; 0 means no cap.
    int taille_page = 0;
};

Standin_Api::Standin_Api(Standin& s, QByteArray cle) : s_(s), e_(std::make_shared<Etat>()) {
    e_->cle = std::move(cle);
    Standin* standin = &s;
    std::weak_ptr<Etat> faible = e_;
    s.avant([standin, faible](const Vue_Requete& v) -> std::optional<Reponse_Script> {
        Format format;
        if (v.chemin == "/search.json")
            format = Format::Serpapi;
        else if (v.chemin == "/search" && v.methode == "POST")
            format = Format::Serper;
        else
            return std::nullopt;
        const auto e = faible.lock();
        if (!e)
            return std::nullopt;

        QString mot;
        int start = 0;
        int num = 10;
        QByteArray cle;
        if (format == Format::Serpapi) {
            mot = v.mot_clef;
            start = v.start;
            num = v.num;
            cle = v.parametre("api_key").toUtf8();
        } else {
            const QJsonObject corps = QJsonDocument::fromJson(v.corps).object();
            mot = corps.value(QStringLiteral("q")).toString();
            num = corps.value(QStringLiteral("num")).toInt(10);
            // Serper pages are 1-based: page 3 with num 10 gives start 20, and a missing page
            // gives 0.
            start = (corps.value(QStringLiteral("page")).toInt(1) - 1) * num;
            cle = v.entete("X-API-KEY");
        }

        Panne_Api panne;
        QByteArray retry_after, attendue;
        int taille_page = 0;
        int delai = 0;
        {
            std::lock_guard g(e->verrou);
            // The fault is consumed here, before the key is checked, so a request with a wrong key
            // still uses one of the counted faults.
            panne = e->fois != 0 ? e->panne : Panne_Api::Aucune;
            if (e->fois > 0)
                --e->fois;
            retry_after = e->retry_after;
            attendue = e->cle;
            taille_page = e->taille_page;
            delai = e->delai_ms;
        }
        Reponse_Script r;
        // An empty key is refused even when none is configured, while an empty configured key
        // accepts any non-empty one.
        if (cle.isEmpty() || (!attendue.isEmpty() && cle != attendue) ||
            panne == Panne_Api::Refus) {
            r = erreur_json(401, QStringLiteral("Invalid API key"));
        } else if (panne == Panne_Api::Interdit) {
            r = erreur_json(403, QStringLiteral("Forbidden"));
        } else if (panne == Panne_Api::Trop_De_Requetes) {
            r = erreur_json(429, QStringLiteral("Too many requests"));
            r.entetes.emplace_back("Retry-After", retry_after);
        } else if (panne == Panne_Api::Pas_Json) {
            r = Reponse_Script(200, "<html><body>Service busy</body></html>");
        } else if (panne == Panne_Api::Sans_Tableau) {
            r = {200,
                 json({{QStringLiteral("search_metadata"),
                        QJsonObject{{QStringLiteral("status"), QStringLiteral("Success")}}}}),
                 "application/json"};
        } else {
            const Script s = standin->script_pour(mot, start);
            // taille_page 5 with num 10 sends 5 entries, yet a script's par_page still wins inside
            // entrees.
            const int n = taille_page > 0 ? std::min(num, taille_page) : num;
            if (s.statut != 200)
                r = erreur_json(s.statut, QStringLiteral("Upstream error"));
            else
                r = {200,
                     format == Format::Serpapi ? Json_Serpapi(s, mot, start, n)
                                               : Json_Serper(s, mot, start, n),
                     "application/json; charset=utf-8"};
            // A script's delay applies to its error answers as well.
            r.delai_ms = s.delai_ms;
        }
        // The global delay is added to every answer the hook gives, faults and key errors
        // included.
        r.delai_ms += delai;
        return r;
    });
}

void Standin_Api::cle(QByteArray c) {
    std::lock_guard g(e_->verrou);
    e_->cle = std::move(c);
}

void Standin_Api::panne(Panne_Api p, int fois, QByteArray retry_after) {
    std::lock_guard g(e_->verrou);
    e_->panne = p;
    e_->fois = fois;
    e_->retry_after = std::move(retry_after);
}

void Standin_Api::delai(int ms) {
    std::lock_guard g(e_->verrou);
    e_->delai_ms = ms;
}

void Standin_Api::taille_page(int n) {
    std::lock_guard g(e_->verrou);
    e_->taille_page = n;
}

std::vector<Vue_Requete> Standin_Api::requetes() const {
    std::vector<Vue_Requete> r;
    for (auto& v : s_.requetes())
        if (v.chemin == "/search.json" || (v.chemin == "/search" && v.methode == "POST"))
            r.push_back(std::move(v));
    return r;
}

void Standin_Api::ecrit_hosts(const QString& dossier) const {
    TableauAnsiString t;
    t.Charge(dossier + QStringLiteral("hosts.csv"));
    // Both hosts go to the same base; the path and method alone tell the formats apart.
    for (const char* h : {"serpapi.com", "google.serper.dev"}) {
        Ligne l;
        l[0] = h;
        l[1] = s_.base();
        t.Ajoute(l);
    }
    t.Sauve();
}

QByteArray Standin_Api::Json_Serpapi(const Script& s, const QString& mot, int start, int num) {
    QJsonObject o;
    o.insert(QStringLiteral("search_metadata"),
             QJsonObject{{QStringLiteral("status"), QStringLiteral("Success")}});
    o.insert(QStringLiteral("search_parameters"),
             QJsonObject{{QStringLiteral("engine"), QStringLiteral("google")},
                         {QStringLiteral("q"), mot}});
    // Google's no-match page: the array is there and empty, and no count is announced.
    if (s.aucun != Aucun::Non) {
        o.insert(QStringLiteral("organic_results"), QJsonArray());
        return json(o);
    }
    if (s.forme != Forme_Nombre::Aucune)
        o.insert(QStringLiteral("search_information"),
                 QJsonObject{{QStringLiteral("total_results"), nombre(s)}});
    o.insert(QStringLiteral("organic_results"), entrees(s, mot, start, num));
    return json(o);
}

QByteArray Standin_Api::Json_Serper(const Script& s, const QString& mot, int start, int num) {
    QJsonObject o;
    o.insert(QStringLiteral("searchParameters"),
             QJsonObject{{QStringLiteral("q"), mot},
                         {QStringLiteral("type"), QStringLiteral("search")}});
    if (s.aucun != Aucun::Non) {
        o.insert(QStringLiteral("organic"), QJsonArray());
        return json(o);
    }
    if (s.forme != Forme_Nombre::Aucune)
        o.insert(QStringLiteral("searchInformation"),
                 QJsonObject{{QStringLiteral("totalResults"), QString::number(nombre(s))}});
    o.insert(QStringLiteral("organic"), entrees(s, mot, start, num));
    return json(o);
}

} // namespace vantrel::test
