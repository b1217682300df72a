// Search runs end to end over real HTTP on 127.0.0.1 against the stand-in.
#include "Garde_Horloge.h"
#include "Garde_Hotes.h"
#include "Standin.h"
#include "app/C_Config_avance.h"
#include "platform/Pompe.h"
#include "programme/Dossier_Ouvert.h"
#include "search/C_Charge_Valeurs_http.h"
#include "search/C_proxy.h"
#include "search/Montage_Recherche.h"
#include "search/c_Concurrence.h"
#include "search/c_Lance_recherche.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Recherche.h"
#include "store/Texte.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Fixed day the fixture's clock guard holds for every test; lignes_du_jour filters history rows on
// this day's text, and historique_du writes rows for other days under a temporary guard.
const QDate Aujourdhui(2026, 3, 14);

// Records what a run shows and presses Stop when told to.
struct Vue_Test : Affichage_Recherche {
    // Slot index passed to each Statistiques call, in call order.
    std::vector<int> stats;
    QStringList statuts;
    QStringList messages;
    std::vector<Fin> fins;
    std::vector<bool> en_cours;
    // (keywords done, keywords of the run) at each keyword searched.
    std::vector<std::pair<int, int>> jauge;
    // Counts Debut_Site calls; the all-sites item produces 51 of them even though only two slots
    // are configured.
    int debuts = 0;
    int fins_site = 0;
    // Optional hook run from Progression, which tests use to press Stop or edit keywords in the
    // middle of a run.
    std::function<void(int, const QByteArray&)> sur_progression;

    void En_Cours(bool e) override { en_cours.push_back(e); }
    void Debut_Site(int) override { ++debuts; }
    void Progression(int faits, int a_chercher, const QByteArray& mot) override {
        jauge.emplace_back(faits, a_chercher);
        if (sur_progression)
            sur_progression(faits, mot);
    }
    // Returns format templates for the four summary and error keys; any other key comes back as
    // its own text, which is why tests expect statuses such as "nothing to search" or "try again"
    // literally.
    QString Texte(const char* cle) override {
        const QByteArray c(cle);
        if (c == "search summary")
            return QStringLiteral("%1 sites, %2 searched, %3 found");
        if (c == "search summary errors")
            return QStringLiteral("%1 sites, %2 searched, %3 found, %4 failed");
        if (c == "search errors")
            return QStringLiteral("%1 failed");
        if (c == "save failed")
            return QStringLiteral("not saved: %1");
        return QString::fromLatin1(cle);
    }
    void Fin_Site_Affichage() override { ++fins_site; }
    void Statistiques(int site) override { stats.push_back(site); }
    void Statut(const QString& t) override { statuts << t; }
    void Fin_Recherche(Fin f) override { fins.push_back(f); }
    void Message(const QString& titre, const QString& texte) override {
        messages << titre + QStringLiteral(": ") + texte;
    }
};

// A page in the markup the browser engine serialises, the site first.
QByteArray Page_Ie9() {
    // The only result links to the configured blog site, so a browser-route search for it reads
    // position 1.
    return "<div id=\"ires\"><h3 class=\"r\"><a class=\"l\" onmousedown=\"x\" "
           "href=\"http://blog.site.test/\">T</a></h3><div class=\"s\">x<cite>c</cite>";
}

// One request as the tests compare them: keyword, results per page, start.
struct Page_Demandee {
    QString mot;
    int num;
    int start;
    // The defaulted comparison lets whole request sequences go through EXPECT_EQ; the stream
    // operator below makes gtest failures readable.
    bool operator==(const Page_Demandee&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Page_Demandee& p) {
    return o << p.mot.toStdString() << " num=" << p.num << " start=" << p.start;
}

// A program folder with its tables, the stand-in, and a run controller over them.
class Run : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash matters, because every file path in these tests is built by appending
        // a bare file name.
        dossier = tmp.path() + QLatin1Char('/');
        // The host file is written before charge(), so the loaded set-up sees it.
        standin.ecrit_hosts(dossier);
        // Started before any run, because lance and the pump hook both read elapsed milliseconds
        // from it.
        horloge.start();
        charge();
        // Defaults for every test: a depth limit of 300, no pacing between keywords and Modelent
        // off; tests change them before lance or charge.
        config().Max_Recherche = 300;
        config().Tempo = 0;
        config().Modelent = false;
    }

    // Loads the tables from the folder, as a program start does; the settings of the test
    // carry over.
    void charge() {
        // Fresh tables are read from disk; on the first call m is null, so the new config keeps
        // the values it loaded.
        auto neuf = Montage_Seul(dossier);
        if (m) {
            C_Config_avance& c = neuf->Config;
            c.Max_Recherche = config().Max_Recherche;
            c.Tempo = config().Tempo;
            c.Modelent = config().Modelent;
            c.UseIe = config().UseIe;
            c.UseProxy = config().UseProxy;
        }
        // The controller is dropped before the set-up it was built from is replaced, and the view
        // is cleared before the new controller links to it, so no run keeps links into the old
        // tables.
        run.reset();
        m = std::move(neuf);
        vue = Vue_Test{};
        run = std::make_unique<c_Lance_recherche>(m->Liens(vue));
    }
    C_Config_avance& config() { return m->Config; }
    C_URL& sites() { return m->Sites; }
    C_MotClef& mots() { return m->Mots; }
    Recherche& historique() { return m->Historique; }
    C_proxy& proxies() { return m->Proxies; }
    C_Charge_Valeurs_http& page() { return m->Page; }
    // Column 0 takes the site text and column 1 the language number; the save happens at once, so
    // a reload in charge() sees it.
    void site(int slot, const QByteArray& motif, int langue) {
        sites().Ecrit(motif, slot, 0);
        sites().Ecrit(Depuis_Entier(langue), slot, 1);
        sites().Sauve();
    }
    // Each keyword row is saved at once, so its order on disk is its order of addition.
    void mot(const QByteArray& m, const QByteArray& s) {
        mots().Ajoute(Ligne{m, s, "3"});
        mots().Sauve();
    }
    void historique_du(QDate jour, int position, const QByteArray& m, const QByteArray& s) {
        // The guard holds the given day only while this row is added, so the row carries that
        // day's date rather than the fixture's.
        const Garde_Horloge ce_jour(jour);
        historique().Ajoute_Position(position, m, s, "", "", "");
        historique().Sauve();
    }
    // The history rows of today for real keywords: (keyword, code).
    std::vector<std::pair<QByteArray, int>> lignes_du_jour() {
        std::vector<std::pair<QByteArray, int>> r;
        // Rows whose keyword begins with "[" are left out, so only keyword rows count; the date
        // and position are read with Cellule and the keyword with Lit.
        for (int i = 0; i < historique().Nombre(); ++i)
            if (historique().Cellule(i, H_Date) == "14/03/2026" &&
                !historique().Cellule(i, H_MotClef).startsWith("["))
                r.emplace_back(historique().Lit(i, H_MotClef),
                               Vers_Entier(historique().Cellule(i, H_Position)));
        return r;
    }
    // An empty competitor file, so that its permissions can be set.
    void concurrence_ecrite() {
        // Opening for writing creates the file with no content; the test then changes its
        // permissions.
        QFile f(dossier + QStringLiteral("Concurrence.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    std::vector<Page_Demandee> pages_demandees() const {
        std::vector<Page_Demandee> r;
        // Only the search requests the standin recorded, each reduced to keyword, page size and
        // start.
        for (const Vue_Requete& q : standin.recherches())
            r.push_back({q.mot_clef, q.num, q.start});
        return r;
    }
    void lance(int item) {
        // Resetting the reference time here keeps time spent before the run out of the longest
        // pump gap.
        dernier_pompage = horloge.nsecsElapsed() / 1000000;
        ecart_max = 0;
        // An ASSERT in a void helper returns only from the helper; the calling test goes on.
        ASSERT_TRUE(run->Clic_Recherche(item));
        // Pumps in 1 ms pauses until the controller reports the run is over; each pause passes
        // through the pump hook below.
        while (run->En_Marche())
            Pompe::Pause(1);
    }

    // The host table the folder's set-up loads comes back for the next test.
    const Garde_Hotes hotes{std::vector<Remplacement_Hote>{}};
    const Garde_Horloge calendrier{Aujourdhui};
    Standin standin;
    QTemporaryDir tmp;
    QString dossier;
    std::shared_ptr<Montage_Recherche> m;
    Vue_Test vue;
    std::unique_ptr<c_Lance_recherche> run;
    QElapsedTimer horloge;
    qint64 dernier_pompage = 0;
    qint64 ecart_max = 0;
    // Measures the longest gap between two pumps of a run.
    const Garde_Pompe pompe{[this] {
        const qint64 t = horloge.nsecsElapsed() / 1000000;
        ecart_max = std::max(ecart_max, t - dernier_pompage);
        dernier_pompage = t;
        // Processes queued events, so network replies and timers advance while a run is pumped.
        QCoreApplication::processEvents();
    }};
};

using P = Page_Demandee;
using L = std::pair<QByteArray, int>;

// Item 51 runs every site, and each keyword's history picks its first page: no history or a small
// previous position starts with a page of 10, a position past the first ten goes straight to pages
// of 100, and deep pages stop at Max_Recherche.
TEST_F(Run, DeuxSitesTousLesCodesPagesDansLOrdreEtDeuxiemeRunDuJour) {
    const QByteArray a = "blog.site.test";
    const QByteArray b = "www.autre.test";
    site(0, a, 1);
    site(1, b, 0);
    // The keyword is stored as single-byte accented text, while the script further down registers
    // it under the same text as a Unicode string.
    const QByteArray ref = "r\xE9"
                           "f\xE9rence & co";
    mot("rapide", a);
    mot("profond", a);
    mot("absent", a);
    mot("AUTRE", "WWW.AUTRE.TEST"); // the site text compares without regard to case
    mot("aucun", a);
    // An empty keyword gets no request, yet it still receives a row with code 2000.
    mot("", a);
    mot("erreur", a);
    // Already has a row today, so it is neither searched nor counted in the gauge.
    mot("deja", a);
    mot("lent", a);
    mot(ref, a);
    mot("seo", b);
    // Its site matches no configured slot, so it gets neither a request nor a row.
    mot("orphelin", "old.test");
    // Yesterday's positions pick the first page: 7 lies within the first ten results, 45 does not.
    historique_du(Aujourdhui.addDays(-1), 7, "rapide", a);
    historique_du(Aujourdhui.addDays(-1), 45, "profond", a);
    historique_du(Aujourdhui, 5, "deja", a);

    standin.script(QStringLiteral("rapide"),
                   Script::Classement(300, {{3, "http://blog.site.test/rapide.htm"}}));
    standin.script(QStringLiteral("profond"),
                   Script::Classement(300, {{150, "http://blog.site.test/profond.htm"}}));
    standin.script(QStringLiteral("absent"), Script::Classement(300, {}));
    Script aucun;
    // The script answers with its no-results page, so "aucun" gets only its page of 10 and code
    // 1010.
    aucun.aucun = Aucun::Francais;
    standin.script(QStringLiteral("aucun"), aucun);
    Script erreur;
    erreur.statut = 500;
    standin.script(QStringLiteral("erreur"), erreur);
    Script lent = Script::Classement(50, {{2, "http://blog.site.test/lent.htm"}});
    // The answer waits 600 ms and then pauses 300 ms inside the body, far longer than the 150 ms
    // pump gap allowed below.
    lent.delai_ms = 600;
    lent.pause_corps_ms = 300;
    standin.script(QStringLiteral("lent"), lent);
    Script accent = Script::Classement(20, {{8, "http://blog.site.test/r\xC3\xA9"
                                                "f.htm"}});
    // Forme_Nombre::Environ changes how the result count is written on the page, and the page is
    // sent in windows-1252; the count stored below is still 20.
    accent.forme = Forme_Nombre::Environ;
    accent.charset = "windows-1252";
    standin.script(QStringLiteral("référence & co"), accent);
    standin.script(QStringLiteral("seo"),
                   Script::Classement(300, {{12, "http://www.autre.test/"}}));
    standin.script(QStringLiteral("AUTRE"),
                   Script::Classement(300, {{1, "http://www.autre.test/x"}}));

    // Item 51 of the site box is the all-sites entry.
    ASSERT_EQ(sites().Elements_UrlBox().value(51), "Tous");
    lance(51);

    // Worked order: "rapide" (previous 7) stops after its page of 10 at rank 3; "profond"
    // (previous 45) skips that page and finds rank 150 on its second page of 100; "absent" reads
    // pages of 100 up to 300; "seo" at rank 12 needs one page of 100; site b's keywords come after
    // site a's.
    EXPECT_EQ(pages_demandees(), (std::vector<P>{{"rapide", 10, 0},
                                                 {"profond", 100, 0},
                                                 {"profond", 100, 100},
                                                 {"absent", 10, 0},
                                                 {"absent", 100, 0},
                                                 {"absent", 100, 100},
                                                 {"absent", 100, 200},
                                                 {"aucun", 10, 0},
                                                 {"erreur", 10, 0},
                                                 {"lent", 10, 0},
                                                 {"référence & co", 10, 0},
                                                 {"AUTRE", 10, 0},
                                                 {"seo", 10, 0},
                                                 {"seo", 100, 0}}));
    // Codes here: a found rank is stored as is, 9000 marks the failed request and 2000 the empty
    // keyword; unfound keywords read as 1000 plus the depth searched, so 1300 after pages up to
    // 300 and 1010 after the page of 10 alone.
    EXPECT_EQ(lignes_du_jour(), (std::vector<L>{{"deja", 5},
                                                {"rapide", 3},
                                                {"profond", 150},
                                                {"absent", 1300},
                                                {"aucun", 1010},
                                                {"", 2000},
                                                {"erreur", 9000},
                                                {"lent", 2},
                                                {ref, 8},
                                                {"AUTRE", 1},
                                                {"seo", 12}}));

    // The rows as written to disk, with their request, count and address found.
    Recherche disque;
    // Reloading the file checks what was written to disk, not just the table in memory.
    disque.Charge_Historique(dossier + QStringLiteral("positions.csv"));
    const int r = disque.Cherche(H_MotClef, "rapide", H_Date, "14/03/2026");
    ASSERT_NE(r, Aucune);
    // Row fields: date, rank, keyword, site, the request address of the page of 10, result count
    // and address found.
    EXPECT_EQ(disque.Rangee(r),
              (Ligne{"14/03/2026", "3", "rapide", a,
                     "http://www.google.fr/search?hl=fr&as_qdr=all&q=rapide&btnG=Rechercher&meta=&"
                     "num=10",
                     "300", "http://blog.site.test/rapide.htm"}));
    const int e = disque.Cherche(H_MotClef, "erreur", H_Date, "14/03/2026");
    EXPECT_EQ(disque.Lit(e, H_Nb_Resultats), ""); // no count of another keyword
    const int acc = disque.Cherche(H_MotClef, ref, H_Date, "14/03/2026");
    // The page gave the accent as UTF-8 bytes, but the stored address holds the single-byte form.
    EXPECT_EQ(disque.Lit(acc, H_Url_Trouvee), "http://blog.site.test/r\xE9"
                                              "f.htm");
    EXPECT_EQ(disque.Lit(acc, H_Nb_Resultats), "20");
    const int autre = disque.Cherche(H_MotClef, "AUTRE", H_Date, "14/03/2026");
    // The row carries the configured site text, not the case the keyword line used.
    EXPECT_EQ(disque.Lit(autre, H_Site), b);
    // Language 0 for site b makes its request start with a different host and hl=en.
    EXPECT_TRUE(disque.Lit(autre, H_Requete).startsWith("http://www.google.com/search?hl=en&"));

    // Competitor rows: every entry of each page that showed the site.
    c_Concurrence conc;
    conc.Charge(dossier);
    std::vector<std::pair<QByteArray, int>> pages; // keyword, rows
    // Rows are grouped by consecutive keyword, so the pairs show the keyword order and the size of
    // each page kept.
    for (int i = 0; i < conc.Table_Conc.Nombre(); ++i) {
        const QByteArray m = conc.Table_Conc.Lit(i, Conc_MotClef);
        if (pages.empty() || pages.back().first != m)
            pages.emplace_back(m, 0);
        ++pages.back().second;
    }
    // Only the page where the site appeared is kept: "profond" contributes its second page of 100,
    // "seo" its page of 100 but not its page of 10, and keywords never found add nothing.
    EXPECT_EQ(pages, (std::vector<std::pair<QByteArray, int>>{{"rapide", 10},
                                                              {"profond", 100},
                                                              {"lent", 10},
                                                              {ref, 10},
                                                              {"AUTRE", 10},
                                                              {"seo", 100}}));
    const int pr = conc.Table_Conc.Cherche(Conc_Adresse, "http://blog.site.test/profond.htm");
    EXPECT_EQ(conc.Table_Conc.Lit(pr, Conc_Rang), "150");
    // The day field holds day and month only.
    EXPECT_EQ(conc.Table_Conc.Lit(pr, Conc_Jour), "14/03");

    // Aggregates for the two configured sites only, not for empty slots or "Exemple".
    EXPECT_EQ(vue.stats, (std::vector<int>{0, 1}));
    // Debut_Site runs once for each slot of the all-sites item, 51 times, although only slots 0
    // and 1 are set.
    EXPECT_EQ(vue.debuts, 51);
    EXPECT_EQ(vue.fins.back(), Affichage_Recherche::Fin::Tous_Finis);
    // One "run in progress" for the whole run, not one per site.
    EXPECT_EQ(vue.en_cours, (std::vector<bool>{true, false}));
    // The gauge runs over the keywords not found yet today, all sites together.
    std::vector<std::pair<int, int>> jauge;
    // Ten keywords are searched: nine from site a that are not yet done today plus "seo"; "deja"
    // and "orphelin" are left out, and the count covers both sites.
    for (int i = 0; i < 10; ++i)
        jauge.emplace_back(i, 10);
    EXPECT_EQ(vue.jauge, jauge);
    // "erreur" failed on site A: from there on the run says so, never "positions found";
    // it ends with what it did.
    EXPECT_EQ(vue.statuts.at(0), QStringLiteral("1 failed"));
    EXPECT_EQ(vue.statuts.at(1), QStringLiteral("1 failed"));
    // The 6 found are rapide, profond, lent, the accented keyword, AUTRE and seo; absent, aucun
    // and the empty keyword make up the 3 not found.
    EXPECT_EQ(vue.statuts.back(), QStringLiteral("2 sites, 10 searched, 6 found, 1 failed"));
    EXPECT_EQ(run->Texte_Bilan, vue.statuts.back());
    EXPECT_EQ(run->Texte_Fin, QStringLiteral("1 failed"));
    EXPECT_EQ(run->Bilan_Run.cherches, 10);
    EXPECT_EQ(run->Bilan_Run.trouves, 6);
    EXPECT_EQ(run->Bilan_Run.erreurs, 1);
    EXPECT_EQ(run->Bilan_Run.non_trouves, 3);
    // In these tests Memo1 receives one "302" for each failed request.
    EXPECT_EQ(page().Memo1, (QByteArrayList{"302"}));

    // The direct route sends no User-Agent, Accept nor Accept-Encoding header.
    for (const Vue_Requete& q : standin.recherches()) {
        SCOPED_TRACE(q.cible.constData());
        EXPECT_FALSE(q.a_entete("User-Agent"));
        EXPECT_FALSE(q.a_entete("Accept"));
        EXPECT_FALSE(q.a_entete("Accept-Encoding"));
        EXPECT_FALSE(q.par_proxy);
    }
    // The slow answer never held the pump.
    RecordProperty("longest_pump_gap_ms", static_cast<int>(ecart_max));
    // Upper bound on the longest gap between pumps; a run that blocked on the slow answer would
    // exceed it.
    EXPECT_LT(ecart_max, 150);

    // Second run the same day, from the files: only the keyword left at 1010 is asked again,
    // and, its last position being 1010, with the deep pages.
    standin.vide_requetes();
    // charge() reloads everything from the saved files, as a restart would.
    charge();
    lance(51);
    EXPECT_EQ(pages_demandees(),
              (std::vector<P>{{"aucun", 100, 0}, {"aucun", 100, 100}, {"aucun", 100, 200}}));
    EXPECT_EQ(lignes_du_jour().back(), (L{"aucun", 1300}));
    EXPECT_EQ(lignes_du_jour().size(), 12u);

    // A larger maximum searches again the keywords recorded at 1300.
    standin.vide_requetes();
    // Set before charge(), which copies it into the reloaded config.
    config().Max_Recherche = 500;
    charge();
    lance(51);
    std::vector<P> attendu;
    // Both keywords at 1300 are asked again with pages of 100 from 0 to 400, reaching the new
    // maximum of 500, and then read 1500.
    for (const char* m : {"absent", "aucun"})
        for (int i = 0; i < 5; ++i)
            attendu.push_back({QString::fromLatin1(m), 100, 100 * i});
    EXPECT_EQ(pages_demandees(), attendu);
    const auto lignes = lignes_du_jour();
    EXPECT_EQ(std::vector<L>(lignes.end() - 2, lignes.end()),
              (std::vector<L>{{"absent", 1500}, {"aucun", 1500}}));
}

// With Modelent on, the first hundred results come as ten pages of 10, then pages of 100 continue
// up to Max_Recherche 200.
TEST_F(Run, ModeLentDixPagesDeDixPuisPagesDeCent) {
    site(0, "blog.site.test", 1);
    mot("lentement", "blog.site.test");
    historique_du(Aujourdhui.addDays(-1), 45, "lentement", "blog.site.test");
    config().Modelent = true;
    config().Max_Recherche = 200;
    standin.script(QStringLiteral("lentement"),
                   Script::Classement(300, {{150, "http://blog.site.test/p.htm"}}));
    lance(0);
    std::vector<P> attendu;
    for (int i = 0; i < 10; ++i)
        attendu.push_back({"lentement", 10, 10 * i});
    attendu.push_back({"lentement", 100, 0});
    attendu.push_back({"lentement", 100, 100});
    EXPECT_EQ(pages_demandees(), attendu);
    EXPECT_EQ(lignes_du_jour().back(), (L{"lentement", 150}));
    // Item 0 runs a single site, so the end reported is for that site rather than for all sites.
    EXPECT_EQ(vue.fins.back(), Affichage_Recherche::Fin::Site_Fini);
}

TEST_F(Run, StopPendantUnMotClefTermineLeRunApresLui) {
    site(0, "blog.site.test", 1);
    site(1, "www.autre.test", 1);
    for (const char* m : {"k1", "k2", "k3", "k4"})
        mot(m, "blog.site.test");
    mot("k5", "www.autre.test");
    config().Max_Recherche = 100;
    // Tempo 1 with Unite_Ms 20 sends the run through its timer path, so Stop can arrive between
    // pages.
    config().Tempo = 1;
    run->Unite_Ms = 20; // the paced path (Tic and Cadence) in milliseconds
    // faits is 1 when the second keyword starts, so Stop is pressed during k2.
    vue.sur_progression = [this](int ligne, const QByteArray&) {
        if (ligne == 1)
            run->Stop();
    };
    lance(51);
    // k2 still gets its quick page, then notices Stop before the deep pages.
    EXPECT_EQ(pages_demandees(), (std::vector<P>{{"k1", 10, 0}, {"k1", 100, 0}, {"k2", 10, 0}}));
    // k1 read pages up to the maximum of 100 and scores 1100; k2 had only its page of 10 and
    // scores 1010.
    EXPECT_EQ(lignes_du_jour(), (std::vector<L>{{"k1", 1100}, {"k2", 1010}}));
    EXPECT_EQ(vue.statuts.back(), QStringLiteral("search not completed"));
    EXPECT_EQ(run->Texte_Fin, QStringLiteral("search not completed"));
    // The run ends once, after the keyword in progress, without the next site.
    EXPECT_EQ(vue.fins_site, 1);
    EXPECT_EQ(vue.debuts, 1);
    // The rows are on disk although no keyword was found.
    Recherche disque;
    disque.Charge_Historique(dossier + QStringLiteral("positions.csv"));
    // Both rows reached the file even though neither keyword was found.
    EXPECT_EQ(disque.Nombre(), 2);

    // Stop while the run waits for its next tick.
    standin.vide_requetes();
    vue.sur_progression = {};
    config().Tempo = 2;
    // Ten times the earlier pacing unit, so the timer is still waiting when Stop is pressed right
    // after the click.
    run->Unite_Ms = 200;
    ASSERT_TRUE(run->Clic_Recherche(0));
    EXPECT_TRUE(run->Cadence.isActive());
    run->Stop();
    // With no pumping between click and Stop, the run is already over and its timer stopped when
    // Stop returns.
    EXPECT_FALSE(run->En_Marche());
    EXPECT_FALSE(run->Cadence.isActive());
    // k2, left at 1010, was searched again before the wait.
    EXPECT_EQ(pages_demandees(), (std::vector<P>{{"k2", 10, 0}, {"k2", 100, 0}}));
}

TEST_F(Run, ConnexionRefuseeDonne9000EtLeRunContinue) {
    std::vector<Remplacement_Hote> r;
    // The search host is mapped to a port where nothing listens, so each connection is refused.
    r.push_back({"www.google.fr", {}, "127.0.0.1", Standin::Port_Ferme()});
    const Garde_Hotes refus(std::move(r));
    site(0, "blog.site.test", 1);
    mot("k1", "blog.site.test");
    mot("k2", "blog.site.test");
    lance(0);
    // Both keywords get 9000: a refused connection fails only that keyword and the run moves on.
    EXPECT_EQ(lignes_du_jour(), (std::vector<L>{{"k1", 9000}, {"k2", 9000}}));
    EXPECT_EQ(page().Memo1, (QByteArrayList{"302", "302"}));
    EXPECT_EQ(run->Bilan_Run.erreurs, 2);

    // Not retried on the same day.
    lance(0);
    // A keyword at 9000 already has a row today, so the second run adds nothing.
    EXPECT_EQ(lignes_du_jour().size(), 2u);
}

TEST_F(Run, RedirectionSurLaRouteDirecteEstUnEchec) {
    site(0, "blog.site.test", 1);
    mot("k1", "blog.site.test");
    Script s;
    // A redirect answer; on the direct route it counts as a failure with code 9000.
    s.statut = 302;
    s.redirection = "http://www.google.fr/sorry/";
    standin.script(QStringLiteral("k1"), s);
    lance(0);
    EXPECT_EQ(lignes_du_jour(), (std::vector<L>{{"k1", 9000}}));
    EXPECT_EQ(page().Memo1, (QByteArrayList{"302"}));
    EXPECT_EQ(standin.requetes().size(), 1u); // not followed
}

TEST_F(Run, ProxyMortMarqueBadEtProxySuivantUtilise) {
    // The proxy itself reaches the default host.
    const Garde_Hotes sans_detour(std::vector<Remplacement_Hote>{});
    site(0, "blog.site.test", 1);
    mot("k1", "blog.site.test");
    mot("k2", "blog.site.test");
    standin.script(QStringLiteral("k1"), Script::Classement(20, {{4, "http://blog.site.test/a"}}));
    standin.script(QStringLiteral("k2"), Script::Classement(20, {{6, "http://blog.site.test/b"}}));
    Reglage_Proxy rp;
    rp.utilisateur = "jean";
    rp.mot_de_passe = "s3cret";
    // The standin acting as proxy expects these credentials.
    standin.proxy(rp);
    config().UseProxy = true;
    const QByteArray vivant = "127.0.0.1 " + QByteArray::number(standin.port()) + " jean s3cret";
    const QByteArray mort = "127.0.0.1 " + QByteArray::number(Standin::Port_Ferme());
    // Each line gives host, port and an optional user and password, separated by spaces.
    proxies().Lignes_Proxy = {vivant, mort};
    lance(0);
    EXPECT_EQ(lignes_du_jour(), (std::vector<L>{{"k1", 4}, {"k2", 6}}));
    // The dead proxy is marked in place with a "bad " prefix, while the live one stays as written.
    EXPECT_EQ(proxies().Lignes_Proxy, (QByteArrayList{vivant, "bad " + mort}));
    for (const Vue_Requete& q : standin.recherches()) {
        EXPECT_TRUE(q.par_proxy);
        EXPECT_TRUE(q.a_entete("Proxy-Authorization"));
        EXPECT_FALSE(q.a_entete("User-Agent"));
    }
    // The proxy settings do not outlive the proxied request.
    EXPECT_TRUE(page().Client.proxy_hote.isEmpty());

    proxies().Sauve();
    QFile f(dossier + QStringLiteral("proxy.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray disque = f.readAll();
    // Saved lines end with CRLF, and the live line's password does not reach the file.
    EXPECT_TRUE(disque.contains("\r\nbad " + mort + "\r\n"));
    EXPECT_FALSE(disque.contains("s3cret"));

    // Every proxy marked: the request fails at once and nothing else changes.
    proxies().Lignes_Proxy = {"bad " + mort};
    standin.vide_requetes();
    mot("k3", "blog.site.test");
    lance(0);
    EXPECT_EQ(lignes_du_jour().back(), (L{"k3", 9000}));
    EXPECT_TRUE(standin.requetes().empty());
    EXPECT_EQ(proxies().Lignes_Proxy, (QByteArrayList{"bad " + mort}));
}

TEST_F(Run, BlocageSurLaRouteNavigateurArreteLeRunSansEnregistrer) {
    site(0, "blog.site.test", 1);
    site(1, "www.autre.test", 1);
    for (const char* m : {"k1", "k2", "k3"})
        mot(m, "blog.site.test");
    mot("k4", "www.autre.test");
    // UseIe sends searches through the Navigateur callback instead of HTTP, so the standin sees no
    // requests.
    config().UseIe = true;
    int appels = 0;
    page().Navigateur = [this, &appels](const QByteArray&) -> QByteArray {
        // The second page lands on Google's own page instead of the one asked.
        if (++appels == 2)
            page().Bloque_Google = true;
        return Page_Ie9();
    };
    lance(51);
    EXPECT_EQ(appels, 2);
    // k1 reads 1 from the single result; blocked k2 gets no row, and k3 and k4 are never searched.
    EXPECT_EQ(lignes_du_jour(), (std::vector<L>{{"k1", 1}}));
    EXPECT_EQ(vue.statuts.back(), QStringLiteral("try again"));
    EXPECT_EQ(vue.fins.back(), Affichage_Recherche::Fin::Bloque);
    ASSERT_EQ(vue.messages.size(), 1);
    // Title and text both come from Texte, which returns these keys unchanged.
    EXPECT_EQ(vue.messages.front(), QStringLiteral("! Erreur: too many searches"));
    EXPECT_EQ(vue.debuts, 1); // no next site
    EXPECT_TRUE(standin.requetes().empty());

    // The next run clears the flag.
    lance(0);
    // The counter is now past 2, so no call blocks again: k2 and k3 are searched, and site a ends
    // with three rows.
    EXPECT_EQ(lignes_du_jour().size(), 3u);
}

// The worked values fit 500·T plus r modulo (1500·T+1): with T=4, r=6000 gives 2000+6000, r=6001
// wraps to 2000, and r=32767 gives 2000+2762; T=0 gives 0.
TEST(Cadence, IntervalleEntre500TEt2000TMillisecondes) {
    struct Cas {
        int t, r, attendu;
    };
    for (const Cas& c : std::vector<Cas>{{4, 0, 2000},
                                         {4, 6000, 8000},
                                         {4, 6001, 2000},
                                         {4, 32767, 4762},
                                         {30, 0, 15000},
                                         {30, 32767, 47767},
                                         {0, 32767, 0}}) {
        SCOPED_TRACE(testing::Message() << "T=" << c.t << " r=" << c.r);
        // Calcule_Intervalle is static, so no fixture is needed.
        EXPECT_EQ(c_Lance_recherche::Calcule_Intervalle(c.r, c.t), c.attendu);
    }
}

TEST_F(Run, MotsClesModifiesPendantLeRunNiSautesNiRepetes) {
    const QByteArray a = "blog.site.test";
    site(0, a, 1);
    // Keywords are added in descending order, so a sort during the run reorders them.
    for (const char* m : {"k4", "k3", "k2", "k1"}) {
        mot(m, a);
        standin.script(QString::fromLatin1(m), Script::Classement(10, {{1, "http://" + a + "/"}}));
    }
    config().Tempo = 1;
    run->Unite_Ms = 20; // paced: the window stays usable between keywords
    vue.sur_progression = [this, a](int faits, const QByteArray&) {
        if (faits == 1) {
            // The sort, a new keyword and an erased one, during the second search.
            mots().Trie(QCollator());
            mots().Ajoute(Ligne{"k0", a, "3"});
            mots().Efface_Ligne(0, 2);
        }
    };
    lance(0);
    // Each original keyword is asked once in its first order, k0 is never asked, and all four get
    // rank 1.
    EXPECT_EQ(pages_demandees(),
              (std::vector<P>{{"k4", 10, 0}, {"k3", 10, 0}, {"k2", 10, 0}, {"k1", 10, 0}}));
    EXPECT_EQ(lignes_du_jour(), (std::vector<L>{{"k4", 1}, {"k3", 1}, {"k2", 1}, {"k1", 1}}));
    EXPECT_EQ(vue.en_cours, (std::vector<bool>{true, false}));
}

TEST_F(Run, RienAChercherLeDit) {
    struct Cas {
        const char* nom;
        bool sites;
        int item;
    };
    // The cases share one fixture in turn, so sites added in the second case are still there for
    // the third.
    for (const Cas& c : std::vector<Cas>{{"empty slot", false, 0},
                                         {"site without keywords", true, 0},
                                         {"all sites without keywords", true, 51}}) {
        SCOPED_TRACE(c.nom);
        if (c.sites) {
            site(0, "blog.site.test", 1);
            site(1, "www.autre.test", 1);
        }
        // Records are cleared for each case, while the controller and its link to vue stay.
        vue = Vue_Test{};
        lance(c.item);
        EXPECT_EQ(run->Texte_Fin, QStringLiteral("nothing to search"));
        EXPECT_EQ(vue.statuts.back(), QStringLiteral("nothing to search"));
        EXPECT_EQ(vue.en_cours, (std::vector<bool>{true, false}));
        // The "nothing to search" path makes no request at all.
        EXPECT_TRUE(standin.requetes().empty());
    }
}

TEST_F(Run, SauvegardeRateeGardeLesLignesEtLaSuivanteLesEcrit) {
    struct Cas {
        const char* fichier;
        int non_enregistres; // history rows still only in memory
    };
    // With positions.csv read-only, both history rows stay unsaved; with Concurrence.csv
    // read-only, only the competitor rows fail, so no history row is pending.
    for (const Cas& c : std::vector<Cas>{{"positions.csv", 2}, {"Concurrence.csv", 0}}) {
        SCOPED_TRACE(c.fichier);
        // Each case starts from an empty folder with a new host file and freshly loaded tables.
        QDir(dossier).removeRecursively();
        QDir().mkpath(dossier);
        standin.ecrit_hosts(dossier);
        charge();
        site(0, "blog.site.test", 1);
        site(1, "www.autre.test", 1);
        mot("k1", "blog.site.test");
        mot("k2", "www.autre.test");
        standin.script(QStringLiteral("k1"),
                       Script::Classement(10, {{2, "http://blog.site.test/"}}));
        standin.script(QStringLiteral("k2"),
                       Script::Classement(10, {{3, "http://www.autre.test/"}}));
        historique_du(Aujourdhui.addDays(-1), 5, "k1", "blog.site.test");
        concurrence_ecrite();
        const QString chemin = dossier + QLatin1String(c.fichier);
        // Owner read only, so the saves at each site end fail.
        ASSERT_TRUE(QFile::setPermissions(chemin, QFileDevice::ReadOwner));

        lance(51);
        // Both site ends failed to write; the user is told once, naming the file.
        ASSERT_EQ(vue.messages.size(), 1);
        // One message for the whole run even though both site ends failed.
        EXPECT_TRUE(vue.messages.front().contains(chemin)) << vue.messages.front().toStdString();
        EXPECT_TRUE(run->Erreur_Sauvegarde.contains(chemin));
        EXPECT_EQ(run->Non_Enregistres(), c.non_enregistres);
        EXPECT_EQ(lignes_du_jour().size(), 2u); // in memory

        // The next save (here the close sequence's) writes them.
        ASSERT_TRUE(
            QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // Cloture saves again now that the file is writable, and reports success.
        EXPECT_TRUE(run->Cloture());
        EXPECT_TRUE(run->Erreur_Sauvegarde.isEmpty());
        EXPECT_EQ(run->Non_Enregistres(), 0);
        Recherche disque;
        disque.Charge_Historique(dossier + QStringLiteral("positions.csv"));
        EXPECT_EQ(disque.Position_Du_Jour("k1", "blog.site.test"), 2);
        EXPECT_EQ(disque.Position_Du_Jour("k2", "www.autre.test"), 3);
        c_Concurrence conc;
        conc.Charge(dossier);
        // Ten entries from each keyword's page of 10.
        EXPECT_EQ(conc.Table_Conc.Nombre(), 20);
    }
}

} // namespace
