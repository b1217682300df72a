// vantrel-cli search with "UseIe": the browser route on the engine without a display, against
// the stand-in; the same positions as the direct route, the block ending the run.
#include "Standin.h"
#include "Standin_Navigateur.h"
#include "app/C_Config_avance.h"
#include "store/Recherche.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Result of one CLI run. `code` stays -1 unless the process exited normally, so a crash never
// matches an expected exit code such as 0 or 3.
struct Sortie {
    int code = -1;
    QString out, err;
};

// Starts the binary named by VANTREL_CLI and waits up to 90 seconds for it to finish. Both output
// streams are decoded as UTF-8.
Sortie cli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VANTREL_CLI), args);
    p.waitForFinished(90000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// ASSERT_TRUE here returns only from this helper. The calling test keeps running, but the failure
// is still reported.
void ecrit(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

class Cli_Navigateur : public ::testing::Test {
protected:
    // Scripts the three keywords. "un" puts blog.site.test at position 2, which the blocking test
    // checks as "un 2". "deux" returns no listed site, and the third keyword puts the other site
    // at 40.
    void SetUp() override {
        Installe_Navigateur(standin);
        standin.script(QStringLiteral("un"),
                       Script::Classement(100, {{2, "http://blog.site.test/"}}));
        standin.script(QStringLiteral("deux"), Script::Classement(100, {}));
        standin.script(QStringLiteral("résumé"),
                       Script::Classement(100, {{40, "http://www.autre.test/cv"}}));
    }
    // A folder with two sites and three keywords, the browser route on or off.
    QString dossier(QTemporaryDir& tmp, bool ie) {
        const QString d = tmp.path() + QLatin1Char('/');
        QByteArray conf;
        // Writes one row per key in Cles_Reglages, in table order. Key 0 gets 100, key 8 is left
        // empty, UseIe follows `ie`, and every other key is 0.
        for (int i = 0; i < Nb_Reglages; ++i) {
            QByteArray v = "0";
            if (i == 0)
                v = "100";
            if (i == 8)
                v = "";
            if (QByteArray(Cles_Reglages[i]) == "UseIe")
                v = ie ? "1" : "0";
            conf += QByteArray(Cles_Reglages[i]) + "\t" + v + "\r\n";
        }
        ecrit(d + QStringLiteral("Conf3.csv"), conf);
        // URL.csv has a blank row between the two sites, so a real folder's empty line is part of
        // the setup.
        ecrit(d + QStringLiteral("URL.csv"), "blog.site.test\t1\r\n\t\r\nwww.autre.test\t1\r\n");
        // The third keyword is written as single-byte code-page bytes, as the store keeps text. It
        // must still reach the scripted query.
        ecrit(d + QStringLiteral("MotClef.csv"), "un\tblog.site.test\t3\r\ndeux\tblog.site."
                                                 "test\t3\r\nr\xE9sum\xE9\twww.autre.test\t3\r\n");
        standin.ecrit_hosts(d);
        return d;
    }
    // Reads positions.csv back through Recherche. Rows whose keyword cell starts with "[" are
    // summary rows and are skipped. Each other row becomes its keyword, position and cells 4 and 6
    // joined by spaces, so the two routes compare field by field.
    static QByteArrayList lignes(const QString& d) {
        Recherche h;
        h.Charge_Historique(d + QStringLiteral("positions.csv"));
        QByteArrayList r;
        for (int i = 0; i < h.Nombre(); ++i)
            if (!h.Cellule(i, H_MotClef).startsWith("["))
                r << h.Lit(i, H_MotClef) + ' ' + h.Lit(i, H_Position) + ' ' + h.Lit(i, 4) + ' ' +
                         h.Lit(i, 6);
        return r;
    }
    Standin standin;
};

// Runs the same search on two folders that differ only in UseIe. Standard output and the stored
// records must match. There must be three records, one for each keyword in MotClef.csv.
TEST_F(Cli_Navigateur, UseIeMemesPositionsQueLaRouteDirecte) {
    QTemporaryDir a, b;
    const QString direct = dossier(a, false), navigateur = dossier(b, true);
    const QStringList jour = {QStringLiteral("--today"), QStringLiteral("14/03/2026")};
    const Sortie s1 = cli(QStringList{QStringLiteral("--dir"), direct, QStringLiteral("search"),
                                      QStringLiteral("--all")} +
                          jour);
    ASSERT_EQ(s1.code, 0) << s1.err.toStdString();
    // Clears the recorded requests so the checks below see only the browser run's searches.
    standin.vide_requetes();
    const Sortie s2 = cli(QStringList{QStringLiteral("--dir"), navigateur, QStringLiteral("search"),
                                      QStringLiteral("--all")} +
                          jour);
    ASSERT_EQ(s2.code, 0) << s2.err.toStdString();
    EXPECT_EQ(s2.out, s1.out);
    EXPECT_EQ(lignes(navigateur), lignes(direct));
    EXPECT_EQ(lignes(navigateur).size(), 3);
    // Asked by the engine (which sends a user agent; the direct route sends none).
    ASSERT_FALSE(standin.recherches().empty());
    for (const Vue_Requete& q : standin.recherches()) {
        EXPECT_TRUE(q.a_entete("User-Agent"));
        EXPECT_EQ(q.hote, "www.google.fr");
    }
}

// "deux" is scripted to block. Keywords run in file order, so "un" is stored with position 2
// first. The run then ends with code 3, and nothing is stored for "deux" or the keyword after it.
TEST_F(Cli_Navigateur, UseIeBlocageFinitLeRunSansEnregistrer) {
    standin.script(QStringLiteral("deux"), Script_Blocage());
    QTemporaryDir a;
    const QString d = dossier(a, true);
    const Sortie s =
        cli({QStringLiteral("--dir"), d, QStringLiteral("search"), QStringLiteral("--all"),
             QStringLiteral("--today"), QStringLiteral("14/03/2026")});
    EXPECT_EQ(s.code, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("blocked")));
    const QByteArrayList l = lignes(d);
    ASSERT_EQ(l.size(), 1);
    EXPECT_TRUE(l.front().startsWith("un 2 "));
    // The blocking message may be printed on either stream, so both are searched.
    EXPECT_TRUE(s.err.contains(QStringLiteral("trop de recherches")) ||
                s.out.contains(QStringLiteral("trop de recherches")))
        << s.out.toStdString() << s.err.toStdString();
}

} // namespace
