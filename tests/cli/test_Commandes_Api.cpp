// The results API from vantrel-cli, as a subprocess: its settings, a search through it, and
// saved answers read offline.
#include "Dossier_Cli.h"
#include "Garde_Horloge.h"
#include "Standin_Api.h"
#include "app/C_Config_avance.h"
#include "store/Recherche.h"
#include "store/TableauAnsiString.h"

#include <QDirIterator>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// sans_cle searches every file in the folder and every output stream for these exact bytes, so no
// text written by the setup may contain them.
const QByteArray Cle = "s3cr3t-Key_0042";

class Cli_Api : public ::testing::Test {
protected:
    void SetUp() override {
        QByteArray conf;
        // Conf3.csv gets one tab-separated, CRLF-ended row per entry of Cles_Reglages, in that
        // order: row 0 holds 100, row 8 holds "english" and every other row holds "0".
        for (int i = 0; i < Nb_Reglages; ++i)
            conf += QByteArray(Cles_Reglages[static_cast<size_t>(i)]) + "\t" +
                    (i == 0   ? "100"
                     : i == 8 ? "english"
                              : "0") +
                    "\r\n";
        d.Ecrit("Conf3.csv", conf);
        d.Ecrit("URL.csv", "blog.site.test\t1\r\n");
        d.Ecrit("MotClef.csv", "un\tblog.site.test\t3\r\ndeux\tblog.site.test\t3\r\n");
        s.ecrit_hosts(d.chemin() + QLatin1Char('/'));
        api.ecrit_hosts(d.chemin() + QLatin1Char('/'));
        s.script(QStringLiteral("un"), Script::Classement(100, {{2, "http://blog.site.test/"}}));
        s.script(QStringLiteral("deux"), Script::Classement(100, {{7, "http://blog.site.test/d"}}));
    }

    // Unlike d.Lance, this writes entree to the program's standard input and then closes it, which
    // "settings --api-key" needs in order to read the key as a line; the environment is the
    // folder's own.
    Resultat_Cli lance_avec(const QStringList& args, const QByteArray& entree) {
        QProcess p;
        p.setProcessEnvironment(d.environnement());
        p.start(QStringLiteral(VANTREL_CLI), QStringList{"--dir", d.chemin()} + args);
        p.write(entree);
        p.closeWriteChannel();
        Resultat_Cli r;
        // After 30 s without an exit, r comes back default-built, with no output read.
        if (!p.waitForFinished(30000))
            return r;
        r.code = p.exitCode();
        r.sortie = QString::fromUtf8(p.readAllStandardOutput());
        r.erreurs = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // Sets one setting through "settings --set"; a non-zero exit fails here, with the program's
    // error text.
    void regle(const char* cle, const char* valeur) {
        const Resultat_Cli r = d.Lance({"settings", "--set", cle, valeur});
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    }
    // Nothing the program wrote or printed holds the key in any form.
    void sans_cle(const std::vector<Resultat_Cli>& sorties) {
        // Walks every file under the folder, subfolders included, so source.csv and anything the
        // program creates are read whole; a file that cannot be opened fails the test rather than
        // being skipped.
        QDirIterator it(d.chemin(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray o = f.readAll();
            EXPECT_FALSE(o.contains(Cle)) << f.fileName().toStdString();
        }
        // Both streams of each given run are checked against the key taken as Latin-1 text.
        for (const Resultat_Cli& r : sorties) {
            EXPECT_FALSE(r.sortie.contains(QString::fromLatin1(Cle)));
            EXPECT_FALSE(r.erreurs.contains(QString::fromLatin1(Cle)));
        }
    }

    const Garde_Horloge horloge{QDate(2026, 3, 14)}; // the day the searches are run with (--today)
    Standin s;
    // api is built on s and holds Cle as the key it expects; api.cle changes that later.
    Standin_Api api{s, Cle};
    Dossier_Cli d;
};

TEST_F(Cli_Api, SettingsLiveInTheirOwnFileAndTheKeyIsNeverShown) {
    // The settings file is read before any change, so its bytes can be compared afterwards.
    const QByteArray conf = d.Lit("Conf3.csv");
    regle("results-source", "api");
    regle("api-provider", "serper");
    regle("api-in-flight", "8");
    // The key is fed on standard input with a newline rather than passed as an argument;
    // "--api-key extra" below exits 2.
    const Resultat_Cli k = lance_avec({"settings", "--api-key"}, Cle + "\n");
    ASSERT_EQ(k.code, 0) << k.erreurs.toStdString();
    // "Conf3.csv" is read by row number: it is left byte for byte.
    EXPECT_EQ(d.Lit("Conf3.csv"), conf);
    const QByteArray source = d.Lit("source.csv");
    TableauAnsiString t;
    t.Charge(d.chemin("source.csv"));
    // source.csv has exactly four rows: the three settings in the order they were set, then the
    // key row.
    ASSERT_EQ(t.Nombre(), 4);
    EXPECT_EQ(t.Rangee(0), (Ligne{"results-source", "api"}));
    EXPECT_EQ(t.Rangee(1), (Ligne{"api-provider", "serper"}));
    EXPECT_EQ(t.Rangee(2), (Ligne{"api-in-flight", "8"}));
    EXPECT_EQ(t.Lit(3, 0), "api-key");
    // Worked: with a 15-byte key, 12 nonce bytes + 16 tag bytes + 15 give 43 bytes, so at least 86
    // hex digits, far more than the plain key's 15 characters.
    EXPECT_GE(t.Lit(3, 1).size(), 2 * (12 + 16 + Cle.size())); // nonce, tag, ciphertext in hex

    const Resultat_Cli r = d.Lance({"settings"});
    ASSERT_EQ(r.code, 0);
    // The listing ends with the three values and shows the key only as "set".
    EXPECT_TRUE(r.sortie.endsWith("results-source\tapi\napi-provider\tserper\napi-in-flight\t8\n"
                                  "api-key\tset\n"))
        << r.sortie.toStdString();
    sans_cle({k, r});

    // Each of these commands is refused with exit 2: api-in-flight accepts 8 but not 0 or 17, and
    // results-source and api-provider refuse the values shown.
    const struct {
        QStringList args;
        int code;
    } refus[] = {
        {{"settings", "--set", "results-source", "browser"}, 2},
        {{"settings", "--set", "api-in-flight", "0"}, 2},
        {{"settings", "--set", "api-in-flight", "17"}, 2},
        {{"settings", "--set", "api-provider", "nobody"}, 2},
        {{"settings", "--api-key", "extra"}, 2},
    };
    for (const auto& c : refus) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(d.Lance(c.args).code, c.code);
    }
    // A key containing a space is refused with exit 2.
    EXPECT_EQ(lance_avec({"settings", "--api-key"}, "two words\n").code, 2);
    // source.csv still matches the copy taken after the key was stored, so none of the refused
    // commands above changed it.
    EXPECT_EQ(d.Lit("source.csv"), source);
    // An empty line clears the key.
    ASSERT_EQ(lance_avec({"settings", "--api-key"}, "\n").code, 0);
    // Once cleared, the key row reads "empty".
    EXPECT_TRUE(d.Lance({"settings"}).sortie.endsWith("api-key\tempty\n"));
}

// With results-source set to api and a key stored, a search goes through api alone.
TEST_F(Cli_Api, SearchThroughTheApiAndItsExitStatuses) {
    regle("results-source", "api");
    ASSERT_EQ(lance_avec({"settings", "--api-key"}, Cle + "\n").code, 0);
    const Resultat_Cli ok = d.Lance({"search", "--today", "14/03/2026"});
    ASSERT_EQ(ok.code, 0) << ok.erreurs.toStdString();
    // Both keywords are searched and found, and positions.csv gets the scripted ranks 2 and 7.
    EXPECT_TRUE(ok.sortie.startsWith("searched\t2\nfound\t2\n")) << ok.sortie.toStdString();
    Recherche h;
    h.Charge_Historique(d.chemin("positions.csv"));
    EXPECT_EQ(h.Position_Du_Jour("un", "blog.site.test"), 2);
    EXPECT_EQ(h.Position_Du_Jour("deux", "blog.site.test"), 7);
    // Two API requests, one per keyword, and no page search on s.
    EXPECT_EQ(api.requetes().size(), 2u);
    EXPECT_TRUE(s.recherches().empty());

    // A failing keyword: exit 3; then a refused key: exit 5, one message, nothing recorded.
    d.Ecrit("positions.csv", "");
    // The 502 status is scripted on s, which api is built on; a run with one failing keyword exits
    // 3.
    Script erreur;
    erreur.statut = 502;
    s.script(QStringLiteral("deux"), erreur);
    const Resultat_Cli e = d.Lance({"search", "--today", "14/03/2026"});
    EXPECT_EQ(e.code, 3) << e.erreurs.toStdString();
    // positions.csv is emptied again, so anything the refused run records can be seen.
    d.Ecrit("positions.csv", "");
    // api is now set to the key "another", which the stored key does not match, so the run below
    // exits 5.
    api.cle("another");
    const Resultat_Cli refus = d.Lance({"search", "--today", "14/03/2026"});
    EXPECT_EQ(refus.code, 5) << refus.erreurs.toStdString();
    // The refusal appears once on stderr and once as the status line. No provider is set in this
    // test, and the message names serpapi.
    EXPECT_EQ(refus.erreurs.count(QStringLiteral("API key refused by serpapi")), 1)
        << refus.erreurs.toStdString();
    EXPECT_TRUE(refus.sortie.contains("status\tAPI key refused by serpapi\n"));
    // Reloading the emptied file finds no row, so nothing was recorded.
    h.Charge_Historique(d.chemin("positions.csv"));
    EXPECT_EQ(h.Nombre(), 0);
    // None of the three runs printed the key or left it in a file.
    sans_cle({ok, e, refus});
}

// serp-json reads three saved answers: two in the built-in providers' formats and one from a user
// provider declared in api.csv.
TEST_F(Cli_Api, SerpJsonReadsSavedAnswersAsSerpReadsAPage) {
    // The script has 30 results, with a maps entry at rank 2 and the site at rank 4.
    Script sc =
        Script::Classement(30, {{2, "http://maps.google.fr/maps"}, {4, "http://blog.site.test/"}});
    d.Ecrit("serpapi.json", Standin_Api::Json_Serpapi(sc, QStringLiteral("seo"), 10, 10));
    d.Ecrit("serper.json", Standin_Api::Json_Serper(sc, QStringLiteral("seo"), 0, 10));
    // The user provider nests its items under data.items and gives its total as a string
    // containing a space.
    d.Ecrit("maison.json", R"({"data":{"items":[{"u":"http://a.test/","n":"A","t":"a"},
                              {"u":"http://blog.site.test/x","n":"X","t":"x"}]},"total":"12 345"})");
    // api.csv declares "maison" with its URL template, item path, field names u, n and t, and
    // total path. Its second row reuses the built-in name serper and is refused.
    d.Ecrit("api.csv", "maison\tGET\thttps://api.maison.test/?q={q}&k={key}\t\tdata.items\tu\tn\t"
                       "t\t\ttotal\r\nserper\tGET\thttps://x.test/?q={q}\t\ta\tb\r\n");
    const Resultat_Cli a = d.Lance({"serp-json", d.chemin("serpapi.json"), "--provider", "serpapi",
                                    "--pattern", "resultat-15", "--start", "10"});
    ASSERT_EQ(a.code, 0) << a.erreurs.toStdString();
    const QStringList l = a.sortie.split('\n');
    // Three header lines, ten results and the empty piece after the last newline.
    ASSERT_EQ(l.size(), 3 + 10 + 1);
    EXPECT_EQ(l[0], "0");
    EXPECT_EQ(l[1], "30");
    EXPECT_EQ(l[2], "15");
    EXPECT_EQ(l[3], QStringLiteral("http://www.resultat-11.test/page-11.htm\tPage de "
                                   "www.resultat-11.test sur seo\tExtrait n°11 : tout sur seo "
                                   "chez www.resultat-11.test…"));
    // The refused user row is told, the built-in one stands.
    EXPECT_TRUE(a.erreurs.contains("api.csv line 2: \"serper\" is a built-in provider"));

    // Google's maps entry is skipped: the site, fourth in the list, ranks third.
    const Resultat_Cli b = d.Lance({"serp-json", d.chemin("serper.json"), "--provider", "serper",
                                    "--pattern", "blog.site.test"});
    ASSERT_EQ(b.code, 0);
    EXPECT_TRUE(b.sortie.startsWith("0\n30\n3\n")) << b.sortie.toStdString();
    // Worked: 3 header lines plus 9 results, which is the page's 10 entries less the maps entry.
    EXPECT_EQ(b.sortie.count('\n'), 3 + 9);

    const Resultat_Cli m = d.Lance(
        {"serp-json", d.chemin("maison.json"), "--provider", "maison", "--pattern", "blog"});
    ASSERT_EQ(m.code, 0) << m.erreurs.toStdString();
    // "12 345" is read as 12345, "blog" matches the second item so the position is 2, and each
    // item prints its u, n and t fields.
    EXPECT_EQ(m.sortie, "0\n12345\n2\nhttp://a.test/\tA\ta\nhttp://blog.site.test/x\tX\tx\n");

    // An answer with no result prints "1", an empty total line and position 0.
    Script aucun;
    aucun.aucun = Aucun::Anglais;
    d.Ecrit("aucun.json", Standin_Api::Json_Serpapi(aucun, QStringLiteral("zzz"), 0, 10));
    EXPECT_EQ(
        d.Lance({"serp-json", d.chemin("aucun.json"), "--provider", "serpapi", "--pattern", "x"})
            .sortie,
        "1\n\n0\n");

    // A body that is not JSON exits 1 with "not JSON"; an unknown provider, or no --provider at
    // all, exits 2.
    d.Ecrit("html.json", "<html>busy</html>");
    const Resultat_Cli h =
        d.Lance({"serp-json", d.chemin("html.json"), "--provider", "serpapi", "--pattern", "x"});
    EXPECT_EQ(h.code, 1);
    EXPECT_TRUE(h.erreurs.contains("not JSON"));
    EXPECT_EQ(
        d.Lance({"serp-json", d.chemin("html.json"), "--provider", "none", "--pattern", "x"}).code,
        2);
    EXPECT_EQ(d.Lance({"serp-json", d.chemin("html.json"), "--pattern", "x"}).code, 2);
}

} // namespace
