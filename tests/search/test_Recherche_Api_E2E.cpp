// Search runs through the results APIs end to end, over real HTTP on 127.0.0.1, against the
// stand-in serving the same scenarios as result pages and as both providers' JSON.
#include "Garde_Horloge.h"
#include "Garde_Hotes.h"
#include "Standin.h"
#include "Standin_Api.h"
#include "app/C_Config_avance.h"
#include "platform/Pompe.h"
#include "programme/Dossier_Ouvert.h"
#include "search/Montage_Recherche.h"
#include "search/c_Concurrence.h"
#include "search/c_Lance_recherche.h"
#include "store/Recherche.h"
#include "store/TableauAnsiString.h"
#include "store/Texte.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace vantrel;
using namespace vantrel::test;

namespace {

const QDate Aujourdhui(2026, 3, 14);
// The key saved in each folder's settings and accepted by Standin_Api. The last test searches
// files, statuses and requests for it.
const QByteArray Cle = "cle-secrete-4217";
// The two sites written to URL.csv. Only seo belongs to B; every other keyword belongs to A.
const QByteArray A = "blog.site.test";
const QByteArray B = "www.autre.test";

// Records every call the run makes on its display, so tests can check the gauge, the status lines,
// the messages and the end states.
struct Vue_Test : Affichage_Recherche {
    QStringList statuts;
    QStringList messages;
    std::vector<Fin> fins;
    std::vector<std::pair<int, int>> jauge;
    QByteArrayList progression;
    void Progression(int faits, int a_chercher, const QByteArray& mot) override {
        jauge.emplace_back(faits, a_chercher);
        progression << mot;
    }
    // Returns the key itself as text, except for search errors, which gets a %1 pattern. That is
    // why Texte_Fin is expected to start with the number of failures.
    QString Texte(const char* cle) override {
        if (QByteArray(cle) == "search errors")
            return QStringLiteral("%1 failed");
        return QString::fromLatin1(cle);
    }
    void Statut(const QString& t) override { statuts << t; }
    void Fin_Recherche(Fin f) override { fins.push_back(f); }
    // Kept as title: text, so a refused key shows as one combined line.
    void Message(const QString& titre, const QString& texte) override {
        messages << titre + QStringLiteral(": ") + texte;
    }
};

// A program folder with its tables and a run controller over them.
struct Dossier_Run {
    // The temporary folder lives as long as this object, and d ends with a slash so file names can
    // be appended.
    QTemporaryDir tmp;
    QString d;
    std::shared_ptr<Montage_Recherche> m;
    Vue_Test vue;
    // Members are destroyed in reverse order, so the run controller goes before vue and m, which
    // it was built over.
    std::unique_ptr<c_Lance_recherche> run;

    // Empty when the file is missing.
    QByteArray fichier(const char* nom) const {
        QFile f(d + QLatin1String(nom));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Today's rows of real keywords: (keyword, code).
    std::vector<std::pair<QByteArray, int>> lignes() const {
        // Reads the saved history again and keeps only today's rows. Bracketed keywords are left
        // out, and each code comes from the position column.
        std::vector<std::pair<QByteArray, int>> r;
        Recherche h;
        h.Charge_Historique(d + QStringLiteral("positions.csv"));
        for (int i = 0; i < h.Nombre(); ++i)
            if (h.Cellule(i, H_Date) == "14/03/2026" && !h.Cellule(i, H_MotClef).startsWith("["))
                r.emplace_back(h.Lit(i, H_MotClef), Vers_Entier(h.Cellule(i, H_Position)));
        return r;
    }
    // Competitor rows as both sources must give them: day, rank, address, keyword.
    std::vector<std::array<QByteArray, 4>> concurrents() const {
        // Loads the competitor table from the folder, four cells per row, so two runs can be
        // compared field by field.
        c_Concurrence c;
        c.Charge(d);
        std::vector<std::array<QByteArray, 4>> r;
        for (int i = 0; i < c.Table_Conc.Nombre(); ++i)
            r.push_back({c.Table_Conc.Lit(i, Conc_Jour), c.Table_Conc.Lit(i, Conc_Rang),
                         c.Table_Conc.Lit(i, Conc_Adresse), c.Table_Conc.Lit(i, Conc_MotClef)});
        return r;
    }
};

// ASSERT_TRUE in a void helper returns only from the helper.
void ecrit(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

class Api : public ::testing::Test {
protected:
    // The sites, keywords (site A then B) and yesterday's positions that decide the depth.
    void monde(const std::vector<std::pair<QByteArray, QByteArray>>& mots,
               const std::vector<std::pair<QByteArray, int>>& hier = {},
               const std::vector<std::pair<QByteArray, int>>& aujourdhui = {}) {
        // Only stored here. prepare writes them into each new folder, so every folder of one test
        // gets the same world.
        mots_ = mots;
        hier_ = hier;
        aujourdhui_ = aujourdhui;
    }

    // source: "pages", or a provider's name.
    std::unique_ptr<Dossier_Run> prepare(const QByteArray& source, int en_vol = 4,
                                         QByteArray cle = Cle) {
        auto r = std::make_unique<Dossier_Run>();
        r->d = r->tmp.path() + QLatin1Char('/');
        // Both sites go into URL.csv, and each keyword row carries its site.
        ecrit(r->d + QStringLiteral("URL.csv"), A + "\t1\r\n" + B + "\t0\r\n");
        QByteArray mc;
        for (const auto& [mot, site] : mots_)
            mc += mot + "\t" + site + "\t3\r\n";
        ecrit(r->d + QStringLiteral("MotClef.csv"), mc);
        QByteArray h;
        // Yesterday's rows put seo under site B and every other keyword under A, and these
        // positions set the depth searched. The empty trailing cells fill the rest of each row.
        for (const auto& [mot, pos] : hier_)
            h += "13/03/2026\t" + QByteArray::number(pos) + "\t" + mot + "\t" +
                 (mot == "seo" ? B : A) + "\t\t\t\t\t\t\r\n";
        // Today's rows mark keywords already found, which neither source searches again.
        for (const auto& [mot, pos] : aujourdhui_)
            h += "14/03/2026\t" + QByteArray::number(pos) + "\t" + mot + "\t" + A +
                 "\t\t\t\t\t\t\r\n";
        ecrit(r->d + QStringLiteral("positions.csv"), h);
        // Both servers add their entries to the folder's hosts table, so requests to Google and to
        // the providers reach them on 127.0.0.1.
        standin.ecrit_hosts(r->d);
        api.ecrit_hosts(r->d);
        // The settings are loaded, overwritten and saved, so Montage_Seul reads the chosen source,
        // number in flight and key from disk.
        Reglages_Source s;
        s.Charge(r->d);
        s.Api = source != "pages";
        if (s.Api)
            s.Fournisseur = source;
        s.En_Vol = en_vol;
        s.Cle = cle;
        EXPECT_TRUE(s.Sauve());
        r->m = Montage_Seul(r->d);
        C_Config_avance& c = r->m->Config;
        // Config is changed after Montage_Seul and before the run controller is built from the
        // assembly.
        c.Max_Recherche = 300;
        c.Tempo = 0;
        c.Modelent = false;
        r->run = std::make_unique<c_Lance_recherche>(r->m->Liens(r->vue));
        // Seconds of Retry-After and of the pace last a millisecond here.
        r->run->Unite_Ms = 1;
        return r;
    }
    // Starts the run with the given item, then pumps until En_Marche turns false. Each pump goes
    // through the fixture's Garde_Pompe, so sur_pompe can act during the run.
    void lance(Dossier_Run& r, int item = 51) {
        ASSERT_TRUE(r.run->Clic_Recherche(item));
        while (r.run->En_Marche())
            Pompe::Pause(1);
    }

    // The host table each folder's set-up loads comes back for the next test.
    const Garde_Hotes hotes{std::vector<Remplacement_Hote>{}};
    const Garde_Horloge horloge{Aujourdhui};
    Standin standin;
    // Standin_Api is built over standin, so standin must be declared before it for the right order
    // of construction.
    Standin_Api api{standin, Cle};
    std::function<void()> sur_pompe;
    // Each pump processes pending Qt events first, then calls the test's hook when one is set.
    const Garde_Pompe pompe{[this] {
        QCoreApplication::processEvents();
        if (sur_pompe)
            sur_pompe();
    }};

private:
    std::vector<std::pair<QByteArray, QByteArray>> mots_;
    std::vector<std::pair<QByteArray, int>> hier_;
    std::vector<std::pair<QByteArray, int>> aujourdhui_;
};

using L = std::pair<QByteArray, int>;

// Every rule after the fetch on one world: quick page, deep pages, absent, no-match page,
// empty keyword, a failing page, Google's own entries skipped, an accented keyword, no count,
// a keyword found today, and the second site.
void scenarios(Standin& s) {
    // Each keyword gets a page script: a result count plus pairs of position and address.
    s.script(QStringLiteral("rapide"),
             Script::Classement(300, {{3, "http://blog.site.test/r.htm"}}));
    s.script(QStringLiteral("profond"),
             Script::Classement(300, {{150, "http://blog.site.test/profond.htm"}}));
    s.script(QStringLiteral("absent"), Script::Classement(300, {}));
    // aucun answers with the French no-match page.
    Script aucun;
    aucun.aucun = Aucun::Francais;
    s.script(QStringLiteral("aucun"), aucun);
    Script erreur;
    // erreur answers HTTP 500, the run's one failing keyword.
    erreur.statut = 500;
    s.script(QStringLiteral("erreur"), erreur);
    // The site is expected at 4, not 5, because the Google maps entry at 2 is not counted.
    s.script(QStringLiteral("cartes"),
             Script::Classement(50, {{2, "http://maps.google.fr/maps?q=x"},
                                     {5, "http://blog.site.test/cartes.htm"}}));
    // The address is in UTF-8 here, while the keyword in Mots is in Windows-1252. The count takes
    // the Environ form.
    Script accent = Script::Classement(20, {{8, "http://blog.site.test/r\xC3\xA9"
                                                "f.htm"}});
    accent.forme = Forme_Nombre::Environ;
    s.script(QStringLiteral("référence & co"), accent);
    Script sans = Script::Classement(40, {{4, "http://blog.site.test/sans.htm"}});
    sans.forme = Forme_Nombre::Aucune;
    s.script(QStringLiteral("sans compte"), sans);
    // court lists only 7 results, and the site is not among them.
    s.script(QStringLiteral("court"), Script::Classement(7, {}));
    // seo finds site B at 12.
    s.script(QStringLiteral("seo"), Script::Classement(300, {{12, "http://www.autre.test/"}}));
}

// One keyword per script, in the order rows are expected, plus the empty keyword and deja, which
// only today's history holds.
const std::vector<std::pair<QByteArray, QByteArray>> Mots = {
    {"rapide", A},
    {"profond", A},
    {"absent", A},
    {"aucun", A},
    {"", A},
    {"erreur", A},
    {"cartes", A},
    {"r\xE9"
     "f\xE9rence & co",
     A},
    {"sans compte", A},
    {"court", A},
    {"deja", A},
    {"seo", B},
};

TEST_F(Api, EveryProviderWritesTheRowsOfThePageRoute) {
    scenarios(standin);
    // "deja" was found today: searched by neither source.
    monde(Mots, {{"rapide", 7}, {"profond", 45}, {"absent", 45}, {"seo", 12}}, {{"deja", 5}});

    auto pages = prepare("pages");
    lance(*pages);
    // absent and court, neither listing the site, both get 1300. The no-match page gives 1010, the
    // empty keyword 2000 and the HTTP 500 page 9000. profond, at 45 yesterday, is found at 150,
    // and deja keeps today's 5.
    const std::vector<L> attendues = {{"rapide", 3},
                                      {"profond", 150},
                                      {"absent", 1300},
                                      {"aucun", 1010},
                                      {"", 2000},
                                      {"erreur", 9000},
                                      {"cartes", 4},
                                      {"r\xE9"
                                       "f\xE9rence & co",
                                       8},
                                      {"sans compte", 4},
                                      {"court", 1300},
                                      {"deja", 5},
                                      {"seo", 12}};
    ASSERT_EQ(pages->lignes().size(), attendues.size());
    const QByteArray historique = pages->fichier("positions.csv");

    // Each provider run uses a fresh folder with the same world and must write the same history as
    // the page route.
    for (const char* fournisseur : {"serpapi", "serper"}) {
        SCOPED_TRACE(fournisseur);
        standin.vide_requetes();
        auto r = prepare(fournisseur);
        lance(*r);
        EXPECT_EQ(r->lignes(), pages->lignes());
        // Byte for byte: Google's address of the last page asked, the count, the address.
        EXPECT_EQ(r->fichier("positions.csv"), historique);
        EXPECT_EQ(r->concurrents(), pages->concurrents());
        // No result page was asked of Google.
        const std::vector<Vue_Requete> google = standin.recherches();
        // Any search Standin logged during a provider run must be a POST, so no results page was
        // fetched with GET.
        EXPECT_TRUE(std::all_of(google.begin(), google.end(),
                                [](const Vue_Requete& v) { return v.methode == "POST"; }));
        EXPECT_EQ(r->vue.fins.back(), Affichage_Recherche::Fin::Tous_Finis);
        // The one failure fills the view's %1 pattern with 1, and the reason in brackets names the
        // HTTP status.
        EXPECT_TRUE(r->run->Texte_Fin.startsWith(QStringLiteral("1 failed (")));
        EXPECT_TRUE(r->run->Texte_Fin.contains(QStringLiteral("HTTP 500")));
    }
    // The one failure is the error page, with the address of the page it stands for.
    Recherche h;
    h.Charge_Historique(pages->d + QStringLiteral("positions.csv"));
    // Even the failed row keeps the Google address of the page it stands for.
    const int e = h.Cherche(H_MotClef, "erreur");
    EXPECT_EQ(h.Lit(e, H_Requete), "http://www.google.fr/search?hl=fr&as_qdr=all&q=erreur&btnG="
                                   "Rechercher&meta=&num=10");
    const int s = h.Cherche(H_MotClef, "sans compte");
    EXPECT_EQ(h.Lit(s, H_Nb_Resultats), "");
}

TEST_F(Api, EachProviderIsAskedThePagesOfTheRunInOrder) {
    scenarios(standin);
    monde({{"rapide", A}, {"profond", A}, {"aucun", A}}, {{"rapide", 7}, {"profond", 45}});
    // One in flight, so the provider's log follows keyword order.
    auto r = prepare("serpapi", 1);
    lance(*r, 0);
    std::vector<QByteArray> cibles;
    for (const Vue_Requete& v : api.requetes())
        cibles.push_back(v.cible);
    const QByteArray debut = "/search.json?engine=google&q=";
    const QByteArray fin = "&api_key=" + Cle;
    // rapide, at 7 yesterday, asks one page of 10. profond, at 45, asks pages of 100 at 0 and at
    // 100 until the site turns up at 150. aucun has no history and asks one page of 10.
    EXPECT_EQ(cibles,
              (std::vector<QByteArray>{
                  debut + "rapide&google_domain=www.google.fr&hl=fr&gl=fr&num=10&start=0" + fin,
                  debut + "profond&google_domain=www.google.fr&hl=fr&gl=fr&num=100&start=0" + fin,
                  debut + "profond&google_domain=www.google.fr&hl=fr&gl=fr&num=100&start=100" + fin,
                  debut + "aucun&google_domain=www.google.fr&hl=fr&gl=fr&num=10&start=0" + fin,
              }));
    for (const Vue_Requete& v : api.requetes())
        EXPECT_EQ(v.hote, standin.hote_port()); // sent to the stand-in by hosts.csv

    standin.vide_requetes();
    auto s = prepare("serper", 1);
    lance(*s, 0);
    std::vector<std::pair<QByteArray, QByteArray>> corps;
    for (const Vue_Requete& v : api.requetes()) {
        corps.emplace_back(v.cible, v.corps);
        EXPECT_EQ(v.entete("X-API-KEY"), Cle);
        EXPECT_TRUE(v.entete("Content-Type").startsWith("application/json"));
    }
    // Serper numbers its pages from 1 and takes gl and hl from the French host.
    EXPECT_EQ(corps, (std::vector<std::pair<QByteArray, QByteArray>>{
                         {"/search", R"({"q":"rapide","gl":"fr","hl":"fr","num":10,"page":1})"},
                         {"/search", R"({"q":"profond","gl":"fr","hl":"fr","num":100,"page":1})"},
                         {"/search", R"({"q":"profond","gl":"fr","hl":"fr","num":100,"page":2})"},
                         {"/search", R"({"q":"aucun","gl":"fr","hl":"fr","num":10,"page":1})"},
                     }));
}

TEST_F(Api, ProviderPagesOfTenMakeUpADeepPageOfAHundred) {
    scenarios(standin);
    // The provider now returns at most 10 entries per request, so one page of 100 takes ten
    // requests.
    api.taille_page(10);
    monde({{"profond", A}, {"court", A}}, {{"profond", 45}});
    auto pages = prepare("pages");
    lance(*pages, 0);
    standin.vide_requetes();
    auto r = prepare("serper", 1);
    lance(*r, 0);
    // The history must match the page route byte for byte even though each provider page was
    // split.
    EXPECT_EQ(r->fichier("positions.csv"), pages->fichier("positions.csv"));
    EXPECT_EQ(r->concurrents(), pages->concurrents());
    std::vector<std::pair<int, int>> demandes; // num, page
    for (const Vue_Requete& v : api.requetes()) {
        const auto o = QJsonDocument::fromJson(v.corps).object();
        demandes.emplace_back(o.value("num").toInt(), o.value("page").toInt());
    }
    std::vector<std::pair<int, int>> attendues = {{100, 1}};
    for (int p = 2; p <= 10; ++p)
        attendues.emplace_back(10, p); // results 11 to 100
    attendues.emplace_back(100, 2);
    for (int p = 12; p <= 20; ++p)
        attendues.emplace_back(10, p); // results 101 to 200: the whole page, as its competitors
    // "court" lists 7 results: each page ends with its first answer, which the count says is
    // the last.
    for (const auto& [num, page] : {std::pair{10, 1}, {100, 1}, {100, 2}, {100, 3}})
        attendues.emplace_back(num, page);
    EXPECT_EQ(demandes, attendues);
    // The rank of the site is counted over the provider's pages.
    EXPECT_EQ(r->lignes(), (std::vector<L>{{"profond", 150}, {"court", 1300}}));
}

TEST_F(Api, EightInFlightWriteTheFilesOfOne) {
    scenarios(standin);
    // The first keywords answer last, so that keywords finish out of their order.
    for (int i = 0; i < 20; ++i) {
        Script s = Script::Classement(
            300, {{1 + (i * 7) % 150, "http://blog.site.test/" + QByteArray::number(i)}});
        // The first six keywords wait 120, 100, 80, 60, 40 and 20 ms, and the rest answer at once.
        s.delai_ms = i < 6 ? 120 - 20 * i : 0;
        standin.script(QStringLiteral("mot %1").arg(i), s);
    }
    std::vector<std::pair<QByteArray, QByteArray>> mots;
    std::vector<std::pair<QByteArray, int>> hier;
    for (int i = 0; i < 20; ++i) {
        mots.emplace_back("mot " + QByteArray::number(i), A);
        // Odd keywords were at 45 yesterday and ask pages of 100, while even ones were at 3 and
        // ask one page of 10.
        hier.emplace_back("mot " + QByteArray::number(i), i % 2 ? 45 : 3);
    }
    mots.emplace_back("mot 3", A); // a second copy: finds the first one's row
    mots.emplace_back("", A);
    monde(mots, hier);
    auto un = prepare("serpapi", 1);
    lance(*un, 0);
    auto huit = prepare("serpapi", 8);
    lance(*huit, 0);
    // Eight in flight must leave the files identical to one in flight, so rows are written in
    // keyword order, not answer order.
    EXPECT_EQ(huit->fichier("positions.csv"), un->fichier("positions.csv"));
    EXPECT_EQ(huit->fichier("Concurrence.csv"), un->fichier("Concurrence.csv"));
    // The second mot 3 adds no row of its own, so the 20 keywords and the empty one make 21.
    EXPECT_EQ(huit->lignes().size(), 21u);
    // The gauge counts keywords done, up to all of them.
    EXPECT_EQ(huit->vue.jauge.front().first, 0);
    EXPECT_EQ(huit->vue.progression.size(), 21);
    EXPECT_LE(huit->vue.jauge.back().first, 20);
    EXPECT_EQ(huit->run->Bilan_Run.cherches, 21);
}

TEST_F(Api, StopWithEightInFlightRecordsOnlyTheFinishedKeywords) {
    // The first keyword and the last seven never answer in time; four answer at once.
    Script pendu = Script::Classement(100, {{1, "http://blog.site.test/"}});
    // A 20 s delay outlasts the run, so these requests are still under way when Stop comes.
    pendu.delai_ms = 20000;
    std::vector<std::pair<QByteArray, QByteArray>> mots;
    for (int i = 0; i < 12; ++i) {
        const QString m = QStringLiteral("k%1").arg(i);
        // Only k1 to k4 answer at once; the others hang.
        standin.script(
            m, i >= 1 && i <= 4 ? Script::Classement(100, {{i, "http://blog.site.test/"}}) : pendu);
        mots.emplace_back(m.toLatin1(), A);
    }
    monde(mots);
    auto r = prepare("serper", 8);
    // Twelve requests mean that the four quick keywords freed their places.
    sur_pompe = [&] {
        // Eight requests start together, and each quick keyword that finishes frees a place. A
        // twelfth request means the quick four are done, and Stop_Presse makes sure Stop is called
        // once.
        if (api.requetes().size() == 12 && !r->run->Stop_Presse)
            r->run->Stop();
    };
    lance(*r, 0);
    sur_pompe = nullptr;
    // Only finished keywords get history rows, each with ten competitor rows.
    EXPECT_EQ(r->lignes(), (std::vector<L>{{"k1", 1}, {"k2", 2}, {"k3", 3}, {"k4", 4}}));
    EXPECT_EQ(r->run->Texte_Fin, QStringLiteral("search not completed"));
    EXPECT_EQ(r->concurrents().size(), 4u * 10u);
}

TEST_F(Api, RefusedKeyEndsTheRunWithOneMessageAndNoRow) {
    scenarios(standin);
    monde(Mots, {{"rapide", 7}});
    for (const char* fournisseur : {"serpapi", "serper"}) {
        SCOPED_TRACE(fournisseur);
        standin.vide_requetes();
        // The provider's log keeps the requests of the one before: only this run's count.
        const size_t avant = api.requetes().size();
        // Standin_Api does not accept this key.
        auto r = prepare(fournisseur, 8, "mauvaise-cle");
        lance(*r);
        EXPECT_TRUE(r->lignes().empty());
        EXPECT_EQ(r->vue.messages,
                  QStringList{QStringLiteral("! Erreur: API key refused by %1").arg(fournisseur)});
        EXPECT_EQ(r->run->Texte_Fin, QStringLiteral("API key refused by %1").arg(fournisseur));
        EXPECT_EQ(r->vue.fins, std::vector{Affichage_Recherche::Fin::Bloque});
        // The requests already under way, never one per keyword of every site.
        EXPECT_LE(api.requetes().size() - avant, 8u);
        EXPECT_GE(api.requetes().size() - avant, 1u);
        // A refused key ends the run without being counted as a keyword error.
        EXPECT_EQ(r->run->Bilan_Run.erreurs, 0);
    }
    // 403 is a refusal too, and a missing key ends the run before any request.
    api.panne(Panne_Api::Interdit);
    auto r = prepare("serper", 2);
    lance(*r);
    EXPECT_EQ(r->run->Texte_Fin, QStringLiteral("API key refused by serper"));
    // Faults are turned off again before the missing-key case.
    api.panne(Panne_Api::Aucune, 0);
    standin.vide_requetes();
    auto sans = prepare("serpapi", 2, "");
    lance(*sans);
    EXPECT_EQ(sans->run->Texte_Fin, QStringLiteral("No API key set for serpapi"));
    // (A request of the refused run before may still reach the log: none of this one's.)
    for (const Vue_Requete& v : api.requetes())
        EXPECT_NE(v.chemin, "/search.json");
    EXPECT_TRUE(sans->lignes().empty());
}

TEST_F(Api, TooManyRequestsWaitsAndTriesAgainThreeTimes) {
    scenarios(standin);
    monde({{"rapide", A}}, {{"rapide", 7}});
    // Seconds last a millisecond here: Retry-After 30 waits 30 ms, 500 the bound of 60.
    struct Cas {
        int pannes;
        QByteArray retry_after;
        int code;
        size_t requetes;
        qint64 ecart_min, ecart_max;
    };
    // After two or three refusals the retry succeeds and gives 3. Four refusals use up the three
    // retries, and the keyword fails with 9000. A Retry-After of 500 waits only the bound of 60.
    for (const Cas& c : {Cas{2, "30", 3, 3, 28, 1000}, Cas{3, "30", 3, 4, 28, 1000},
                         Cas{4, "30", 9000, 4, 28, 1000}, Cas{1, "500", 3, 2, 58, 400}}) {
        SCOPED_TRACE(c.pannes);
        standin.vide_requetes();
        api.panne(Panne_Api::Trop_De_Requetes, c.pannes, c.retry_after);
        auto r = prepare("serpapi", 4);
        lance(*r, 0);
        EXPECT_EQ(r->lignes(), (std::vector<L>{{"rapide", c.code}}));
        const auto q = api.requetes();
        ASSERT_EQ(q.size(), c.requetes);
        for (size_t i = 1; i < q.size(); ++i) {
            // Each retry repeats exactly the same request.
            EXPECT_EQ(q[i].cible, q.front().cible);
            EXPECT_GE(q[i].recu_ms - q[i - 1].recu_ms, c.ecart_min);
            EXPECT_LT(q[i].recu_ms - q[i - 1].recu_ms, c.ecart_max);
        }
        if (c.code == 9000) {
            EXPECT_TRUE(r->run->Texte_Fin.contains(QStringLiteral("serpapi: HTTP 429")));
        }
    }
}

TEST_F(Api, UnreadableAnswersFailTheKeywordWithTheReason) {
    scenarios(standin);
    monde({{"rapide", A}, {"seo", B}}, {{"rapide", 7}, {"seo", 12}});
    const struct {
        Panne_Api panne;
        const char* raison;
    } cas[] = {{Panne_Api::Pas_Json, "serpapi: the answer is not JSON"},
               {Panne_Api::Sans_Tableau, "serpapi: the answer has no \"organic_results\" array"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.raison);
        // Only the first answer is spoiled, so rapide fails with 9000 while seo, asked next, still
        // gets 12.
        api.panne(c.panne, 1);
        auto r = prepare("serpapi", 1);
        lance(*r);
        EXPECT_EQ(r->lignes(), (std::vector<L>{{"rapide", 9000}, {"seo", 12}}));
        // The reason, prefixed by the provider's name, must show in at least one status line.
        EXPECT_TRUE(std::any_of(
            r->vue.statuts.begin(), r->vue.statuts.end(),
            [&](const QString& s) { return s.contains(QString::fromLatin1(c.raison)); }))
            << r->vue.statuts.join(" | ").toStdString();
    }
}

TEST_F(Api, TheKeyAppearsOnlyInTheRequestsToTheProvider) {
    scenarios(standin);
    monde(Mots, {{"rapide", 7}});
    // One unreadable answer, so the run also goes through its failure path.
    api.panne(Panne_Api::Pas_Json, 1);
    auto r = prepare("serpapi", 4);
    lance(*r);
    // Searches every file the run left in the folder, subfolders included, for the key both in
    // clear and percent-encoded.
    QDirIterator it(r->d, QDir::Files, QDirIterator::Subdirectories);
    int fichiers = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray o = f.readAll();
        EXPECT_FALSE(o.contains(Cle)) << f.fileName().toStdString();
        EXPECT_FALSE(o.contains(QByteArray(Cle).toPercentEncoding())) << f.fileName().toStdString();
        ++fichiers;
    }
    // The check must have read real files, not an empty folder.
    EXPECT_GE(fichiers, 4);
    // The stored key opens to the key (protected, not in clear).
    Reglages_Source s;
    s.Charge(r->d);
    // Charge opens the stored key again, so the files searched above held it only in protected
    // form.
    EXPECT_EQ(s.Cle, Cle);
    for (const QString& t : r->vue.statuts + r->vue.messages)
        EXPECT_FALSE(t.contains(QString::fromLatin1(Cle))) << t.toStdString();
    EXPECT_FALSE(r->run->Texte_Fin.contains(QString::fromLatin1(Cle)));
    // Requests to any path other than the provider's, such as Google pages, must not carry the
    // key.
    for (const Vue_Requete& v : standin.requetes()) {
        if (v.chemin != "/search.json") {
            EXPECT_FALSE(v.cible.contains(Cle)) << v.cible.toStdString();
        }
    }
}

} // namespace
