/*
 * Tests the Google request layer at three levels. Pure helpers encode a keyword and build the
 * search address for each language. The page object C_Charge_Valeurs_http fetches scripted answers
 * from standin, which hosts.csv in a temporary folder puts in Google's place. A full
 * c_Lance_recherche run goes through a list of keywords. Each scripted Panne must end as a load
 * error with an empty page, while result pages without the site's entry still succeed. The
 * sur_pompe hook, called from the pump while a load blocks, is how tests cancel a hanging page or
 * stop a run.
 */
#include "Garde_Horloge.h"
#include "Garde_Hotes.h"
#include "Standin.h"
#include "app/C_Config_avance.h"
#include "platform/Pompe.h"
#include "search/C_Charge_Valeurs_http.h"
#include "search/C_proxy.h"
#include "search/Requete_Google.h"
#include "search/c_Concurrence.h"
#include "search/c_Lance_recherche.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Recherche.h"
#include "store/Texte.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace vantrel;
using namespace vantrel::test;

// Keyword bytes go in as Windows-1252 and must come out as lowercase percent-encoded UTF-8 with
// spaces as '+'. For example, the single byte 0xE9 becomes %c3%a9 and 0x80 becomes the three
// escapes %e2%82%ac.
TEST(Requete_Google, EncodeLeMotClefEnUtf8) {
    struct Cas {
        const char* nom;
        QByteArray mot; // Windows-1252
        QByteArray attendu;
    };
    // Characters in the "unreserved" row pass through untouched, while '+', '&', '%', '~', '/' and
    // quotes are escaped, and an empty keyword gives an empty string.
    const std::vector<Cas> cas = {
        {"accents",
         "r\xE9"
         "f\xE9rencement gratuit",
         "r%c3%a9f%c3%a9rencement+gratuit"},
        {"esperluette", "a&b", "a%26b"},
        {"plus", "c++", "c%2b%2b"},
        {"tab", "a\tb", "a%09b"},
        {"two words", "mot1 mot2", "mot1+mot2"},
        {"unreserved", "AZaz09*@._-$!'()", "AZaz09*@._-$!'()"},
        {"others", "/?=#%~\"", "%2f%3f%3d%23%25%7e%22"},
        {"euro sign of 1252", "\x80", "%e2%82%ac"},
        {"empty", "", ""},
    };
    // SCOPED_TRACE tags every failure with the case name, so a wrong row in the table can be found
    // without a debugger.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Encode_MotClef(c.mot), c.attendu);
    }
}

// Two address layouts are checked: the call with num 100 and start 200 uses the q-first form
// carrying pwst, start and sa=N, while start 0 keeps the hl-first form, and a true last argument
// appends &pws=0 in both forms.
TEST(Requete_Google, DeuxFormesDAdresse) {
    EXPECT_EQ(Adresse_Google("seo", 1, 10, 0, false),
              "http://www.google.fr/search?hl=fr&as_qdr=all&q=seo&btnG=Rechercher&meta=&num=10");
    EXPECT_EQ(Adresse_Google("seo", 1, 100, 200, true),
              "http://www.google.fr/search?q=seo&num=100&hl=fr&as_qdr=all&pwst=1&start=200&sa=N"
              "&pws=0");
    EXPECT_EQ(Adresse_Google("seo", 1, 10, 0, true),
              "http://www.google.fr/search?hl=fr&as_qdr=all&q=seo&btnG=Rechercher&meta=&num=10"
              "&pws=0");
}

// Language index 17 and the indexes without an entry (23, -1, 99) all give hl=fr. Host and path
// are taken from Hote_Google and Chemin_Google, so only the hl value is checked against the table
// here.
TEST(Requete_Google, TableDesLangues) {
    struct Cas {
        int langue;
        const char* hl;
    };
    const std::vector<Cas> cas = {{0, "en"},  {1, "fr"},  {5, "jp"},  {9, "se"},
                                  {10, "ca"}, {15, "cn"}, {16, "eo"}, {17, "fr"},
                                  {22, "es"}, {23, "fr"}, {-1, "fr"}, {99, "fr"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.langue);
        // Host and path prefix come from the endpoint table ("/intl/ca" before "/search").
        EXPECT_EQ(Adresse_Google("x", c.langue, 10, 0, false),
                  "http://" + Hote_Google(c.langue) + Chemin_Google(c.langue) +
                      "/search?hl=" + c.hl + "&as_qdr=all&q=x&btnG=Rechercher&meta=&num=10");
    }
    // Unknown indexes behave exactly like French/France.
    for (int l : {23, -1, 99})
        EXPECT_EQ(Adresse_Google("x", l, 100, 100, true), Adresse_Google("x", 1, 100, 100, true));
}

namespace {

// The search page object fetching from the stand-in, which "hosts.csv" puts in Google's place.
class Chargement : public ::testing::Test {
protected:
    // Order matters here: ecrit_hosts must write the folder before Garde_Hotes is emplaced on it.
    // The proxy list shares the page's own Client, and the page reads its Options through a
    // lambda.
    void SetUp() override {
        dossier = tmp.path() + QLatin1Char('/');
        standin.ecrit_hosts(dossier);
        hotes.emplace(dossier);
        proxies.Client = &page.Client;
        page.Proxies = &proxies;
        // The lambda captures this and reads par_proxy on each request, so a test can switch
        // between the direct and proxied routes between two calls.
        page.Options = [this] { return Options_Requete{false, par_proxy, false}; };
        page.Decoupe.Remplit(Route_Marqueurs::Direct);
    }
    // The page is a 30-result ranking with the site at position 3, and the given fault is applied
    // on top, so only the fault can make the fetch fail.
    static Script Panne_De(Panne p) {
        Script s = Script::Classement(30, {{3, "http://blog.site.test/"}});
        s.panne = p;
        return s;
    }

    Standin standin;
    QTemporaryDir tmp;
    QString dossier;
    std::optional<Garde_Hotes> hotes; // the folder's, once written
    C_proxy proxies;
    C_Charge_Valeurs_http page;
    bool par_proxy = false;
    // Empty by default; the pump guard forwards to it only when a function is set, which lets
    // tests act while a load is pending.
    std::function<void()> sur_pompe;
    const Garde_Pompe pompe{[this] {
        if (sur_pompe)
            sur_pompe();
    }};
};

struct Cas_Panne {
    const char* nom;
    Panne panne;
};
// Each name doubles as the keyword scripted on standin, so every fault gets its own request.
const Cas_Panne Pannes[] = {
    {"one byte a second", Panne::Octet_Par_Seconde},
    {"endless body", Panne::Sans_Fin},
    {"truncated gzip", Panne::Gzip_Tronque},
    {"fewer bytes than announced", Panne::Corps_Court},
    {"empty 200", Panne::Vide},
    {"consent page", Panne::Consentement},
};

} // namespace

TEST_F(Chargement, ReponseFautiveOuQuiNEstPasUnePageDeResultatsEstUnEchec) {
    page.Client.delai_total_ms = 1500; // the trickle would take a minute otherwise
    // Every fault must set Erreur_Chargement and return an empty page instead of a partial body.
    // The 1500 ms total delay ends the trickling and endless cases.
    for (const Cas_Panne& c : Pannes) {
        SCOPED_TRACE(c.nom);
        standin.script(QString::fromLatin1(c.nom), Panne_De(c.panne));
        const QByteArray p = page.Requete_Google(c.nom, 1, 10, 0);
        EXPECT_TRUE(page.Erreur_Chargement);
        EXPECT_TRUE(p.isEmpty());
    }

    // Pages that are result pages although they show no entry of the site, or none at all.
    Script aucun;
    aucun.aucun = Aucun::Anglais;
    Script sans_entree; // no entry, "About 0 results"
    sans_entree.nombre = 0;
    Script sans_nombre = Script::Classement(5, {});
    sans_nombre.forme = Forme_Nombre::Aucune;
    Script gzip = Script::Classement(5, {});
    gzip.gzip = true;
    // These pages count as results although the site has no entry: an explicit no-match page, a
    // count of 0 with no entries, entries without a count, and a gzip-encoded page.
    const std::pair<const char*, Script> bonnes[] = {
        {"no match", aucun},
        {"count only", sans_entree},
        {"entries only", sans_nombre},
        {"gzip", gzip},
    };
    for (const auto& [nom, script] : bonnes) {
        SCOPED_TRACE(nom);
        standin.script(QString::fromLatin1(nom), script);
        const QByteArray p = page.Requete_Google(nom, 1, 10, 0);
        EXPECT_FALSE(page.Erreur_Chargement);
        EXPECT_FALSE(p.isEmpty());
    }
    // Each request reaches standin exactly once, so 6 faults plus 4 good pages must give 10
    // recorded searches, and any retry would show as an extra one.
    EXPECT_EQ(standin.recherches().size(), std::size(Pannes) + std::size(bonnes));
}

// A page trickling one byte a second is cancelled from inside the pump after 300 ms, on both
// routes. The proxy line points back at standin's own port, so the proxied route reaches the same
// script.
TEST_F(Chargement, StopDepuisLaPompeCoupeUnChargementQuiPend) {
    standin.script(QStringLiteral("pendu"), Panne_De(Panne::Octet_Par_Seconde));
    standin.script(QStringLiteral("suivant"), Script::Classement(10, {}));
    proxies.Lignes_Proxy = {"127.0.0.1 " + QByteArray::number(standin.port())};
    for (const bool proxy : {false, true}) {
        SCOPED_TRACE(proxy ? "proxied route" : "direct route");
        par_proxy = proxy;
        QElapsedTimer t;
        t.start();
        sur_pompe = [&] {
            // Cancelling is the only way the trickle can end before the 3000 ms bound checked
            // below.
            if (t.elapsed() > 300)
                page.Annule_Chargement();
        };
        const QByteArray p = page.Requete_Google("pendu", 1, 10, 0);
        EXPECT_LT(t.elapsed(), 3000);
        EXPECT_TRUE(page.Erreur_Chargement);
        EXPECT_TRUE(page.Chargement_Annule());
        EXPECT_TRUE(p.isEmpty());
        // The hook is cleared before "suivant", or it would cancel that fetch too, since the timer
        // is already past 300 ms.
        sur_pompe = {};

        // The proxy did no wrong; the next page is fetched as usual.
        EXPECT_EQ(proxies.Lignes_Proxy,
                  QByteArrayList{"127.0.0.1 " + QByteArray::number(standin.port())});
        // After a cancel, the next request must clear both the error and the cancel flag of the
        // page.
        EXPECT_FALSE(page.Requete_Google("suivant", 1, 10, 0).isEmpty());
        EXPECT_FALSE(page.Erreur_Chargement);
        EXPECT_FALSE(page.Chargement_Annule());
    }
}

namespace {

// A run over a program folder whose Google is the stand-in.
class Run_Pannes : public Chargement {
protected:
    // Tempo 0 keeps the run from waiting between keywords. The site, keyword, history and
    // competition files load from the folder that Chargement::SetUp prepared, and the page is
    // linked to the competition table before the run object is built over all of them.
    void SetUp() override {
        Chargement::SetUp();
        config.Max_Recherche = 100;
        config.Tempo = 0;
        config.Modelent = false;
        sites.Charge(dossier + QStringLiteral("URL.csv"));
        sites.Attache_Sites();
        mots.Charge(dossier + QStringLiteral("MotClef.csv"));
        historique.Charge_Historique(dossier + QStringLiteral("positions.csv"));
        concurrence.Charge(dossier);
        page.Concurrence = &concurrence;
        sites.Ecrit("blog.site.test", 0, 0);
        sites.Ecrit("1", 0, 1);
        run = std::make_unique<c_Lance_recherche>(
            c_Lance_recherche::Liens{page, historique, mots, sites, concurrence, config, vue});
    }
    // Each keyword is tied to blog.site.test, the site that Panne_De places at position 3.
    void mot(const QByteArray& m) { mots.Ajoute(Ligne{m, "blog.site.test", "3"}); }
    // The rows recorded for real keywords: (keyword, code).
    std::vector<std::pair<std::string, int>> lignes() const {
        std::vector<std::pair<std::string, int>> r;
        for (int i = 0; i < historique.Nombre(); ++i)
            if (!historique.Cellule(i, H_MotClef).startsWith("["))
                r.emplace_back(historique.Lit(i, H_MotClef).toStdString(),
                               Vers_Entier(historique.Cellule(i, H_Position)));
        return r;
    }

    // The clock is fixed so that the dates written into the history do not depend on the day the
    // test runs.
    const Garde_Horloge horloge{QDate(2026, 3, 14)};
    C_Config_avance config;
    C_URL sites;
    C_MotClef mots;
    Recherche historique;
    c_Concurrence concurrence;
    Affichage_Recherche vue;
    std::unique_ptr<c_Lance_recherche> run;
};

} // namespace

// Every faulty keyword must record Code_Echec, and the run must still reach "bon", which records
// position 3. Bilan_Run.erreurs then counts the 6 faults.
TEST_F(Run_Pannes, ChaquePanneDonne9000EtLeRunPasseAuMotSuivant) {
    page.Client.delai_total_ms = 1500;
    std::vector<std::pair<std::string, int>> attendu;
    for (const Cas_Panne& c : Pannes) {
        mot(c.nom);
        standin.script(QString::fromLatin1(c.nom), Panne_De(c.panne));
        attendu.emplace_back(c.nom, Code_Echec);
    }
    mot("bon");
    standin.script(QStringLiteral("bon"), Script::Classement(30, {{3, "http://blog.site.test/"}}));
    attendu.emplace_back("bon", 3);
    // Clic_Recherche returns only when the run is over, as En_Marche being false right after
    // shows.
    ASSERT_TRUE(run->Clic_Recherche(0));
    EXPECT_FALSE(run->En_Marche());
    EXPECT_EQ(lignes(), attendu);
    EXPECT_EQ(run->Bilan_Run.erreurs, static_cast<int>(std::size(Pannes)));
}

TEST_F(Run_Pannes, StopTermineUnRunDontLaPageNeFinitPas) {
    mot("pendu");
    mot("apres");
    standin.script(QStringLiteral("pendu"), Panne_De(Panne::Octet_Par_Seconde));
    QElapsedTimer t;
    t.start();
    // The Stop_Presse check keeps the pump tick from calling Stop again on every pass once it has
    // been pressed.
    sur_pompe = [&] {
        if (t.elapsed() > 300 && !run->Stop_Presse)
            run->Stop();
    };
    ASSERT_TRUE(run->Clic_Recherche(0));
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_FALSE(run->En_Marche());
    // Only "pendu" ever reaches standin: after Stop, "apres" is never searched.
    for (const Vue_Requete& q : standin.recherches())
        EXPECT_EQ(q.mot_clef, QStringLiteral("pendu"));
    // The cut keyword has no result: nothing is recorded, so a later run searches it.
    EXPECT_TRUE(lignes().empty());
}
