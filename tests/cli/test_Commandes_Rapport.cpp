// vantrel-cli report and export, run as a subprocess on temporary program folders.
#include "Attente.h"
#include "Donnees_Rapport.h"
#include "Dossier_Cli.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

class Cli_Rapport : public ::testing::Test {
protected:
    Dossier_Cli d;
    void SetUp() override { Ecrit_Donnees_Rapport(d.chemin() + "/"); }
};

TEST_F(Cli_Rapport, ExportCsv) {
    // An aggregate row and cells that need quoting.
    Ecrit_Table(d.chemin("positions.csv"),
                {{"01/03/2026", "3", "mot, \"cité\"", "abc/def:1", "q", "1200", "http://a/,b", "5"},
                 {"01/03/2026", "14", "[Total_position]", "abc/def:1"},
                 {"01/03/2026", "7", "autre", "www.autre.fr", "q", "99", "http://www.autre.fr/"},
                 {"05/03/2026", "4", "zèbre", "abc/def:1", "q", "", "", "-1"}});
    // Only slot 1's rows come out. Dates are turned to year-month-day, and columns are reordered
    // from the stored date, position, keyword, site order into the header's order.
    const Resultat_Cli r = d.Lance({"export", "--site", "1"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    // Cells holding a comma or a quote are quoted, with inner quotes doubled. The aggregate row
    // has only four cells, so it prints empty url, results and visits and "true". An empty results
    // cell stays empty, visits of -1 stay -1, and each line ends in CRLF.
    EXPECT_EQ(r.sortie, QString::fromUtf8(
                            "date,site,keyword,position,url,results,visits,aggregate\r\n"
                            "2026-03-01,abc/def:1,\"mot, \"\"cité\"\"\",3,\"http://a/,b\",1200,5,"
                            "false\r\n"
                            "2026-03-01,abc/def:1,[Total_position],14,,,,true\r\n"
                            "2026-03-05,abc/def:1,zèbre,4,,,-1,false\r\n"));

    // --from and --to both include their own day: only the row dated on the --to day falls in
    // range, and --all takes every site.
    const Resultat_Cli j = d.Lance(
        {"export", "--all", "--format", "json", "--from", "02/03/2026", "--to", "05/03/2026"});
    ASSERT_EQ(j.code, 0) << j.erreurs.toStdString();
    const QJsonArray a = QJsonDocument::fromJson(j.sortie.toUtf8()).array();
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].toObject()["keyword"].toString(), QString::fromUtf8("zèbre"));
    EXPECT_EQ(a[0].toObject()["visits"].toInt(), -1);
    EXPECT_FALSE(a[0].toObject()["aggregate"].toBool());

    const Resultat_Cli p = d.Lance({"export", "--site", "www.autre.fr", "--format", "json"});
    EXPECT_EQ(QJsonDocument::fromJson(p.sortie.toUtf8()).array().size(), 1);
}

// Each case exits 2 with a message and no output: no site chosen, both --all and --site, an
// unknown format, an impossible date, and a slot with no site.
TEST_F(Cli_Rapport, ExportUsage) {
    const struct {
        QStringList args;
        int code;
    } cas[] = {{{"export"}, 2},
               {{"export", "--all", "--site", "1"}, 2},
               {{"export", "--all", "--format", "xml"}, 2},
               {{"export", "--all", "--from", "31/02/2026"}, 2},
               {{"export", "--site", "7"}, 2}}; // an empty slot
    for (const auto& c : cas) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Resultat_Cli r = d.Lance(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_FALSE(r.erreurs.isEmpty());
        EXPECT_TRUE(r.sortie.isEmpty());
    }
}

// A site pattern must name a configured site or the site of some record; the formula guard
// of CSV cells goes with --raw.
TEST_F(Cli_Rapport, ExportSiteInconnuEtBrut) {
    // Cells beginning with = or - get guarded in CSV, and a position written "+3" is read as 3 in
    // every format.
    Ecrit_Table(d.chemin("positions.csv"),
                {{"01/03/2026", "+3", "=1+1", "abc/def:1", "q", "12", "-x", "5"},
                 {"01/03/2026", "4", "mot", "ancien.fr"}});
    // An unknown pattern exits 2, and the message repeats it.
    const Resultat_Cli inconnu = d.Lance({"export", "--site", "nulle-part.fr"});
    EXPECT_EQ(inconnu.code, 2);
    EXPECT_TRUE(inconnu.erreurs.contains("nulle-part.fr")) << inconnu.erreurs.toStdString();
    EXPECT_TRUE(inconnu.sortie.isEmpty());

    const Resultat_Cli ancien = d.Lance({"export", "--site", "ancien.fr", "--format", "json"});
    EXPECT_EQ(ancien.code, 0) << "a site no longer configured still has its records";
    EXPECT_EQ(QJsonDocument::fromJson(ancien.sortie.toUtf8()).array().size(), 1);
    // A range starting after the site's only row gives the header alone, with exit 0.
    const Resultat_Cli hors_dates =
        d.Lance({"export", "--site", "ancien.fr", "--from", "02/03/2026"});
    EXPECT_EQ(hors_dates.code, 0);
    EXPECT_EQ(hors_dates.sortie, "date,site,keyword,position,url,results,visits,aggregate\r\n");

    const QString tete = "date,site,keyword,position,url,results,visits,aggregate\r\n";
    const Resultat_Cli garde = d.Lance({"export", "--site", "1"});
    EXPECT_EQ(garde.code, 0);
    // The guard puts a single quote before the keyword and url cells; position 3 is a number and
    // is not guarded.
    EXPECT_EQ(garde.sortie, tete + "2026-03-01,abc/def:1,'=1+1,3,'-x,12,5,false\r\n");
    const Resultat_Cli brut = d.Lance({"export", "--site", "1", "--raw"});
    // --raw prints the cells as stored.
    EXPECT_EQ(brut.sortie, tete + "2026-03-01,abc/def:1,=1+1,3,-x,12,5,false\r\n");
    const Resultat_Cli json = d.Lance({"export", "--site", "1", "--format", "json"});
    // JSON carries the position as the number 3.
    EXPECT_EQ(QJsonDocument::fromJson(json.sortie.toUtf8()).array()[0].toObject()["position"], 3);
}

#ifdef VANTREL_AVEC_FENETRE

// With --period 1 and that --today, the interval covers seven days ending on --today. Each site's
// report goes to report/<folder>/report.htm with its path printed on its own line, and abc/def:1
// becomes the folder abc_def_1.
TEST_F(Cli_Rapport, RapportDeChaqueSite) {
    const Resultat_Cli r = d.Lance({"report", "--all", "--today", "09/03/2026", "--period", "1"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.sortie, d.chemin("report/abc_def_1/report.htm") + "\n" +
                            d.chemin("report/www.autre.fr/report.htm") + "\n");
    const QByteArray htm = d.Lit("report/abc_def_1/report.htm");
    EXPECT_TRUE(htm.contains("Intervalle des r&eacute;sultats : 03/03/2026 au\r\n09/03/2026"));
    // The pictures and files the report uses are written beside it; this data yields no 4.png.
    for (const char* f :
         {"0.png", "3.png", "tableau.png", "link9.png", "star.png", "convert_pdf_doc_rtf_odt.txt"})
        EXPECT_TRUE(d.Existe(QStringLiteral("report/abc_def_1/") + f)) << f;
    EXPECT_FALSE(d.Existe("report/abc_def_1/4.png"));
    // The template is present in the folder after the run.
    EXPECT_TRUE(d.Existe("templatereport.htm"));
}

TEST_F(Cli_Rapport, LangueDeLInterface) {
    // A site without a readable Google language takes the interface language's, as the
    // window applies it: row 8 of the settings, else the news configuration's line 10, else
    // the desktop's language ("francais" under the C locale).
    d.environnement().insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    // The site's language cell is empty, so the language must come from the settings, the news
    // configuration or the desktop.
    Ecrit_Table(d.chemin("URL.csv"), {{"abc/def:1", "", "12345678"}});
    // The settings row wins over the news configuration. An empty settings value falls back to the
    // news one, and with neither file the desktop's language decides.
    const struct {
        const char* langue;    // nullptr: no news configuration
        const char* interface; // nullptr: no settings file
        QByteArray attendu;
    } cas[] = {{nullptr, nullptr,
                "Recherche en Fran\xe7"
                "ais sur le site\r\nwww.google.fr<BR>"},
               {"english", nullptr, "Recherche en English sur le site\r\nwww.google.com<BR>"},
               {"ES", nullptr, "Recherche en Espa\xf1ol sur le site\r\nwww.google.es<BR>"},
               {"francais", "english", "Recherche en English sur le site\r\nwww.google.com<BR>"},
               {nullptr, "english", "Recherche en English sur le site\r\nwww.google.com<BR>"},
               {"english", "espanol", "Recherche en Espa\xf1ol sur le site\r\nwww.google.es<BR>"},
               {"english", "", "Recherche en English sur le site\r\nwww.google.com<BR>"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.langue ? c.langue : "none") + " / " +
                     (c.interface ? c.interface : "none"));
        // Both files are removed before each case, so nothing carries over from the previous one.
        QFile::remove(d.chemin("rss_conf.txt"));
        QFile::remove(d.chemin("Conf3.csv"));
        if (c.langue)
            d.Ecrit("rss_conf.txt", QByteArray("-\r\n").repeated(9) + c.langue + "\r\n");
        if (c.interface)
            d.Ecrit("Conf3.csv", "Max_Recherche_Global\t500\r\n" +
                                     QByteArray("x\t\r\n").repeated(7) + "Langue interface\t" +
                                     c.interface + "\r\n");
        const Resultat_Cli r = d.Lance({"report", "--site", "1", "--today", "09/03/2026"});
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
        EXPECT_TRUE(d.Lit("report/abc_def_1/report.htm").contains(c.attendu));
    }
    // Nothing chosen yet: the desktop's language, French for any but English and Spanish.
    QFile::remove(d.chemin("rss_conf.txt"));
    QFile::remove(d.chemin("Conf3.csv"));
    // LC_ALL, LC_MESSAGES and LANGUAGE are removed so that LANG alone sets the desktop's language
    // in the loop below.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        d.environnement().remove(QString::fromLatin1(v));
    // English and Spanish desktops get their own language, and a German one falls back to French.
    const struct {
        const char* lang;
        QByteArray attendu;
    } bureaux[] = {{"en_US.UTF-8", "Recherche en English sur le site\r\nwww.google.com<BR>"},
                   {"es_ES.UTF-8", "Recherche en Espa\xf1ol sur le site\r\nwww.google.es<BR>"},
                   {"de_DE.UTF-8", "Recherche en Fran\xe7"
                                   "ais sur le site\r\nwww.google.fr<BR>"}};
    for (const auto& b : bureaux) {
        SCOPED_TRACE(b.lang);
        d.environnement().insert(QStringLiteral("LANG"), QString::fromLatin1(b.lang));
        const Resultat_Cli r = d.Lance({"report", "--site", "1", "--today", "09/03/2026"});
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
        EXPECT_TRUE(d.Lit("report/abc_def_1/report.htm").contains(b.attendu));
    }
}

TEST_F(Cli_Rapport, SecondeExecutionSansOptipng) {
    // A first run with more keywords leaves pictures the second one must not keep.
    Ecrit_Donnees_Rapport(d.chemin() + "/", 3);
    // The first run, with more keywords, writes pictures up to 6.png.
    ASSERT_EQ(d.Lance({"report", "--site", "abc/def:1", "--today", "09/03/2026"}).code, 0);
    ASSERT_TRUE(d.Existe("report/abc_def_1/6.png"));
    Ecrit_Donnees_Rapport(d.chemin() + "/");
    // PATH now names a folder that does not exist, so the second run cannot find an optimiser.
    d.environnement().insert(QStringLiteral("PATH"), QStringLiteral("/nonexistent"));
    const Resultat_Cli r = d.Lance({"report", "--site", "1", "--today", "09/03/2026"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    // Without the optimiser, pictures 0 to 3 still begin with the PNG signature. The first run's
    // 4.png and 6.png are gone, and no .bmp file remains.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(d.Lit(QStringLiteral("report/abc_def_1/%1.png").arg(i)).startsWith("\x89PNG"));
    EXPECT_FALSE(d.Existe("report/abc_def_1/4.png"));
    EXPECT_FALSE(d.Existe("report/abc_def_1/6.png"));
    EXPECT_TRUE(QDir(d.chemin("report/abc_def_1")).entryList({"*.bmp"}).isEmpty());
}

TEST_F(Cli_Rapport, RapportImpossible) {
    // A file where the "report" folder would be.
    d.Ecrit("report", "file");
    // The template holds a single marker.
    d.Ecrit("templatereport.htm", "<!--report_site-->");
    // The folder's entries are listed before the run and must be the same after the failure, so a
    // failed report leaves no new file or folder.
    const QStringList avant = QDir(d.chemin()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const Resultat_Cli r = d.Lance({"report", "--site", "1", "--today", "09/03/2026"});
    // Exit 1, a "could not be written" message and nothing on stdout.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.erreurs.contains("could not be written")) << r.erreurs.toStdString();
    EXPECT_TRUE(r.sortie.isEmpty());
    EXPECT_EQ(
        QDir(d.chemin()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(" ").toStdString(),
        avant.join(" ").toStdString());

    // A site with no slot exits 2 with "no site slot"; "--sort 5" is refused with 2 as well.
    const Resultat_Cli p = d.Lance({"report", "--site", "www.inconnu.fr"});
    EXPECT_EQ(p.code, 2);
    EXPECT_TRUE(p.erreurs.contains("no site slot")) << p.erreurs.toStdString();
    EXPECT_EQ(d.Lance({"report", "--site", "1", "--sort", "5"}).code, 2);
}

TEST_F(Cli_Rapport, SitesSharingAFolderNameGetOneEach) {
    // "a/b" and "a:b" both turn into the folder name a_b. The first keeps it, the second gets
    // a_b_2 with a warning naming slot 2, and each report names its own folder.
    Ecrit_Table(d.chemin("URL.csv"), {{"a/b", "1"}, {"a:b", "1"}});
    Ecrit_Table(d.chemin("MotClef.csv"), {{"un", "a/b", "3"}, {"deux", "a:b", "3"}});
    const Resultat_Cli r = d.Lance({"report", "--all", "--today", "09/03/2026"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.sortie, d.chemin("report/a_b/report.htm") + "\n" +
                            d.chemin("report/a_b_2/report.htm") + "\n");
    EXPECT_TRUE(r.erreurs.contains("a:b (slot 2) shares the folder report/a_b"))
        << r.erreurs.toStdString();
    EXPECT_TRUE(d.Lit("report/a_b/report.htm").contains("du site a_b \r\n"));
    EXPECT_TRUE(d.Lit("report/a_b_2/report.htm").contains("du site a_b_2 \r\n"));
}

TEST_F(Cli_Rapport, SigtermEndsTheOptimisersWithTheCommand) {
    // An optimiser that never ends, with a child of its own; each notes its pid.
    QTemporaryDir outils;
    // The script standing in for the optimiser notes its own pid and that of a background sleep,
    // then waits on the sleep, so it does not end by itself.
    const QString pids = outils.filePath("pids");
    const QString prog = outils.filePath("optipng");
    {
        QFile f(prog);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho $$ >> '" + pids.toLocal8Bit() + "'\nsleep 1000 &\necho $! >> '" +
                pids.toLocal8Bit() + "'\nwait\n");
    }
    // Owner read, write and execute, so the report can run it.
    QFile::setPermissions(prog, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = d.environnement();
    // The script's folder goes first on PATH, so the script is found before any installed
    // optimiser.
    env.insert("PATH", outils.path() + ":" + env.value("PATH"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VANTREL_CLI),
            {"--dir", d.chemin(), "report", "--site", "1", "--today", "09/03/2026"});
    ASSERT_TRUE(p.waitForStarted());
    auto lus = [&] {
        QList<qint64> l;
        QFile f(pids);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& x : f.readAll().split('\n'))
                if (!x.isEmpty())
                    l << x.toLongLong();
        return l;
    };
    // Waits up to 20 s until both pids are noted, so SIGTERM reaches the program while the script
    // and its child are running; only the program itself is signalled.
    ASSERT_TRUE(Attend_Que([&] { return lus().size() >= 2; }, 20000));
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(10000));
    // QProcess reports CrashExit when the process ended through the signal instead of returning an
    // exit code.
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "ended by the signal";
    // A loaded machine may take a moment to deliver the group's signal: ended within 5 s.
    const auto fini = [](qint64 pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        const QByteArray s = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
        const qsizetype fin = s.lastIndexOf(')');
        return s.isEmpty() || (fin > 0 && s.mid(fin + 2, 1) == "Z");
    };
    // Every noted pid, script and sleep alike, must end within 5 s.
    for (qint64 pid : lus()) {
        EXPECT_TRUE(Attend_Que([&] { return fini(pid); }, 5000)) << pid << " still runs";
    }
}

#endif

} // namespace
