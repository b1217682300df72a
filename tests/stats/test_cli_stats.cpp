// vantrel-cli stats run as a subprocess on a temporary program folder.
#include "Impression_Qt.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds the exit code and both output streams of one run, each decoded as UTF-8.
struct Sortie {
    int code;
    QString out;
    QString err;
};

// Each test gets a fresh temporary folder, filled by SetUp, so runs that write with --store cannot
// affect another test.
class CliStats : public ::testing::Test {
protected:
    QTemporaryDir d;
    // The trailing slash lets ecrit and lit append a bare file name.
    QString dossier() const { return d.path() + '/'; }

    void ecrit(const char* nom, const QByteArray& octets) {
        QFile f(dossier() + nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    QByteArray lit(const char* nom) {
        QFile f(dossier() + nom);
        // A missing or unreadable file reads as an empty array rather than failing the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    Sortie lance(const QStringList& args) {
        QProcess p;
        // VANTREL_CLI is a macro holding the executable's path. Every run points --dir at the
        // temporary folder and runs the stats command with the test's own arguments after it.
        p.start(QStringLiteral(VANTREL_CLI), QStringList{"--dir", dossier(), "stats"} + args);
        // Waits at most 30 seconds, so a program that hangs cannot stall the suite.
        p.waitForFinished(30000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    void SetUp() override {
        // s.com is the first row, so --site 1 and --site s.com name the same site.
        ecrit("URL.csv", "s.com\t1\t\r\nAutre.org\t1\t\r\n");
        // Windows-1252 files: "\xE9t\xE9" is "été".
        ecrit("MotClef.csv", "\xE9t\xE9\ts.com\t3\r\nbeta\tS.COM\t3\r\ngamma\ts.com\t3\r\n");
        // Each history row holds a day, position, keyword, site, request address, count, found
        // address and visits. Two days give été and beta a record on each day. Gamma's only row is
        // under S.com, and the last row belongs to the other site.
        ecrit("positions.csv",
              "01/03/2026\t12\t\xE9t\xE9\ts.com\thttp://g/1\t1005000\thttp://s.com/a\t\r\n"
              "02/03/2026\t9\t\xE9t\xE9\ts.com\thttp://g/2\t1005001\thttp://s.com/b\t5\r\n"
              "01/03/2026\t1100\tbeta\ts.com\t\t23400\t\t\r\n"
              "02/03/2026\t40\tbeta\ts.com\thttp://g/3\t23400\thttp://s.com/a\t\r\n"
              "02/03/2026\t7\tgamma\tS.com\t\t\t\t\r\n"
              "02/03/2026\t3\tx\tAutre.org\t\t\t\t\r\n");
    }
};

// With nothing stored, the output ends with the '--' separator and five aggregate lines of four
// tabs each.
const QString Agregats_Vides = QStringLiteral("--\n") + QString("\t\t\t\t\n").repeated(5);

} // namespace

TEST_F(CliStats, TableauEtAgregats) {
    const QStringList jours = {"--from",     "01/03/2026", "--to",
                               "02/03/2026", "--today",    "02/03/2026"};
    const QString lignes =
        QString::fromUtf8("été\t9\t3\t9\t0\t1\thttp://g/2\t1005001\thttp://s.com/b\t0\t"
                          "http://s.com/a\t-1\n"
                          "beta\t40\t3333\t40\t1\t1\thttp://g/3\t23400\thttp://s.com/a\t1\t\t1\n");
    // The number and the name of the site must print the same table. Gamma is absent because its
    // only record is under S.com.
    for (const QString& site : {QStringLiteral("1"), QStringLiteral("s.com")}) {
        SCOPED_TRACE(site.toStdString());
        const Sortie s = lance(QStringList{"--site", site} + jours);
        EXPECT_EQ(s.code, 0) << s.err.toStdString();
        EXPECT_EQ(s.out, lignes + Agregats_Vides);
    }
    // Under S.com, only gamma's record matches the history, so it is the one keyword row printed.
    const Sortie s = lance({"--site", "S.com", "--period", "1", "--today", "02/03/2026"});
    EXPECT_EQ(s.out, "gamma\t7\t3333\t7\t0\t1\t\t\t\t\t\t-1\n" + Agregats_Vides)
        << "history sites compare with their letter case, keyword sites without";
}

TEST_F(CliStats, GrilleTriee) {
    Sortie s = lance({"--site", "1", "--period", "5", "--today", "02/03/2026", "--grid"});
    EXPECT_EQ(s.code, 0) << s.err.toStdString();
    // The grid groups the count by thousands with dots, so 1005001 prints as 1.005.001.
    EXPECT_EQ(s.out, QString::fromUtf8("été\t0\t9*\t^3\t9\t1.005.001\t1\n"
                                       "beta\t1\t40*\t^?\t40\t23.400\t2\n"));
    // One --sort on the second field puts beta (1) above été (0): a first click on a column sorts
    // it descending.
    s = lance({"--site", "1", "--today", "02/03/2026", "--grid", "--sort", "1"});
    EXPECT_EQ(s.out, QString::fromUtf8("beta\t1\t40*\t^?\t40\t23.400\t2\n"
                                       "été\t0\t9*\t^3\t9\t1.005.001\t1\n"));
    s = lance({"--site", "1", "--today", "02/03/2026", "--grid", "--sort", "1", "--sort", "1"});
    EXPECT_TRUE(s.out.startsWith(QString::fromUtf8("été"))) << "the second click sorts ascending";
}

TEST_F(CliStats, StockeLesAgregats) {
    // The aggregates are stored twice on purpose. The second run must replace the day's aggregate
    // rows, not add a copy.
    for (int fois = 0; fois < 2; ++fois) {
        const Sortie s =
            lance({"--site", "1", "--period", "1", "--today", "02/03/2026", "--store"});
        EXPECT_EQ(s.code, 0) << s.err.toStdString();
    }
    const QByteArray h = lit("positions.csv");
    EXPECT_EQ(h.count("[Total_position]"), 1) << "one row per aggregate and day";
    // 49 is 9 + 40, the day's positions of été and beta.
    EXPECT_TRUE(h.contains("02/03/2026\t49\t[Total_position]\ts.com\t"));
    EXPECT_TRUE(h.contains("02/03/2026\t125\t[Moyenne_pond_evolution]\ts.com\t"));
    const Sortie s = lance({"--site", "1", "--period", "1", "--today", "02/03/2026"});
    // Once stored, a plain run reads the aggregates back from the history and prints them after
    // the '--' line instead of the empty rows.
    EXPECT_TRUE(s.out.contains("\n--\n[Total_position]\t49\t3333\t49\t2\n[Moyenne_position]\t24\t"))
        << s.out.toStdString();
    EXPECT_EQ(s.out.count('\n'), 8) << "two keyword rows, the separator, five aggregates";
}

TEST_F(CliStats, DatesIllisiblesEtExemple) {
    QByteArray h = lit("positions.csv");
    // The appended été record has an unreadable day. It must be skipped and reported on stderr, so
    // été still shows 9 and not 5.
    h += "3x/03/2026\t5\t\xE9t\xE9\ts.com\t\t\t\t\r\n";
    ecrit("positions.csv", h);
    Sortie s = lance({"--site", "1", "--period", "1", "--today", "02/03/2026"});
    EXPECT_EQ(s.code, 0);
    EXPECT_TRUE(s.out.startsWith(QString::fromUtf8("été\t9\t3\t9\t0\t0\t"))) << s.out.toStdString();
    EXPECT_TRUE(s.err.contains("1 history rows")) << s.err.toStdString();

    // The site name Exemple prints keywords that none of the folder's files hold.
    s = lance({"--site", "Exemple", "--today", "02/03/2026"});
    EXPECT_TRUE(
        s.out.startsWith("Up keyword\t4\t8\t4\t0\t\t\t\t\t\t\t1\nEqual Keyword\t15\t0\t10\t1"))
        << s.out.toStdString();
}

TEST_F(CliStats, ArgumentsRefuses) {
    // Every list must be refused with exit code 2, an empty stdout and a message on stderr. The
    // lists are: no site, --site without a value, period 7, an impossible day, sort column 5,
    // --sort without --grid, --period with --from, and an unknown option.
    const QList<QStringList> cas = {
        {},
        {"--site"},
        {"--site", "1", "--period", "7"},
        {"--site", "1", "--from", "31/02/2026"},
        {"--site", "1", "--grid", "--sort", "5"},
        {"--site", "1", "--sort", "1"},
        {"--site", "1", "--period", "1", "--from", "01/03/2026"},
        {"--site", "1", "--bogus"},
    };
    for (const QStringList& a : cas) {
        SCOPED_TRACE(a.join(' ').toStdString());
        const Sortie s = lance(a);
        EXPECT_EQ(s.code, 2);
        EXPECT_TRUE(s.out.isEmpty());
        EXPECT_FALSE(s.err.isEmpty());
    }
}
