// The unattended start: the countdown with its network test per tick, the search of every
// site at zero, the close afterwards; and the program itself started with "0 2" or "close".
#include "Fenetre_Test.h"

#include "Standin.h"
#include "search/c_Lance_recherche.h"
#include "ui/Demarrage_Auto.h"
#include "ui/Fenetre_Recherche.h"
#include "ui/Page_Avancee.h"
#include "ui/Plateau.h"
#include "vues/TPanneau.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <deque>

using namespace vantrel;
using vantrel::test::Fenetre_Test;
using vantrel::test::Reponse_Script;
using vantrel::test::Script;
using vantrel::test::Standin;

namespace {

// Conf3.csv template, tab-separated with CRLF rows, that sets Tempo_Google to 0 and leaves the
// command empty; "auto close" stays %1 so conf() can write 1 or 0 there.
constexpr const char* Conf_Rapide = "Max_Recherche_Global\t100\r\nTempo_Google\t0\r\n"
                                    "Id_Periode\t2\r\nmode auto\t0\r\nColor_result\t0\r\n"
                                    "commande\t\r\nauto close\t%1\r\nauto report\t0\r\n";

// Fixture for a window opened as an unattended start, backed by the scripted standin: three
// keywords on two sites, with a page answered at "/" for the network test.
class Demarrage_Test : public Fenetre_Test {
protected:
    void SetUp() override {
        Fenetre_Test::SetUp();
        s.script(QStringLiteral("alpha"),
                 Script::Classement(100, {{3, "http://www.exemple.fr/alpha.html"}}));
        s.script(QStringLiteral("beta"), Script::Classement(100, {}));
        s.script(QStringLiteral("gamma"), Script::Classement(100, {{2, "http://www.autre.fr/g"}}));
        s.route("/", Reponse_Script(200, "<html>bing</html>"));
        s.ecrit_hosts(dossier);
        ecrit(QStringLiteral("URL.csv"), "www.exemple.fr\t1\t1\r\nwww.autre.fr\t1\t2\r\n");
        ecrit(QStringLiteral("MotClef.csv"),
              "alpha\twww.exemple.fr\t3\r\nbeta\twww.exemple.fr\t3\r\n"
              "gamma\twww.autre.fr\t3\r\n");
        // Every test starts without auto close; a test that wants the program to close after its
        // run calls conf(true) before opening the window.
        conf(false);
    }
    void conf(bool ferme) {
        ecrit(QStringLiteral("Conf3.csv"),
              QString::fromLatin1(Conf_Rapide).arg(ferme ? 1 : 0).toLatin1());
    }
    // The window of an unattended start, its countdown shortened, its texts recorded.
    void ouvre_sans_surveillance(int compte, int intervalle_ms) {
        // The arguments are those of a "0 N" start line. With compte 3 there are three ticks, each
        // with one network test: "dans 2 secondes", "dans 1 seconde", then the run.
        f = std::make_unique<TForm1>(dossier,
                                     QStringList{QStringLiteral("0"), QString::number(compte)});
        f->Attente_Fermeture_Ms = 0;
        f->TabSheet7->Modelent->setChecked(false);
        // Both waits are shortened alike, so a failed network test does not slow the test down to
        // the real retry pace.
        f->Demarrage->Intervalle_Ms = intervalle_ms;
        f->Demarrage->Intervalle_Echec_Ms = intervalle_ms;
        // The old hook is copied first so the window still shows each text; calling
        // f->Demarrage->Statut from inside the new lambda would call the lambda itself.
        const auto statut = f->Demarrage->Statut;
        f->Demarrage->Statut = [this, statut](const QString& t) {
            statuts << t;
            statut(t);
        };
        QObject::connect(f.get(), &TForm1::Fermeture_Finie, [this] { ++finies; });
        // Shown minimised, as an unattended start shows the window.
        f->showMinimized();
    }
    int bing() const {
        int n = 0;
        for (const auto& r : s.requetes())
            // The news panel's own connection test asks with HEAD.
            n += r.chemin == "/" && r.hote == "www.bing.com" && r.methode == "GET";
        return n;
    }
    // Pumps events until fini returns true, for 20 s by default.
    bool attend(const std::function<bool()>& fini, int max_ms = 20000) {
        return QTest::qWaitFor(fini, max_ms);
    }

    Standin s;
    QStringList statuts;
    int finies = 0;
};

} // namespace

TEST_F(Demarrage_Test, CountdownTestsTheNetworkEachTickThenSearchesEverySite) {
    ouvre_sans_surveillance(3, 100);
    // No tray here: minimised on the taskbar, not hidden out of reach.
    QCoreApplication::processEvents();
    if (!Plateau::Disponible()) {
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->isMinimized());
    }
    // It first waits for a search to start: on its own, !En_Cours() would already hold before the
    // countdown has launched the run.
    ASSERT_TRUE(attend([&] { return !s.recherches().empty(); }));
    ASSERT_TRUE(attend([&] { return !f->Recherche_Fenetre()->En_Cours(); }));
    EXPECT_EQ(statuts, (QStringList{QStringLiteral("Mise à jour dans 2 secondes"),
                                    QStringLiteral("Mise à jour dans 1 seconde"),
                                    QStringLiteral("mise à jours en cours")}));
    // One network test per tick of the three-tick countdown.
    EXPECT_EQ(bing(), 3);
    EXPECT_FALSE(f->Demarrage->Timer_maj.isActive());
    // Every site of the "Tous" item, and the run's summary.
    const QByteArray h = lit(QStringLiteral("positions.csv"));
    for (const char* r : {"15/03/2024\t3\talpha\twww.exemple.fr\t", "\tbeta\twww.exemple.fr\t",
                          "15/03/2024\t2\tgamma\twww.autre.fr\t"})
        EXPECT_NE(h.indexOf(r), -1) << r;
    // Both the status bar and the tray balloon end on the run's summary text.
    EXPECT_EQ(f->StatusBar->text(), f->Recherche_Fenetre()->Controleur().Texte_Bilan);
    EXPECT_EQ(f->Icone_Plateau->Derniere_Bulle(), f->Recherche_Fenetre()->Controleur().Texte_Bilan);
    // Without "auto close" the program stays: the close would be posted at the run's end.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(finies, 0);
    EXPECT_TRUE(boites.empty());
}

TEST_F(Demarrage_Test, WithOneSiteTheConfiguredSiteIsSearchedAndAutoCloseEnds) {
    ecrit(QStringLiteral("URL.csv"), "www.exemple.fr\t1\t1\r\n");
    conf(true);
    // With a count of 1 there is no countdown text, so the first status is already the run's.
    ouvre_sans_surveillance(1, 50);
    ASSERT_TRUE(attend([&] { return finies > 0; }));
    const QByteArray h = lit(QStringLiteral("positions.csv"));
    EXPECT_NE(h.indexOf("15/03/2024\t3\talpha\twww.exemple.fr\t"), -1) << h.constData();
    EXPECT_EQ(statuts.value(0), QStringLiteral("mise à jours en cours"));
    // The window reached the last step of its close sequence, and that sequence wrote the backup
    // checked next.
    EXPECT_EQ(f->StatusBar->text(), QStringLiteral("close 19"));
    EXPECT_TRUE(QFile::exists(dossier + QStringLiteral("save/positions.csv")));
    EXPECT_TRUE(boites.empty());
}

TEST_F(Demarrage_Test, TwentyFailedNetworkTestsStopTheCountdown) {
    // Every connection test now fails, because nothing listens on that port.
    ecrit(QStringLiteral("hosts.csv"),
          "www.bing.com\t127.0.0.1:" + QByteArray::number(Standin::Port_Ferme()) + "\r\n");
    ouvre_sans_surveillance(3, 10);
    ASSERT_TRUE(
        attend([&] { return statuts.size() >= 20 && !f->Demarrage->Timer_maj.isActive(); }));
    // The countdown stopped: what was posted before is all that can still come.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QStringList attendus;
    for (int i = 1; i <= 20; ++i)
        attendus << QStringLiteral("test connection %1/20").arg(i);
    // A failed test never counts down, so each status is a retry number and Compte stays at 3.
    // After the twentieth failure the timer stops, and no search is made.
    EXPECT_EQ(statuts, attendus);
    EXPECT_EQ(f->Demarrage->Echecs, 20);
    EXPECT_EQ(f->Demarrage->Compte, 3);
    EXPECT_TRUE(s.recherches().empty());
    EXPECT_TRUE(boites.empty());
}

// Drives Demarrage_Auto without a window. Its four hooks are lambdas that replay the network
// answers in order and record the texts, the timer intervals and whether the run was launched.
TEST(Demarrage_Auto_Seul, RetriesThenCountsOnSecondBySecondAndARunningSearchEndsItQuietly) {
    struct Cas {
        const char* nom;
        std::vector<bool> reseau;
        bool libre;
        QStringList textes;
        bool lance;
    };
    // Retries: two failures give two retry texts, then the first success counts down to 1 and the
    // second one launches. Already running: the network is fine, but the search is busy, so only
    // an empty text is given and Lance is never called.
    const Cas cas[] = {
        {"retries",
         {false, false, true, true},
         true,
         {QStringLiteral("test connection 1/20"), QStringLiteral("test connection 2/20"),
          QStringLiteral("Mise à jour dans 1 seconde"), QStringLiteral("mise à jours en cours")},
         true},
        {"search already running", {true}, false, {QString()}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Demarrage_Auto d;
        d.Intervalle_Ms = 10;
        d.Intervalle_Echec_Ms = 40;
        // The answers are used front first; the later check that the deque is empty shows that the
        // number of network tests equals the number of answers.
        std::deque<bool> reseau(c.reseau.begin(), c.reseau.end());
        QStringList textes;
        QList<int> intervalles;
        bool lance = false;
        d.Test_Reseau = [&] {
            // Records the interval that the tick ran at. Failures switch the timer to
            // Intervalle_Echec_Ms (40) and a success switches it back to 10, which gives 10, 40,
            // 40, 10.
            intervalles << d.Timer_maj.interval();
            const bool ok = reseau.front();
            reseau.pop_front();
            return ok;
        };
        d.Statut = [&](const QString& t) { textes << t; };
        d.Recherche_Libre = [&] { return c.libre; };
        d.Lance = [&] { lance = true; };
        // Counts down from 2.
        d.Demarre(2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.Timer_maj.isActive(); }, 10000));
        EXPECT_FALSE(d.Timer_maj.isActive());
        EXPECT_EQ(textes, c.textes);
        EXPECT_EQ(lance, c.lance);
        EXPECT_TRUE(reseau.empty());
        // Only the retries case has four answers.
        if (c.reseau.size() == 4) {
            // Back to one tick a second after the retries.
            EXPECT_EQ(intervalles, (QList<int>{10, 40, 40, 10}));
        }
    }
    const Demarrage_Auto d;
    // Plural above one, singular for 0, as for 1 in the status lists above.
    EXPECT_EQ(d.Texte_Compte(14), QStringLiteral("Mise à jour dans 14 secondes"));
    EXPECT_EQ(d.Texte_Compte(0), QStringLiteral("Mise à jour dans 0 seconde"));
}

// The program itself, as the session starts it.
class Programme_Test : public Demarrage_Test {
protected:
    // Environment of the child program: its data folder is the test folder, and its config and
    // home are the temporary folder, so the startup entry is written under config/autostart. The
    // offscreen platform lets it run without a display.
    QProcessEnvironment environnement() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("VANTREL_HOME"), dir.path());
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        e.insert(QStringLiteral("HOME"), config.path());
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return e;
    }
    QTemporaryDir config;
};

// Runs the real program with "0 2" and auto close on, so it must leave on its own once its run has
// ended.
TEST_F(Programme_Test, ZeroTwoSearchesEverySiteTwoTicksAfterThePaintAndCloses) {
    conf(true);
    QProcess p;
    p.setProcessEnvironment(environnement());
    p.start(QStringLiteral(VANTREL_PROGRAMME), {QStringLiteral("0"), QStringLiteral("2")});
    ASSERT_TRUE(p.waitForStarted());
    const bool fini = p.waitForFinished(60000);
    // A program that hangs is killed so that no process outlives the test. Its stderr is shown
    // when the test fails.
    if (!fini)
        p.kill();
    ASSERT_TRUE(fini) << p.readAllStandardError().constData();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);

    // Two network tests a second apart, then the searches.
    std::vector<qint64> tests;
    qint64 premiere_recherche = -1;
    for (const auto& r : s.requetes()) {
        if (r.chemin == "/" && r.hote == "www.bing.com" && r.methode == "GET")
            tests.push_back(r.recu_ms);
        else if (r.est_recherche() && premiere_recherche < 0)
            premiere_recherche = r.recu_ms;
    }
    ASSERT_EQ(tests.size(), 2u);
    ASSERT_GE(premiere_recherche, 0);
    // One tick apart, with 200 ms of room for timer slack.
    EXPECT_GE(tests[1] - tests[0], 800);
    EXPECT_GE(premiere_recherche, tests[1]);

    // The child program dates its rows by the real clock, unlike the in-process window tests,
    // whose rows read 15/03/2024.
    const QByteArray jour = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
    const QByteArray h = lit(QStringLiteral("positions.csv"));
    for (const QByteArray& r :
         {jour + "\t3\talpha\twww.exemple.fr\t", jour + "\t2\tgamma\twww.autre.fr\t"})
        EXPECT_NE(h.indexOf(r), -1) << r.constData();
    EXPECT_TRUE(QFile::exists(dossier + QStringLiteral("save/positions.csv")));

    // The first start registered the program with the session.
    QFile entree(config.path() + QStringLiteral("/autostart/vantrel.desktop"));
    ASSERT_TRUE(entree.open(QIODevice::ReadOnly));
    const QByteArray e = entree.readAll();
    // The entry starts the canonical program path, quoted, with "15 15".
    EXPECT_NE(e.indexOf("\nExec=\"" +
                        QFileInfo(QStringLiteral(VANTREL_PROGRAMME)).canonicalFilePath().toUtf8() +
                        "\" 15 15\n"),
              -1)
        << e.constData();
}

TEST_F(Programme_Test, AnUnwritableStartupFolderDoesNotHoldTheUnattendedRunBack) {
    conf(true);
    // "autostart" is a file: the entry cannot be written, whoever runs the test.
    QFile bouchon(config.path() + QStringLiteral("/autostart"));
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    QProcess p;
    p.setProcessEnvironment(environnement());
    p.start(QStringLiteral(VANTREL_PROGRAMME), {QStringLiteral("0"), QStringLiteral("1")});
    // The message waits for the user; the search and the close go on meanwhile.
    const bool fini = p.waitForFinished(60000);
    if (!fini)
        p.kill();
    ASSERT_TRUE(fini);
    EXPECT_EQ(p.exitCode(), 0);
    // alpha's row shows that the run finished despite the failed startup entry.
    const QByteArray jour = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
    EXPECT_NE(lit(QStringLiteral("positions.csv")).indexOf(jour + "\t3\talpha\twww.exemple.fr\t"),
              -1);
}

TEST_F(Programme_Test, CloseExitsAtOnceWithoutWindowNorFile) {
    // Lists the data folder before the start, to show afterwards that "close" adds or removes
    // nothing there.
    const QStringList avant = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QProcess p;
    // Not even a display is needed.
    QProcessEnvironment e = environnement();
    // Removes every display variable, so the test fails if the program tries to open a window.
    for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        e.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(e);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral(VANTREL_PROGRAMME), {QStringLiteral("close"), QStringLiteral("20")});
    ASSERT_TRUE(p.waitForFinished(10000));
    // Well below the 10 s wait, so a program that starts a countdown or a run before leaving fails
    // this check.
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), avant);
    // Nothing is written in config: no startup entry, and no other settings either.
    EXPECT_TRUE(QDir(config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // No request reached the standin, so not even a network test was made.
    EXPECT_TRUE(s.requetes().empty());
}
