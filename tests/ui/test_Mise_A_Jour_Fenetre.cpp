// The self-update and the usage ping as the window runs them at start-up, and the program
// itself updating a portable copy against the stand-in's update server.
#include "Attente.h"
#include "Fenetre_Test.h"
#include "Standin_Update.h"
#include "ui/Mise_A_Jour_Fenetre.h"
#include "ui/TForm1.h"
#include "update/Adresses_Maj.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <csignal>
#include <sys/types.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Records the usage ping instead of starting the browser engine.
class Maj_Fenetre : public Fenetre_Test {
protected:
    void SetUp() override {
        Fenetre_Test::SetUp();
        // Each ping the window would send lands in pings. TearDown clears the hook once the window
        // is gone, because the lambda captures this fixture.
        Mise_A_Jour_Fenetre::Navigue_Stat_Test = [this](const QString& a) { pings << a; };
    }
    void TearDown() override {
        Fenetre_Test::TearDown();
        Mise_A_Jour_Fenetre::Navigue_Stat_Test = nullptr;
    }
    // Publishes the given version with the other Publication fields left at their defaults, then
    // writes hosts.csv in the program folder so the update addresses reach s. It must run before
    // ouvre(), whose start-up does the check.
    void publie(const QByteArray& version) {
        Publication p;
        p.version = version;
        Sert_Mise_A_Jour(s, p);
        Ecrit_Hosts_Maj(dossier, s);
    }
    Standin s;
    QStringList pings;
};

TEST_F(Maj_Fenetre, UpToDateWindowPingsTheStatisticsPageOnce) {
    publie("74");
    ouvre();
    // An empty Adresse_Stat() means no ping address was built in, so there is nothing to compare.
    if (Adresse_Stat().isEmpty())
        GTEST_SKIP() << "built without the usage ping";
    ASSERT_EQ(pings.size(), 1);
    // First start: no news configuration yet, so only the five markers.
    EXPECT_EQ(pings[0],
              QString::fromLatin1(Adresse_Stat()) + QStringLiteral("___tavelo").repeated(5));
    EXPECT_TRUE(f->StatusBar->text().isEmpty());
    // Every request s received is checked: none fetched the program file's path.
    for (const auto& r : s.requetes())
        EXPECT_NE(r.chemin, "/stat/v3/vantrel") << "an up-to-date program downloads nothing";
}

TEST_F(Maj_Fenetre, PingCarriesTheConfiguredFeedAsItIs) {
    publie("74");
    // The feed address carries a query with two parameters joined by &. The expected ping holds it
    // byte for byte, between the statistics address and the markers.
    ecrit("rss_conf.txt", "site\r\nhttp://site.test/\r\ntitre\r\nT\r\npage\r\nhttp://p.test/\r\n"
                          "flux\r\nhttp://flux.test/rss.xml?a=1&b=2\r\nlangue\r\nFR\r\n");
    ouvre();
    if (Adresse_Stat().isEmpty())
        GTEST_SKIP() << "built without the usage ping";
    ASSERT_EQ(pings.size(), 1);
    EXPECT_EQ(pings[0].toStdString(),
              (QString::fromLatin1(Adresse_Stat()) + "http://flux.test/rss.xml?a=1&b=2" +
               QStringLiteral("___tavelo").repeated(5))
                  .toStdString());
}

TEST_F(Maj_Fenetre, UnreachableServerNeitherPingsNorAnnounces) {
    ecrit("hosts.csv",
          "www.vantrel.example\t127.0.0.1:" + QByteArray::number(Standin::Port_Ferme()) + "\r\n");
    ouvre();
    EXPECT_TRUE(pings.isEmpty());
    EXPECT_TRUE(f->StatusBar->text().isEmpty());
}

TEST_F(Maj_Fenetre, NewerBuildNotDownloadedIsAnnouncedAndTheClickOpensItsPage) {
    // The test program is not named "vantrel": it is told about the build, never updated.
    publie("75");
    ouvre();
    const QString annonce = f->StatusBar->text();
    EXPECT_TRUE(annonce.contains("75")) << annonce.toStdString();
    EXPECT_TRUE(annonce.startsWith("La version 75")) << "in the interface language";
    QList<QUrl> ouvertes;
    // Ouvre_Url is replaced so that the click's address is recorded here; returning true reports
    // it as opened.
    f->Ouvre_Url = [&](const QUrl& u) {
        ouvertes << u;
        return true;
    };
    QTest::mouseClick(f->StatusBar, Qt::LeftButton);
    ASSERT_EQ(ouvertes.size(), 1);
    EXPECT_EQ(ouvertes[0].toString().toUtf8(), Page_Annonce(QStringLiteral("francais")));
    for (const auto& r : s.requetes())
        EXPECT_NE(r.chemin, "/stat/v3/vantrel");
    // Another text on the status bar: a click there opens nothing.
    f->Statut(QStringLiteral("autre chose"));
    QTest::mouseClick(f->StatusBar, Qt::LeftButton);
    // Still one address: the click opens the page only while the announcement is the status text.
    EXPECT_EQ(ouvertes.size(), 1);
}

// The program itself, copied as "vantrel" into a portable folder.
class Programme_Maj : public ::testing::Test {
protected:
    // Copies the built program, whose path VANTREL_PROGRAMME gives, into a fresh temporary folder
    // under the name "vantrel"; each case then runs it from there.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dossier = dir.path() + QStringLiteral("/");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VANTREL_PROGRAMME), dossier + "vantrel"));
    }
    // VANTREL_HOME is dropped, and HOME and the XDG folders point at config, so settings paths
    // taken from these variables land in a temporary folder. The offscreen platform lets the child
    // run without a display.
    QProcessEnvironment environnement() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove(QStringLiteral("VANTREL_HOME"));
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        e.insert(QStringLiteral("XDG_DATA_HOME"), config.path());
        e.insert(QStringLiteral("HOME"), config.path());
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return e;
    }
    // Returns the bytes of a file in the folder, or an empty array when it cannot be opened, so a
    // missing file compares equal to an empty one.
    QByteArray lit(const QString& nom) const {
        QFile f(dossier + nom);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool attend(const std::function<bool()>& fini, int ms) { return Attend_Que(fini, ms); }
    QTemporaryDir dir;
    QTemporaryDir config;
    QString dossier;
    Standin s;
};

// The published build is a shell script that appends "$0|$#|$(pwd)" to lances.txt beside itself.
// From that line the case sees that it ran, under which path, with how many arguments and from
// which folder.
const QByteArray Script_Nouveau = "#!/bin/sh\n# build 75\n"
                                  "echo \"$0|$#|$(pwd)\" >> \"$(dirname \"$0\")/lances.txt\"\n";

TEST_F(Programme_Maj, DownloadsTheSignedBuildStartsItAndEnds) {
    // Sert_Mise_A_Jour signs with the development pair, so a program built with another public key
    // would reject the download; the case then does not apply.
    if (Cle_Publique_Maj() != Paire_Ed25519::Developpement().publique)
        GTEST_SKIP() << "built with another update key";
    Publication p;
    p.version = "75";
    p.programme = Script_Nouveau;
    Sert_Mise_A_Jour(s, p);
    Ecrit_Hosts_Maj(dossier, s);
    {
        QFile f(dossier + "Vantrel update");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QProcess prog;
    prog.setProcessEnvironment(environnement());
    prog.start(dossier + "vantrel", {});
    ASSERT_TRUE(prog.waitForStarted());
    // Up to a minute to download, verify, start the new build and end. A hung process is killed
    // before the failure reports its standard error.
    const bool fini = prog.waitForFinished(60000);
    if (!fini)
        prog.kill();
    ASSERT_TRUE(fini) << prog.readAllStandardError().constData();
    EXPECT_EQ(prog.exitCode(), 0);
    EXPECT_EQ(lit("vantrel_update"), Script_Nouveau);
    EXPECT_FALSE(QFile::exists(dossier + "Vantrel update"));
    ASSERT_TRUE(attend([&] { return QFile::exists(dossier + "lances.txt"); }, 10000));
    // Traced: $0 is the folder plus "vantrel_update", $# is 0, and pwd is dir.path(), which is the
    // folder without its trailing slash.
    EXPECT_EQ(lit("lances.txt"), (dossier + "vantrel_update|0|" + dir.path() + "\n").toUtf8());
    for (const QString& f : QDir(dossier).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(f.endsWith(".part")) << f.toStdString();
    bool ping = false;
    for (const auto& r : s.requetes())
        ping = ping || r.chemin == "/stat/";
    EXPECT_FALSE(ping) << "no usage ping while an update is under way";
}

TEST_F(Programme_Maj, BadSignatureDeletesTheDownloadAndTheStartGoesOn) {
    Publication p;
    p.version = "75";
    p.programme = Script_Nouveau;
    // The signature served does not match. The program must fetch vantrel.sig, discard the
    // download and carry on starting.
    p.signature = Forme_Signature::Mauvaise;
    Sert_Mise_A_Jour(s, p);
    Ecrit_Hosts_Maj(dossier, s);
    QProcess prog;
    prog.setProcessEnvironment(environnement());
    prog.start(dossier + "vantrel", {});
    ASSERT_TRUE(prog.waitForStarted());
    // The news configuration is written after the update step: the start went on.
    const bool suite = attend([&] { return QFile::exists(dossier + "rss_conf.txt"); }, 60000);
    // The program goes on running as the window, so it is killed once the configuration file
    // appears and before the checks run.
    prog.kill();
    prog.waitForFinished();
    ASSERT_TRUE(suite);
    QStringList chemins;
    for (const auto& r : s.requetes())
        chemins << QString::fromLatin1(r.chemin);
    EXPECT_TRUE(chemins.contains("/stat/v3/vantrel.sig")) << chemins.join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(dossier + "vantrel_update"));
    EXPECT_FALSE(QFile::exists(dossier + "lances.txt"));
    for (const QString& f : QDir(dossier).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(f.endsWith(".part")) << f.toStdString();
}

TEST_F(Programme_Maj, UpdateCopyReplacesTheProgramWhichThenRemovesIt) {
    // The program as the update copy "temp", an older program file beside it, the user's
    // language files.
    ASSERT_TRUE(QFile::rename(dossier + "vantrel", dossier + "temp"));
    // An older program file that the update copy must overwrite.
    const QByteArray ancien = "#!/bin/sh\n# build 73\nexit 0\n";
    for (const auto& [nom, octets] :
         std::vector<std::pair<QString, QByteArray>>{{"vantrel", ancien},
                                                     {"stat", "older still"},
                                                     {"lang/francais.csv", "mes textes\r\n"}}) {
        QDir().mkpath(QFileInfo(dossier + nom).absolutePath());
        QFile f(dossier + nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    Sert_Mise_A_Jour(s, Publication{}); // "74": the started program is up to date
    Ecrit_Hosts_Maj(dossier, s);
    QProcessEnvironment e = environnement();
    // The started program pings the statistics page through the browser engine.
    e.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    QProcess copie;
    copie.setProcessEnvironment(e);
    copie.start(dossier + "temp", {});
    ASSERT_TRUE(copie.waitForStarted());
    const bool fini = copie.waitForFinished(60000);
    if (!fini)
        copie.kill();
    ASSERT_TRUE(fini) << copie.readAllStandardError().constData();
    EXPECT_EQ(copie.exitCode(), 0);
    // The user's own lang/francais.csv was kept as francais.old, and the stat file was removed.
    EXPECT_EQ(lit("lang/francais.old"), "mes textes\r\n");
    EXPECT_FALSE(QFile::exists(dossier + "stat"));
    EXPECT_EQ(lit("vantrel"), lit("temp")) << "the update copy put itself in place";

    // The program it started removes the update copy, writes its own language tables and
    // keeps running as the window.
    const bool nettoye = attend([&] { return !QFile::exists(dossier + "temp"); }, 60000);
    const bool tables = attend([&] { return QFile::exists(dossier + "lang/francais.csv"); }, 60000);
    // Its process id is in the folder lock it holds.
    const qint64 pid = lit(QStringLiteral("vantrel.lock")).split('\n').value(0).toLongLong();
    // Killed before any expectation, so a failing check still leaves no window process running. A
    // missing lock gives pid 0, and then nothing is killed.
    if (pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    EXPECT_TRUE(nettoye);
    EXPECT_TRUE(tables);
    EXPECT_GT(pid, 0);
    EXPECT_EQ(lit("lang/francais.old"), "mes textes\r\n");
    // francais.csv now holds the program's own table rather than the user's text.
    EXPECT_NE(lit("lang/francais.csv"), "mes textes\r\n");
    int annonces = 0;
    for (const auto& r : s.requetes())
        annonces += r.chemin == "/stat/v3/version.txt";
    EXPECT_EQ(annonces, 2) << "each of the two programs checked";
}

} // namespace
