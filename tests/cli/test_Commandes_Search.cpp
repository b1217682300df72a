// vantrel-cli's search commands as a subprocess, on program folders and saved pages.
#include "Attente.h"
#include "Garde_Horloge.h"
#include "Standin.h"
#include "app/C_Config_avance.h"
#include "store/Recherche.h"
#include "store/Texte.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// fin leaves code at -1 when the process did not exit normally, so a death by signal reads
// differently from an exit code.
struct Sortie {
    int code = -1;
    QString out;
    QString err;
};

// Starts the program with the test's own environment and returns it for fin to wait on; the caller
// owns the QProcess until fin deletes it.
QProcess* demarre_cli(const QStringList& args) {
    auto* p = new QProcess;
    p->setProgram(QStringLiteral(VANTREL_CLI));
    p->setArguments(args);
    p->start();
    p->waitForStarted();
    return p;
}

// Waits up to 60 s, then reads both streams; a crash or death by signal gives code -1. The
// QProcess is deleted here, so p must not be used afterwards.
Sortie fin(QProcess* p) {
    p->waitForFinished(60000);
    Sortie s{p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1,
             QString::fromUtf8(p->readAllStandardOutput()),
             QString::fromUtf8(p->readAllStandardError())};
    delete p;
    return s;
}

// Starts and waits in one call, for runs that are not signalled midway.
Sortie cli(const QStringList& args) {
    return fin(demarre_cli(args));
}

// Replaces the file's contents with the given bytes; if the file cannot be opened, the test fails
// and nothing is written.
void ecrit(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// A program folder: settings, two sites (slots 1 and 3), keywords, hosts.csv to the stand-in.
class Cli : public ::testing::Test {
protected:
    // d keeps the trailing slash that every path below relies on. Settings row 0 is 100, row 8 is
    // empty, and every other row is "0".
    void SetUp() override {
        d = tmp.path() + QLatin1Char('/');
        QByteArray conf;
        for (int i = 0; i < Nb_Reglages; ++i) {
            QByteArray v = "0";
            if (i == 0)
                v = "100";
            if (i == 8) // no interface language saved: French, the built-in default
                v = "";
            conf += QByteArray(Cles_Reglages[i]) + "\t" + v + "\r\n";
        }
        ecrit(d + QStringLiteral("Conf3.csv"), conf);
        // The blank second row leaves slot 2 empty, which puts the sites in slots 1 and 3.
        ecrit(d + QStringLiteral("URL.csv"), "blog.site.test\t1\r\n\t\r\nwww.autre.test\t1\r\n");
        // "résumé" is stored as Windows-1252 bytes, with é as E9, while the scripts below name it
        // as Unicode text.
        ecrit(d + QStringLiteral("MotClef.csv"), "un\tblog.site.test\t3\r\ndeux\tblog.site."
                                                 "test\t3\r\nr\xE9sum\xE9\twww.autre.test\t3\r\n");
        standin.ecrit_hosts(d);
        // Only "un" and "résumé" are scripted; the search test counts one keyword not found, which
        // leaves "deux".
        standin.script(QStringLiteral("un"),
                       Script::Classement(100, {{2, "http://blog.site.test/"}}));
        standin.script(QStringLiteral("résumé"),
                       Script::Classement(100, {{40, "http://www.autre.test/cv"}}));
    }
    // Loads positions.csv afresh on each call, so the checks see what the last run wrote.
    Recherche historique() const {
        Recherche h;
        h.Charge_Historique(d + QStringLiteral("positions.csv"));
        return h;
    }

    const Garde_Horloge horloge{QDate(2026, 3, 14)};
    Standin standin;
    QTemporaryDir tmp;
    QString d;
};

TEST_F(Cli, SearchTousLesSitesBilanEtAgregatsDesSeulsSitesConfigures) {
    const Sortie s =
        cli({QStringLiteral("--dir"), d, QStringLiteral("search"), QStringLiteral("--all"),
             QStringLiteral("--today"), QStringLiteral("14/03/2026")});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    // Three keywords are searched, two are found (un at 2, résumé at 40), one is not found and
    // there is no error. The status still says all of today's positions were found.
    EXPECT_EQ(s.out, QStringLiteral("searched\t3\nfound\t2\nnot found\t1\nerrors\t0\n"
                                    "status\tToutes les positions du jour ont été trouvées\n"))
        << s.out.toStdString();
    const Recherche h = historique();
    int mots = 0;
    QByteArrayList sites_resumes;
    // Rows whose keyword starts with "[" are aggregates, and their sites are collected once each
    // in file order; every other row counts as a keyword row. Every row carries today's date.
    for (int i = 0; i < h.Nombre(); ++i) {
        EXPECT_EQ(h.Cellule(i, H_Date), "14/03/2026");
        if (h.Cellule(i, H_MotClef).startsWith("[")) {
            if (!sites_resumes.contains(h.Lit(i, H_Site)))
                sites_resumes << h.Lit(i, H_Site);
        } else {
            ++mots;
        }
    }
    EXPECT_EQ(mots, 3);
    // Only the configured sites get aggregates, blog.site.test first.
    EXPECT_EQ(sites_resumes, (QByteArrayList{"blog.site.test", "www.autre.test"}));
    EXPECT_EQ(h.Position_Du_Jour("r\xE9sum\xE9", "www.autre.test"), 40);
    // The same run writes the competitor file.
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("Concurrence.csv")));

    // One site by slot or by pattern: everything is found today, nothing is asked.
    standin.vide_requetes();
    for (const QString& site : {QStringLiteral("3"), QStringLiteral("WWW.autre.test")}) {
        const Sortie t =
            cli({QStringLiteral("--dir"), d, QStringLiteral("search"), QStringLiteral("--site"),
                 site, QStringLiteral("--today"), QStringLiteral("14/03/2026")});
        EXPECT_EQ(t.code, 0);
        EXPECT_TRUE(t.out.startsWith(QStringLiteral("searched\t0\n"))) << t.out.toStdString();
    }
    EXPECT_TRUE(standin.recherches().empty());

    // Slot 2 is empty, so the run exits 1 with a message saying so; an unmatched pattern also
    // exits 1.
    const Sortie vide = cli({QStringLiteral("--dir"), d, QStringLiteral("search"),
                             QStringLiteral("--site"), QStringLiteral("2")});
    EXPECT_EQ(vide.code, 1);
    EXPECT_TRUE(vide.err.contains(QStringLiteral("empty")));
    EXPECT_EQ(cli({QStringLiteral("--dir"), d, QStringLiteral("search"), QStringLiteral("--site"),
                   QStringLiteral("nowhere.test")})
                  .code,
              1);
}

TEST_F(Cli, CtrlCAgitCommeStop) {
    Script lent = Script::Classement(100, {});
    // A 1.5 s answer keeps the first page loading while the signal is sent.
    lent.delai_ms = 1500;
    standin.script(QStringLiteral("un"), lent);
    QProcess* p =
        demarre_cli({QStringLiteral("--dir"), d, QStringLiteral("search"), QStringLiteral("--all"),
                     QStringLiteral("--today"), QStringLiteral("14/03/2026")});
    ASSERT_TRUE(Attend_Que([&] { return !standin.recherches().empty(); }, 20000));
    ::kill(static_cast<pid_t>(p->processId()), SIGINT);
    const Sortie s = fin(p);
    // 130 is 128 plus SIGINT's number 2.
    EXPECT_EQ(s.code, 130) << s.err.toStdString();
    // The page under way is cut and its keyword not recorded; nothing after it is asked.
    EXPECT_EQ(s.out, QStringLiteral("searched\t0\nfound\t0\nnot found\t0\nerrors\t0\n"
                                    "status\tRecherche non terminée\n"))
        << s.out.toStdString();
    // Only the interrupted request was made; the later keywords were never asked.
    EXPECT_EQ(standin.recherches().size(), 1u);
    // Position 0 means no row for "un" today.
    EXPECT_EQ(historique().Position_Du_Jour("un", "blog.site.test"), 0);
}

TEST_F(Cli, SignalDeFinGardeLesLignesDejaCherchees) {
    // A closed terminal or a kill during a long run: what was found is written, as for Stop.
    Script lent = Script::Classement(100, {});
    lent.delai_ms = 1500;
    // "deux" comes after "un" among site 1's keywords, so "un" is already found when the slow page
    // is cut.
    standin.script(QStringLiteral("deux"), lent);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        // Each signal starts with no positions file and an empty request record.
        QFile::remove(d + QStringLiteral("positions.csv"));
        standin.vide_requetes();
        QProcess* p = demarre_cli({QStringLiteral("--dir"), d, QStringLiteral("search"),
                                   QStringLiteral("--site"), QStringLiteral("1"),
                                   QStringLiteral("--today"), QStringLiteral("14/03/2026")});
        // Two requests mean "un" was answered and "deux" is under way.
        ASSERT_TRUE(Attend_Que([&] { return standin.recherches().size() >= 2; }, 20000));
        ASSERT_EQ(standin.recherches().size(), 2u);
        ::kill(static_cast<pid_t>(p->processId()), sig);
        const Sortie s = fin(p);
        // Worked: SIGINT 2 gives 130, SIGHUP 1 gives 129, SIGTERM 15 gives 143.
        EXPECT_EQ(s.code, 128 + sig) << s.err.toStdString();
        // The keyword that finished before the signal is written with its rank 2.
        EXPECT_EQ(historique().Position_Du_Jour("un", "blog.site.test"), 2);
        // The lock file is removed on the way out as well.
        EXPECT_FALSE(QFile::exists(d + QStringLiteral("vantrel.lock")));
    }
}

TEST_F(Cli, SearchAvecEchecsSortTroisSansPretendreToutTrouve) {
    Script erreur;
    // A 500 answer for "deux" makes that keyword fail.
    erreur.statut = 500;
    standin.script(QStringLiteral("deux"), erreur);
    const Sortie s =
        cli({QStringLiteral("--dir"), d, QStringLiteral("search"), QStringLiteral("--all"),
             QStringLiteral("--today"), QStringLiteral("14/03/2026")});
    // A finished run with errors exits 3, with the count on stderr and in the summary, and makes
    // no claim that everything was found.
    EXPECT_EQ(s.code, 3) << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral("completed with errors: 1 "))) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("errors\t1\n")));
    EXPECT_FALSE(s.out.contains(QStringLiteral("ont été trouvées"))) << s.out.toStdString();
    // The failed keyword is still recorded, with the value 9000.
    EXPECT_EQ(historique().Position_Du_Jour("deux", "blog.site.test"), 9000);
}

TEST_F(Cli, SearchDontUneSauvegardeEchoueSortEnErreurEnNommantLeFichier) {
    struct Cas {
        const char* fichier;
        bool positions_ecrites;
    };
    // Each case makes one saved file read-only. A read-only positions.csv leaves "résumé"
    // unrecorded, while a read-only Concurrence.csv still lets the positions be written.
    for (const Cas& c : std::vector<Cas>{{"positions.csv", false}, {"Concurrence.csv", true}}) {
        SCOPED_TRACE(c.fichier);
        QFile::remove(d + QStringLiteral("positions.csv"));
        // Yesterday's row gives positions.csv bytes to compare after the run.
        ecrit(d + QStringLiteral("positions.csv"), "13/03/2026\t5\tun\tblog.site.test\r\n");
        ecrit(d + QStringLiteral("Concurrence.csv"), "");
        const QString chemin = d + QLatin1String(c.fichier);
        const QByteArray avant = [&] {
            QFile f(chemin);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // The file is readable by its owner only, so writing it fails.
        ASSERT_TRUE(QFile::setPermissions(chemin, QFileDevice::ReadOwner));
        const Sortie s =
            cli({QStringLiteral("--dir"), d, QStringLiteral("search"), QStringLiteral("--all"),
                 QStringLiteral("--today"), QStringLiteral("14/03/2026")});
        // Write permission comes back before the checks, so the next case can rewrite the file.
        QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Exit 1, with the file's full path named on stderr and in the status line.
        EXPECT_EQ(s.code, 1) << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QStringLiteral("error: could not save"))) << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(chemin)) << s.err.toStdString();
        // The summary does not claim success either.
        EXPECT_FALSE(s.out.contains(QStringLiteral("Toutes les positions"))) << s.out.toStdString();
        EXPECT_TRUE(s.out.contains(QStringLiteral("status\t")) && s.out.contains(chemin))
            << s.out.toStdString();
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The read-only file keeps its bytes.
        EXPECT_EQ(f.readAll(), avant); // untouched
        EXPECT_EQ(historique().Position_Du_Jour("r\xE9sum\xE9", "www.autre.test"),
                  c.positions_ecrites ? 40 : 0);
    }
}

TEST_F(Cli, SearchSansConcurrentsLisiblesEnregistreLesPositions) {
    // Competitors are a by-product: a competitor file that cannot be read never keeps the
    // positions from being searched and written, and is not written over.
    ASSERT_TRUE(QDir().mkpath(d + QStringLiteral("Concurrence.csv")));
    // A folder named Concurrence.csv makes the competitor file impossible to read or write.
    const Sortie s =
        cli({QStringLiteral("--dir"), d, QStringLiteral("search"), QStringLiteral("--all"),
             QStringLiteral("--today"), QStringLiteral("14/03/2026")});
    // Exit 1 with the path named, yet "résumé" is recorded at 40 and the folder is left as a
    // folder.
    EXPECT_EQ(s.code, 1) << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(d + QStringLiteral("Concurrence.csv"))) << s.err.toStdString();
    EXPECT_EQ(historique().Position_Du_Jour("r\xE9sum\xE9", "www.autre.test"), 40);
    EXPECT_TRUE(QFileInfo(d + QStringLiteral("Concurrence.csv")).isDir());
}

TEST_F(Cli, SearchElagueLesConcurrentsCommeLaFenetreALaFermeture) {
    // The first competitor row is older than yesterday; the second is yesterday's.
    ecrit(d + QStringLiteral("Concurrence.csv"),
          "01/03\t1\thttp://vieux.test/\tun\t<b>t</b>\tx\r\n"
          "13/03\t2\thttp://hier.test/\tun\t<b>t</b>\tx\r\n");
    const Sortie s =
        cli({QStringLiteral("--dir"), d, QStringLiteral("search"), QStringLiteral("--site"),
             QStringLiteral("1"), QStringLiteral("--today"), QStringLiteral("14/03/2026")});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    QFile f(d + QStringLiteral("Concurrence.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lignes = f.readAll().split('\n');
    ASSERT_GE(lignes.size(), 2);
    // The older row is gone. Yesterday's row is kept and rewritten as ten tab-separated cells,
    // everything after the keyword empty, ending in CR before the LF the split removed.
    EXPECT_EQ(lignes.at(0), "13/03\t2\thttp://hier.test/\tun\t\t\t\t\t\t\r");
    // Today's page follows, beginning with its first result.
    EXPECT_TRUE(lignes.at(1).startsWith("14/03\t1\t")) << lignes.at(1).constData();
    EXPECT_EQ(lignes.size(), 1 + 10 + 1); // yesterday's row, today's page of 10, the end
}

TEST_F(Cli, CaracteresDeControleDesCellulesImprimesEnPointDInterrogation) {
    // ESC sequences (clear screen, window title), BEL, a C1 control from an unmapped byte.
    const QByteArray mot = "\x1b[2J\x1b]0;pwn\x07x\x81y";
    // The keyword goes into both the keywords file and yesterday's positions, so stats and search
    // both print it.
    ecrit(d + QStringLiteral("MotClef.csv"), mot + "\tblog.site.test\t3\r\n");
    ecrit(d + QStringLiteral("positions.csv"), "13/03/2026\t5\t" + mot + "\tblog.site.test\r\n");
    // A command of another file prints through the same filter.
    QFile conf(d + QStringLiteral("Conf3.csv"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    // The settings row whose key ends in "commande" gets the same text, which "settings" then
    // prints.
    const QByteArray reglages = conf.readAll().replace("commande\t0", "commande\t" + mot);
    conf.close();
    ecrit(d + QStringLiteral("Conf3.csv"), reglages);
    // Each control character, whether ESC, BEL or the byte 0x81, prints as a single "?", and the
    // rest of the text is kept.
    const QString attendu = QStringLiteral("?[2J?]0;pwn?x?y");
    struct Cas {
        const char* nom;
        QStringList args;
        bool sur_stderr;
    };
    // Search progress goes to stderr, while stats and settings go to stdout; neither stream may
    // contain ESC or BEL.
    for (const Cas& c :
         std::vector<Cas>{{"stats",
                           {QStringLiteral("stats"), QStringLiteral("--site"), QStringLiteral("1"),
                            QStringLiteral("--today"), QStringLiteral("14/03/2026")},
                           false},
                          {"search progress",
                           {QStringLiteral("search"), QStringLiteral("--site"), QStringLiteral("1"),
                            QStringLiteral("--today"), QStringLiteral("14/03/2026")},
                           true},
                          {"settings", {QStringLiteral("settings")}, false}}) {
        SCOPED_TRACE(c.nom);
        QProcess p;
        p.start(QStringLiteral(VANTREL_CLI), QStringList{QStringLiteral("--dir"), d} + c.args);
        ASSERT_TRUE(p.waitForFinished(60000));
        const QByteArray sortie = p.readAllStandardOutput();
        const QByteArray erreurs = p.readAllStandardError();
        EXPECT_FALSE(sortie.contains('\x1b'));
        EXPECT_FALSE(erreurs.contains('\x1b'));
        EXPECT_FALSE(sortie.contains('\x07') || erreurs.contains('\x07'));
        EXPECT_TRUE(QString::fromUtf8(c.sur_stderr ? erreurs : sortie).contains(attendu))
            << sortie.constData() << erreurs.constData();
    }
}

TEST_F(Cli, CaracteresDeControleDesArgumentsRedits) {
    // Messages repeat what was typed or found: a folder name, an option, a file name.
    const QString esc = QStringLiteral("\x1b[2J\x07");
    // A folder path ending in the escape text makes --dir fail and gets echoed back.
    const QString dossier = d + esc;
    // Each run exits non-zero and echoes the bad value with ESC and BEL shown as "?": the folder
    // for clean and backup, an unknown command, an unknown dedupe argument, an unreadable --today,
    // and a serp file.
    for (const QStringList& args : std::vector<QStringList>{
             {QStringLiteral("--dir"), dossier, QStringLiteral("clean")},
             {QStringLiteral("--dir"), dossier, QStringLiteral("backup")},
             {QStringLiteral("--dir"), d, esc},
             {QStringLiteral("--dir"), d, QStringLiteral("dedupe"), esc},
             {QStringLiteral("--dir"), d, QStringLiteral("search"), QStringLiteral("--today"), esc},
             {QStringLiteral("serp"), dossier, QStringLiteral("--pattern"), QStringLiteral("x")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const Sortie s = cli(args);
        EXPECT_NE(s.code, 0);
        EXPECT_TRUE(s.err.contains(QStringLiteral("?[2J?"))) << s.err.toStdString();
        EXPECT_FALSE(s.err.contains(QLatin1Char('\x1b')) || s.err.contains(QLatin1Char('\x07')));
    }
}

// One real saved page with two results.
TEST(Cli_Pages, SerpGardeUnExtraitDeTailleReelle) {
    const Sortie s =
        cli({QStringLiteral("serp"), QStringLiteral(VANTREL_PAGES "/fr_2016_extrait.html"),
             QStringLiteral("--pattern"), QStringLiteral("site.test")});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    const QStringList l = s.out.split(QLatin1Char('\n'));
    // Three header lines, two results, then the empty piece after the last newline.
    ASSERT_EQ(l.size(), 3 + 2 + 1);
    EXPECT_EQ(l[2], QStringLiteral("2"));
    // Each result line holds url, title and snippet separated by TABs; title and snippet keep
    // their raw HTML, up to the closing tags shown.
    const QStringList champs = l[3].split(QLatin1Char('\t'));
    ASSERT_EQ(champs.size(), 3);
    EXPECT_TRUE(champs[1].endsWith(QStringLiteral("ses positions - Blog</a>")));
    EXPECT_TRUE(
        champs[2].startsWith(QStringLiteral("<span class=\"st\"><span class=\"f\">12 mars")));
    EXPECT_TRUE(
        champs[2].endsWith(QStringLiteral("erreurs fréquentes à éviter ...</span><br><div>")))
        << champs[2].toStdString();
}

TEST(Cli_Pages, SerpSurUnePageSauvee) {
    const Sortie s = cli({QStringLiteral("serp"), QStringLiteral(VANTREL_PAGES "/fr_10.html"),
                          QStringLiteral("--pattern"), QStringLiteral("www.site.test"),
                          QStringLiteral("--start"), QStringLiteral("10")});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    const QStringList l = s.out.split(QLatin1Char('\n'));
    // The header lines give 0, the total 1230000 and position 16, counted from --start 10; ten
    // results follow.
    ASSERT_EQ(l.size(), 3 + 10 + 1);
    EXPECT_EQ(l[0], QStringLiteral("0"));
    EXPECT_EQ(l[1], QStringLiteral("1230000"));
    EXPECT_EQ(l[2], QStringLiteral("16"));
    EXPECT_EQ(l[3], QStringLiteral("http://www.alpha.test/\tAlpha : <b>référencement</b></a>\tLe "
                                   "<b>référencement</b> naturel expliqué<br><div>"));
    // A TAB inside a value is printed as a space.
    EXPECT_EQ(l[4], QStringLiteral("http://www.beta.test/guide.html\tGuide du "
                                   "<b>référencement</b></a>\tTout sur le SEO<br><div>"));

    const Sortie aucun =
        cli({QStringLiteral("serp"), QStringLiteral(VANTREL_PAGES "/aucun_fr.html"),
             QStringLiteral("--pattern"), QStringLiteral("x")});
    // A page with no results prints "1", an empty total and 0, the same shape as serp-json's
    // no-results answer.
    EXPECT_EQ(aucun.out, QStringLiteral("1\n\n0\n"));
    // A missing file exits 1, and an unknown --route exits 2.
    EXPECT_EQ(cli({QStringLiteral("serp"), QStringLiteral("/nonexistent.html"),
                   QStringLiteral("--pattern"), QStringLiteral("x")})
                  .code,
              1);
    EXPECT_EQ(cli({QStringLiteral("serp"), QStringLiteral(VANTREL_PAGES "/fr_10.html"),
                   QStringLiteral("--pattern"), QStringLiteral("x"), QStringLiteral("--route"),
                   QStringLiteral("firefox")})
                  .code,
              2);
}

TEST(Cli_Pages, QueryConvertitLeMotClef) {
    // --lang 1 gives hl=fr, and é is sent as its UTF-8 bytes in lower-case hex.
    const Sortie s = cli({QStringLiteral("query"), QStringLiteral("référencement gratuit"),
                          QStringLiteral("--lang"), QStringLiteral("1"), QStringLiteral("--num"),
                          QStringLiteral("100"), QStringLiteral("--start"), QStringLiteral("200"),
                          QStringLiteral("--pws")});
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.out, QStringLiteral("http://www.google.fr/search?q=r%c3%a9f%c3%a9rencement+"
                                    "gratuit&num=100&hl=fr&as_qdr=all&pwst=1&start=200&sa=N&"
                                    "pws=0\n"));
    // A character without a Windows-1252 form is stored, and so sent, as "?".
    EXPECT_TRUE(cli({QStringLiteral("query"), QStringLiteral("中"), QStringLiteral("--lang"),
                     QStringLiteral("0"), QStringLiteral("--num"), QStringLiteral("10"),
                     QStringLiteral("--start"), QStringLiteral("0")})
                    .out.contains(QStringLiteral("&q=%3f&")));
}

} // namespace
