#include "Standin_Analytics.h"

#include "platform/Protection.h"
#include "store/TableauAnsiString.h"
#include "store/Texte.h"

#include <QDir>
#include <QUrl>
#include <mutex>

namespace vantrel::test {

// State shared between the test's thread and the route handlers; the handlers and setters touch it
// only under verrou.
struct Standin_Analytics::Etat {
    std::mutex verrou;
    QByteArray email, mot_de_passe, jeton;
    QByteArray corps_connexion;
    struct Jour {
        std::vector<Ligne_Analytics> lignes;
        std::optional<int> total;
    };
    // Keyed by profile and Julian day, the same key the data route computes. An entry found here
    // wins over the generator even when its list is empty.
    std::map<std::pair<QByteArray, qint64>, Jour> jours;
    Generateur generateur;
    // Any status other than 200 replaces that kind of answer with a plain-text error.
    int statut_total = 200;
    int statut_pages = 200;
};

namespace {

// Text of an element; an attribute value (single quotes) also escapes the quote.
QByteArray Echappe(const QString& t, bool attribut = false) {
    // '&' is replaced first so the entities added afterwards are not escaped twice; "a&<b" becomes
    // "a&amp;&lt;b". '>' and '"' stay as they are, which XML allows in text and in single-quoted
    // attributes.
    QString s = t;
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    if (attribut)
        s.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return s.toUtf8();
}

// Writes the feed's opening up to its aggregates, with the day at both ends of the range and total
// used both as the result count and as the ga:visits aggregate; callers append entries and the
// closing tag.
QByteArray Tete(const QByteArray& profil, QDate jour, int total, int debut, int par_page) {
    const QByteArray d = jour.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    return "<?xml version='1.0' encoding='UTF-8'?><feed xmlns='http://www.w3.org/2005/Atom' "
           "xmlns:dxp='http://schemas.google.com/analytics/2009' "
           "xmlns:openSearch='http://a9.com/-/opensearchrss/1.0/'>"
           "<id>http://www.google.com/analytics/feeds/data?ids=ga:" +
           profil + "&amp;start-date=" + d + "&amp;end-date=" + d + "</id><updated>" + d +
           "T00:00:00.000-08:00</updated><title type='text'>Google Analytics Data for Profile " +
           profil + "</title><openSearch:totalResults>" + QByteArray::number(total) +
           "</openSearch:totalResults><openSearch:startIndex>" + QByteArray::number(debut) +
           "</openSearch:startIndex><openSearch:itemsPerPage>" + QByteArray::number(par_page) +
           "</openSearch:itemsPerPage><dxp:startDate>" + d + "</dxp:startDate><dxp:endDate>" + d +
           "</dxp:endDate><dxp:aggregates><dxp:metric confidenceInterval='0.0' "
           "name='ga:visits' type='integer' value='" +
           QByteArray::number(total) + "'/></dxp:aggregates>";
}

// Day total when none is stored: the sum of the rows' visits, 0 for no rows.
int Somme(const std::vector<Ligne_Analytics>& l) {
    int s = 0;
    for (const auto& x : l)
        s += x.visites;
    return s;
}

} // namespace

// The answer to a dimensions=ga:date request: a header with start index 1 and 100 per page, then
// one entry whose yyyyMMdd date dimension and visits metric carry the total.
QByteArray Standin_Analytics::Page_Total(const QByteArray& profil, QDate jour, int total) {
    return Tete(profil, jour, total, 1, 100) + "<entry><title type='text'>ga:date=" +
           jour.toString(QStringLiteral("yyyyMMdd")).toLatin1() +
           "</title><dxp:dimension name='ga:date' value='" +
           jour.toString(QStringLiteral("yyyyMMdd")).toLatin1() +
           "'/><dxp:metric confidenceInterval='0.0' name='ga:visits' type='integer' value='" +
           QByteArray::number(total) + "'/></entry></feed>";
}

QByteArray Standin_Analytics::Page_Entrees(const QByteArray& profil, QDate jour,
                                           const std::vector<Ligne_Analytics>& lignes, int debut,
                                           int nombre, int total) {
    // The header announces the day's total, not the page's, with debut as startIndex and nombre as
    // itemsPerPage.
    QByteArray p = Tete(profil, jour, total, debut, nombre);
    // Turns the 1-based debut into a 0-based index and stops after nombre rows or at the list's
    // end: 2500 rows, debut 1001 and nombre 1000 give indices 1000 to 1999. A debut of 0 or less
    // fails i >= 0 on the first pass, so that page has no entries.
    for (int i = debut - 1; i >= 0 && i < debut - 1 + nombre && i < static_cast<int>(lignes.size());
         ++i) {
        const Ligne_Analytics& l = lignes[static_cast<size_t>(i)];
        // The id carries the row's index, so two rows with the same keyword and path still get
        // distinct ids.
        p += "<entry><id>http://www.google.com/analytics/feeds/data?ids=ga:" + profil +
             "&amp;ga:keyword=" + QByteArray::number(i) +
             "</id><title type='text'>ga:keyword=" + Echappe(l.mot) +
             " | ga:pagePath=" + Echappe(l.chemin) +
             "</title><link rel='alternate' type='text/html' "
             "href='http://www.google.com/analytics'/><dxp:dimension name='ga:keyword' value='" +
             Echappe(l.mot, true) + "'/><dxp:dimension name='ga:pagePath' value='" +
             Echappe(l.chemin, true) +
             "'/><dxp:metric confidenceInterval='0.0' name='ga:visits' type='integer' value='" +
             QByteArray::number(l.visites) + "'/></entry>";
    }
    return p + "</feed>";
}

Standin_Analytics::Standin_Analytics(Standin& s, QByteArray email, QByteArray mot_de_passe,
                                     QByteArray jeton)
    : s_(s), e_(std::make_shared<Etat>()) {
    e_->email = std::move(email);
    e_->mot_de_passe = std::move(mot_de_passe);
    e_->jeton = std::move(jeton);
    // The default sign-in body ends with an Auth line holding the token that the data route later
    // expects in its Authorization header.
    e_->corps_connexion = "SID=DQAAAHkAAAB-sid\nLSID=DQAAAHsAAAB-lsid\nAuth=" + e_->jeton + "\n";
    // The handlers hold only a weak pointer; once this object and its state are gone, lock()
    // yields null and they answer 405 or 404.
    std::weak_ptr<Etat> faible = e_;
    s_.route("/accounts/ClientLogin", [faible](const Vue_Requete& v) {
        const auto e = faible.lock();
        if (!e || v.methode != "POST")
            return Reponse_Script(405, "Error=BadRequest\n", "text/plain");
        QByteArray email, mdp;
        // A part sent twice keeps its last value; a missing one stays empty and matches only an
        // empty configured value.
        for (const auto& p : v.parties) {
            if (p.nom == "Email")
                email = p.contenu;
            else if (p.nom == "Passwd")
                mdp = p.contenu;
        }
        // Compared under the lock because compte may change the account from the test's thread
        // while a request is handled.
        std::lock_guard g(e->verrou);
        if (email != e->email || mdp != e->mot_de_passe)
            return Reponse_Script(403, "Error=BadAuthentication\n", "text/plain");
        return Reponse_Script(200, e->corps_connexion, "text/plain");
    });
    s_.route("/analytics/feeds/data", [faible](const Vue_Requete& v) {
        const auto e = faible.lock();
        if (!e)
            return Reponse_Script(404, "");
        std::lock_guard g(e->verrou);
        // Only "GoogleLogin auth=" followed by the constructor's token passes; corps_connexion
        // changes the sign-in body but not this check. The token is checked before statut_total
        // and statut_pages, so a bad token still gets 401.
        if (v.entete("Authorization") != "GoogleLogin auth=" + e->jeton)
            return Reponse_Script(401, "<HTML><TITLE>Token invalid</TITLE></HTML>");
        // "ga:12345" becomes profile "12345", the key used by jour and the generator; a value
        // without the prefix is used as is.
        QByteArray profil = v.parametre("ids").toUtf8();
        if (profil.startsWith("ga:"))
            profil = profil.mid(3);
        const QDate jour =
            QDate::fromString(v.parametre("start-date"), QStringLiteral("yyyy-MM-dd"));
        std::vector<Ligne_Analytics> lignes;
        std::optional<int> total;
        // A stored day supplies its own total when given; generated rows always announce the sum
        // of their visits.
        if (auto it = e->jours.find({profil, jour.toJulianDay()}); it != e->jours.end()) {
            lignes = it->second.lignes;
            total = it->second.total;
        } else if (e->generateur) {
            lignes = e->generateur(profil, jour);
        }
        // Rows of 12 and 5 visits with no stored total give t = 17; a stored total of 50 is
        // announced even though the entries add up to 17.
        const int t = total ? *total : Somme(lignes);
        const QByteArray type = "application/atom+xml; charset=UTF-8";
        // The total request is recognised by this parameter alone; every other data request is
        // served as an entry page.
        if (v.parametre("dimensions") == QLatin1String("ga:date")) {
            if (e->statut_total != 200)
                return Reponse_Script(e->statut_total, "Error", "text/plain");
            return Reponse_Script(200, Page_Total(profil, jour, t), type);
        }
        if (e->statut_pages != 200)
            return Reponse_Script(e->statut_pages, "Error", "text/plain");
        bool ok = false;
        int debut = v.parametre("start-index").toInt(&ok);
        // A missing or non-numeric start-index defaults to 1, and max-results to 1000.
        if (!ok)
            debut = 1;
        int nombre = v.parametre("max-results").toInt(&ok);
        if (!ok)
            nombre = 1000;
        return Reponse_Script(200, Page_Entrees(profil, jour, lignes, debut, nombre, t), type);
    });
}

void Standin_Analytics::compte(const QByteArray& email, const QByteArray& mot_de_passe) {
    std::lock_guard g(e_->verrou);
    e_->email = email;
    e_->mot_de_passe = mot_de_passe;
}

void Standin_Analytics::corps_connexion(const QByteArray& corps) {
    std::lock_guard g(e_->verrou);
    e_->corps_connexion = corps;
}

// Replaces whatever was stored for the same profile and day.
void Standin_Analytics::jour(const QByteArray& profil, QDate jour,
                             std::vector<Ligne_Analytics> lignes, std::optional<int> total) {
    std::lock_guard g(e_->verrou);
    e_->jours[{profil, jour.toJulianDay()}] = {std::move(lignes), total};
}

// The data route calls the generator with verrou held, so a generator that calls this object's
// setters would block on that same mutex.
void Standin_Analytics::generateur(Generateur gen) {
    std::lock_guard g(e_->verrou);
    e_->generateur = std::move(gen);
}

void Standin_Analytics::statut_total(int statut) {
    std::lock_guard g(e_->verrou);
    e_->statut_total = statut;
}

void Standin_Analytics::statut_pages(int statut) {
    std::lock_guard g(e_->verrou);
    e_->statut_pages = statut;
}

Remplacement_Hote Standin_Analytics::remplacement() const {
    return *Hotes::Lit("www.google.com", s_.base());
}

// The table is loaded before the row is appended, so rows already in the file are kept.
void Standin_Analytics::ecrit_hosts(const QString& dossier) const {
    TableauAnsiString t;
    t.Charge(dossier + QStringLiteral("hosts.csv"));
    t.Ajoute(Ligne{"www.google.com", s_.base()});
    t.Sauve();
}

std::vector<Vue_Requete> Standin_Analytics::connexions() const {
    std::vector<Vue_Requete> out;
    for (auto& v : s_.requetes())
        if (v.chemin == "/accounts/ClientLogin")
            out.push_back(std::move(v));
    return out;
}

std::vector<Vue_Requete> Standin_Analytics::donnees() const {
    std::vector<Vue_Requete> out;
    for (auto& v : s_.requetes())
        if (v.chemin == "/analytics/feeds/data")
            out.push_back(std::move(v));
    return out;
}

void Standin_Analytics::Prepare_Demo(const QString& dossier, const Monde& monde) {
    // Absolute, with a trailing slash, since the file names below are appended to it directly.
    const QString d = QDir(dossier).absolutePath() + QLatin1Char('/');
    TableauAnsiString url;
    url.Charge(d + QStringLiteral("URL.csv"));
    // Each non-empty URL row i gets profile number 20090001 + i in column 2; the generator below
    // numbers monde.sites the same way, index i giving 20090001 + i.
    for (int i = 0; i < url.Nombre(); ++i)
        if (!url.Cellule(i, 0).isEmpty())
            url.Ecrit(QByteArray::number(20090001 + i), i, 2);
    url.Sauve();

    TableauAnsiString conf;
    conf.Charge(d + QStringLiteral("Conf3.csv"));
    // Rows 9, 10, 13 and 14 of Conf3.csv get a name in column 0 and a value in column 1; the
    // password passes through Protege before it is written.
    const std::pair<int, std::pair<const char*, QByteArray>> reglages[] = {
        {9, {"email", e_->email}},
        {10, {"pwd", Protege(e_->mot_de_passe)}},
        {13, {"auto ana", "1"}},
        {14, {"active ana", "1"}}};
    for (const auto& [rang, cv] : reglages) {
        conf.Ecrit(cv.first, rang, 0);
        conf.Ecrit(cv.second, rang, 1);
    }
    conf.Sauve();

    // Each keyword brings visits to its ranked page, some to the home page, every day.
    std::map<QByteArray, std::vector<const Monde::Mot*>> par_profil;
    // The map holds pointers into monde.mots, so monde must outlive the generator that captures
    // it.
    for (size_t i = 0; i < monde.sites.size(); ++i)
        for (const Monde::Mot& m : monde.mots)
            if (m.site == monde.sites[i].motif)
                par_profil[QByteArray::number(20090001 + static_cast<int>(i))].push_back(&m);
    generateur([par_profil](const QByteArray& profil, QDate jour) {
        std::vector<Ligne_Analytics> l;
        const auto it = par_profil.find(profil);
        if (it == par_profil.end())
            return l;
        int k = 0;
        for (const Monde::Mot* m : it->second) {
            const QUrl u(QString::fromLatin1(Monde::Adresse_Site(m->site, m->mot)));
            // Visits depend only on the day and the keyword's position k: for Julian day 2455000
            // and k = 1, (17185000 + 13) % 40 + 1 gives 14, so the home-page row gets 14 / 4 = 3.
            // Values run from 1 to 40.
            const int v = static_cast<int>((jour.toJulianDay() * 7 + k * 13) % 40) + 1;
            // Only keywords ranked 1 to 30 get a row on their ranked page, while every keyword,
            // even an unranked one, gets the home-page row and advances k.
            if (m->rang > 0 && m->rang <= 30)
                l.push_back({m->mot, u.path(), v});
            l.push_back({m->mot + QStringLiteral(" avis"), QStringLiteral("/"), v / 4});
            ++k;
        }
        return l;
    });
    ecrit_hosts(d);
}

} // namespace vantrel::test
