// vantrel-cli's analytics commands as a subprocess, against the stand-in's analytics service.
#include "Attente.h"
#include "Dossier_Cli.h"
#include "Standin_Analytics.h"
#include "store/Recherche.h"
#include "store/TableauAnsiString.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

class Cli_Analytics : public ::testing::Test {
protected:
    // Members are built in declaration order, so s exists before ga is built from it.
    Standin s;
    Standin_Analytics ga{s};
    Dossier_Cli d;

    // Runs a command with text on its standard input.
    Resultat_Cli lance_avec(const QStringList& args, const QByteArray& entree) {
        // Unlike Dossier_Cli::Lance, this writes entree to stdin and closes the channel, so a
        // program reading to end of input can finish. On timeout it returns code -1 without
        // killing the process.
        QProcess p;
        p.setProcessEnvironment(d.environnement());
        p.start(QStringLiteral(VANTREL_CLI), QStringList{"--dir", d.chemin()} + args);
        p.write(entree);
        p.closeWriteChannel();
        Resultat_Cli r;
        if (!p.waitForFinished(30000))
            return r;
        r.code = p.exitCode();
        r.sortie = QString::fromUtf8(p.readAllStandardOutput());
        r.erreurs = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    void compte(const QByteArray& mdp) {
        // The password comes from standard input and ends at the newline; it is never an argument.
        ASSERT_EQ(lance_avec({"settings", "--password"}, mdp + "\n").code, 0);
        ASSERT_EQ(d.Lance({"settings", "--set", "email", "moi@exemple.test"}).code, 0);
    }
    void dossier(const QByteArray& id_b = "4242") {
        // Two sites; the third field of each row carries an id. The first row's "4242" matches the
        // id given to jour() below, and id_b lets a test change the second one.
        d.Ecrit("URL.csv",
                "www.a.fr\t1\t4242\t\t\t\t\t\t\t\r\nwww.b.fr\t1\t" + id_b + "\t\t\t\t\t\t\t\r\n");
        d.Ecrit("MotClef.csv",
                "hotel\twww.a.fr\t3\t\t\t\t\t\t\t\r\ngite\twww.b.fr\t3\t\t\t\t\t\t\t\r\n");
        QByteArray h;
        // Each date gets a hotel row and then a gite row. With --today 15/06/2024 and 7 days,
        // 12/06 and 10/06 fall inside the window and 01/06 does not.
        for (const char* date : {"12/06/2024", "10/06/2024", "01/06/2024"}) {
            h += QByteArray(date) +
                 "\t4\thotel\twww.a.fr\tq\t10\thttp://www.a.fr/hotel.html\t\t\t\r\n";
            h +=
                QByteArray(date) + "\t9\tgite\twww.b.fr\tq\t10\thttp://www.b.fr/gite.htm\t\t\t\r\n";
        }
        d.Ecrit("positions.csv", h);
        ga.ecrit_hosts(d.chemin() + "/");
        // Days 6 to 12 June each get two entries. The hotel page's count equals the day number, so
        // 12 June gives 12.
        for (int j = 6; j <= 12; ++j)
            ga.jour("4242", QDate(2024, 6, j),
                    {{"hotel pas cher", "/hotel.html", j}, {"\"gite\"", "/", 1}});
    }
    // Reads the H_Visites field of row ligne of positions.csv. Rows follow the order written by
    // dossier(): row 0 is hotel on 12/06 and row 2 is hotel on 10/06.
    QByteArray visites(int ligne) {
        Recherche h;
        h.Charge(d.chemin("positions.csv"));
        return h.Lit(ligne, H_Visites);
    }
};

} // namespace

TEST_F(Cli_Analytics, AccountIsStoredProtected) {
    compte("mot-de-passe-secret");
    // The raw file must never contain the password text.
    const QByteArray conf = d.Lit("Conf3.csv");
    EXPECT_FALSE(conf.contains("mot-de-passe-secret"));
    TableauAnsiString t;
    t.Charge(d.chemin("Conf3.csv"));
    // In Conf3.csv, email is row 9 and pwd is row 10; column 0 names the setting and column 1
    // holds its value.
    EXPECT_EQ(t.Lit(9, 0), "email");
    EXPECT_EQ(t.Lit(9, 1), "moi@exemple.test");
    EXPECT_EQ(t.Lit(10, 0), "pwd");
    EXPECT_FALSE(t.Lit(10, 1).isEmpty());
    const Resultat_Cli r = d.Lance({"settings"});
    EXPECT_TRUE(r.sortie.contains("email\tmoi@exemple.test\n"));
    // settings reports only that a password is set, never its value.
    EXPECT_TRUE(r.sortie.contains("pwd\tset\n"));
    EXPECT_FALSE(r.sortie.contains("secret"));
    // Never an argument; a tab would cut the row.
    EXPECT_EQ(d.Lance({"settings", "--set", "pwd", "x"}).code, 2);
    EXPECT_EQ(d.Lance({"settings", "--set", "email", "a\tb"}).code, 2);
}

TEST_F(Cli_Analytics, AFolderCopiedToAnotherAccountAsksForThePasswordAgain) {
    // Installed: the folder is the user's data folder, copied whole to another account.
    QTemporaryDir a, b;
    const QString dossier_a = a.path() + "/data/vantrel";
    const QString dossier_b = b.path() + "/data/vantrel";
    // Points the child environment at one account's data and config roots. Each later lance uses
    // whichever account was set last.
    auto compte_de = [&d = d](const QTemporaryDir& t) {
        d.environnement().insert("XDG_DATA_HOME", t.path() + "/data");
        d.environnement().insert("XDG_CONFIG_HOME", t.path() + "/config");
    };
    dossier();
    ASSERT_TRUE(QDir().mkpath(dossier_a));
    for (const char* f : {"URL.csv", "MotClef.csv", "positions.csv", "hosts.csv"})
        ASSERT_TRUE(QFile::copy(d.chemin(f), dossier_a + "/" + f));
    compte_de(a);
    // On timeout the code stays -1, but stderr is still read.
    auto lance = [&](const QString& dir, const QStringList& args, const QByteArray& entree = {}) {
        QProcess p;
        p.setProcessEnvironment(d.environnement());
        p.start(QStringLiteral(VANTREL_CLI), QStringList{"--dir", dir} + args);
        p.write(entree);
        p.closeWriteChannel();
        Resultat_Cli r;
        if (p.waitForFinished(30000))
            r.code = p.exitCode();
        r.erreurs = QString::fromUtf8(p.readAllStandardError());
        return r;
    };
    ASSERT_EQ(lance(dossier_a, {"settings", "--password"}, "secret\n").code, 0);
    ASSERT_EQ(lance(dossier_a, {"settings", "--set", "email", "moi@exemple.test"}).code, 0);
    // The key goes to the account's config folder, not the data folder, so copying the data does
    // not copy the key.
    EXPECT_FALSE(QFile::exists(dossier_a + "/protection.key")) << "never beside the data";
    EXPECT_TRUE(QFile::exists(a.path() + "/config/vantrel/protection.key"));
    ASSERT_EQ(lance(dossier_a, {"analytics", "--today", "15/06/2024"}).code, 0);
    ASSERT_EQ(ga.connexions().size(), 1u);

    ASSERT_TRUE(QDir().mkpath(dossier_b));
    for (const QString& f : QDir(dossier_a).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(dossier_a + "/" + f, dossier_b + "/" + f));
    compte_de(b);
    // The request count before the run, so the test can prove the failing run sends nothing.
    const size_t requetes = s.requetes().size();
    Resultat_Cli r = lance(dossier_b, {"analytics", "--today", "15/06/2024"});
    EXPECT_NE(r.code, 0);
    // Account b has no key that opens the copied password, so the run stops before any request and
    // asks for it again.
    EXPECT_TRUE(r.erreurs.contains("enter the password again")) << r.erreurs.toStdString();
    EXPECT_EQ(s.requetes().size(), requetes) << "nothing sent";
    EXPECT_EQ(ga.connexions().size(), 1u);

    // Typed again there, it signs in; the first account still does with its own copy.
    ASSERT_EQ(lance(dossier_b, {"settings", "--password"}, "secret\n").code, 0);
    EXPECT_EQ(lance(dossier_b, {"analytics", "--today", "15/06/2024"}).code, 0);
    EXPECT_EQ(ga.connexions().size(), 2u);
    // Back on account a, whose own key still opens the password stored in dossier_a.
    compte_de(a);
    EXPECT_EQ(lance(dossier_a, {"analytics", "--today", "15/06/2024"}).code, 0);
    EXPECT_EQ(ga.connexions().size(), 3u);
}

TEST_F(Cli_Analytics, PortableSecretsTravelWithTheFolderWhenChosen) {
    dossier();
    compte("secret");
    // Only 0 and 1 are accepted for this setting; 2 is a usage error.
    EXPECT_EQ(d.Lance({"settings", "--set", "portable secrets", "2"}).code, 2);
    ASSERT_EQ(d.Lance({"settings", "--set", "portable secrets", "1"}).code, 0);
    EXPECT_TRUE(d.Existe("protection.key"));
    // Group and other permission bits must be clear on the key kept in the folder.
    EXPECT_EQ(QFileInfo(d.chemin("protection.key")).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    TableauAnsiString t;
    t.Charge(d.chemin("Conf3.csv"));
    EXPECT_EQ(t.Lit(22, 0), "portable secrets") << "after the 22 rows the window reads";
    EXPECT_TRUE(d.Lance({"settings"}).sortie.contains("\nportable secrets\t1\n"));

    // Another account with the folder: the key came along.
    QTemporaryDir autre;
    // A config root with no key, so only the key kept in the folder can open the password.
    d.environnement().insert("XDG_CONFIG_HOME", autre.path());
    Resultat_Cli r = d.Lance({"analytics", "--today", "15/06/2024"});
    EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(ga.connexions().size(), 1u);

    // Chosen off again (by that account): the folder's key no longer opens anything there.
    ASSERT_EQ(d.Lance({"settings", "--set", "portable secrets", "0"}).code, 0);
    // The password is kept after switching off, now under that account's own key, which the third
    // account lacks.
    EXPECT_TRUE(d.Lance({"settings"}).sortie.contains("\npwd\tset\n"));
    QTemporaryDir troisieme;
    d.environnement().insert("XDG_CONFIG_HOME", troisieme.path());
    r = d.Lance({"analytics", "--today", "15/06/2024"});
    EXPECT_TRUE(r.erreurs.contains("enter the password again")) << r.erreurs.toStdString();
    // The refused run leaves the connexions() count at one.
    EXPECT_EQ(ga.connexions().size(), 1u);
}

TEST_F(Cli_Analytics, UpdatePrintsEachProfileAndDayAndFillsTheHistory) {
    dossier();
    compte("secret");
    const Resultat_Cli r = d.Lance({"analytics", "--days", "7", "--today", "15/06/2024"});
    EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
    QStringList attendu;
    // One line per day from 6 to 12 June: profile 4242, the date in ISO form, then 2, and a last
    // field that is 2 on 10 and 12 June and 0 on the other days.
    for (int j = 6; j <= 12; ++j)
        attendu << QStringLiteral("4242\t2024-06-%1\t2\t%2")
                       .arg(j, 2, 10, QLatin1Char('0'))
                       .arg(j == 10 || j == 12 ? 2 : 0);
    EXPECT_EQ(r.sortie, attendu.join('\n') + '\n');
    EXPECT_EQ(visites(0), "12"); // 12/06: its page; the home page's keyword holds no "hotel"
    EXPECT_EQ(visites(1), "1");  // " gite " holds "gite", on the home page
    // Row 2 is hotel on 10/06, which gets that day's count of 10.
    EXPECT_EQ(visites(2), "10");
    EXPECT_EQ(visites(4), ""); // 01/06 is outside the 7 days
    EXPECT_EQ(ga.connexions().size(), 1u);
    EXPECT_FALSE(r.sortie.contains("secret"));
    EXPECT_FALSE(r.erreurs.contains("secret"));
}

TEST_F(Cli_Analytics, RefusedSignInAndMissingProfilesFail) {
    dossier();
    // The test expects this password to be refused, with nothing printed and nothing fetched.
    compte("faux");
    Resultat_Cli r = d.Lance({"analytics", "--today", "15/06/2024"});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.erreurs.contains("password error")) << r.erreurs.toStdString();
    EXPECT_EQ(r.sortie, "");
    EXPECT_TRUE(ga.donnees().empty());

    // The only site now uses profile 12345678, which has no data set up, so the run fails with a
    // French message. connexions() stays where the refused sign-in left it.
    d.Ecrit("URL.csv", "www.a.fr\t1\t12345678\t\t\t\t\t\t\t\r\n");
    r = d.Lance({"analytics", "--today", "15/06/2024"});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.erreurs.contains("Configuration manquante")) << r.erreurs.toStdString();
    EXPECT_EQ(ga.connexions().size(), 1u);
}

TEST_F(Cli_Analytics, AfterRunFollowsTheAutomaticSettings) {
    dossier();
    compte("secret");
    // With the automatic settings off, --after-run sends no request and still exits 0.
    Resultat_Cli r = d.Lance({"analytics", "--after-run", "--today", "15/06/2024"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(s.requetes().empty());
    ASSERT_EQ(d.Lance({"settings", "--set", "active ana", "1"}).code, 0);
    ASSERT_EQ(d.Lance({"settings", "--set", "auto ana", "1"}).code, 0);
    r = d.Lance({"analytics", "--after-run", "--today", "15/06/2024"});
    EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
    // With "active ana" and "auto ana" both on, only the 12 June line is printed.
    EXPECT_EQ(r.sortie, "4242\t2024-06-12\t2\t2\n");
    // --days 3 and --month 18 are refused as usage errors.
    EXPECT_EQ(d.Lance({"analytics", "--days", "3"}).code, 2);
    EXPECT_EQ(d.Lance({"analytics", "--month", "18"}).code, 2);
}

TEST_F(Cli_Analytics, SignalCutsATricklingRequest) {
    dossier();
    compte("secret");
    // One byte a second for ten minutes.
    Reponse_Script lent(200, QByteArray(600, 'x'), "application/atom+xml");
    lent.panne = Panne::Octet_Par_Seconde;
    s.route("/analytics/feeds/data", lent);
    // The same check runs for each of the three signals against a fresh process. vide_requetes()
    // clears the previous round's requests first.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        s.vide_requetes();
        QProcess p;
        p.setProcessEnvironment(d.environnement());
        p.start(QStringLiteral(VANTREL_CLI),
                {"--dir", d.chemin(), "analytics", "--days", "7", "--today", "15/06/2024"});
        // Waits until donnees() holds an entry, so the signal arrives while the slow response is
        // still trickling in.
        ASSERT_TRUE(Attend_Que([&] { return !ga.donnees().empty(); }, 20000));
        ASSERT_EQ(ga.donnees().size(), 1u);
        ::kill(static_cast<pid_t>(p.processId()), sig);
        QElapsedTimer t;
        t.start();
        ASSERT_TRUE(p.waitForFinished(15000));
        // The program must exit within 10 s of the signal, far short of the 600 s the response
        // would take.
        EXPECT_LT(t.elapsed(), 10000);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        // A normal exit with code 128 plus the signal number, e.g. 130 for SIGINT (2), not death
        // by the signal.
        EXPECT_EQ(p.exitCode(), 128 + sig) << p.readAllStandardError().toStdString();
        EXPECT_EQ(ga.donnees().size(), 1u);
        // The lock file must be gone even after an interrupted run.
        EXPECT_FALSE(d.Existe("vantrel.lock"));
    }
}

TEST_F(Cli_Analytics, ParsePrintsTheRowsOfEveryFileInOrder) {
    const QDate j(2024, 3, 1);
    d.Ecrit("p1.xml", Standin_Analytics::Page_Entrees(
                          "1", j, {{"\"a b\"  +c", "/", 3}, {"d", "/x.html", 4}}, 1, 1000, 2500));
    d.Ecrit("p2.xml", Standin_Analytics::Page_Entrees("1", j, {{QString::fromUtf8("été"), "/é", 5}},
                                                      1, 1000, 5));
    Resultat_Cli r = d.Lance({"analytics-parse", d.chemin("p1.xml"), d.chemin("p2.xml")});
    EXPECT_EQ(r.code, 0);
    // Keyword, path and count, one entry per line, with files in argument order. Here "\"a b\"
    // +c" gives " a b c", "/" gives an empty path, "/x.html" gives "/x.htm" and "/é" gives "/".
    EXPECT_EQ(r.sortie, QString::fromUtf8(" a b c\t\t3\nd\t/x.htm\t4\nété\t/\t5\n"));
    r = d.Lance({"analytics-parse", "--total", d.chemin("p1.xml")});
    // --total prints 2500, the last number passed to Page_Entrees for p1.xml.
    EXPECT_EQ(r.sortie, "2500\n");
    // A missing file gives exit code 1, not the usage-error code 2.
    EXPECT_EQ(d.Lance({"analytics-parse", d.chemin("absent.xml")}).code, 1);
}
