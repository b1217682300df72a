// The conventions every command shares: its help, its usage errors, the version, and the
// cases that several commands meet the same way.
#include "Dossier_Cli.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vantrel::test;

namespace {

// Each test gets its own Dossier_Cli, so the runs share no folder, data root or config root.
class Aide : public ::testing::Test {
protected:
    Dossier_Cli d;

    // The commands as "vantrel-cli --help" lists them.
    QStringList commandes() {
        const auto r = d.Lance_Brut({"--help"});
        QStringList noms;
        bool dans_liste = false;
        // Keeps the lines after the exact line "commands:", up to the first empty line, and takes
        // from each the first word of a line indented by exactly two spaces. "  stats  summary"
        // gives "stats", while a line starting with three spaces is a continuation and is skipped.
        for (const QString& l : r.sortie.split('\n')) {
            if (l == QLatin1String("commands:")) {
                dans_liste = true;
                continue;
            }
            if (dans_liste && l.isEmpty())
                break;
            // "  name  summary": a name at column 2; continuation lines are indented further.
            if (dans_liste && l.startsWith(QLatin1String("  ")) && l.at(2) != ' ')
                noms << l.mid(2).section(' ', 0, 0);
        }
        // Empty when --help prints no "commands:" line. The ASSERT_GE in the option test then
        // fails.
        return noms;
    }
};

// Raises one failure for each line longer than 80 characters. The empty piece after a final
// newline passes.
void lignes_courtes(const QString& texte) {
    for (const QString& l : texte.split('\n'))
        EXPECT_LE(l.size(), 80) << l.toStdString();
}

} // namespace

TEST_F(Aide, Help_lists_every_command_with_one_line_each_within_80_columns) {
    const auto r = d.Lance_Brut({"--help"});
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(r.erreurs.isEmpty());
    EXPECT_TRUE(r.sortie.startsWith("usage: vantrel-cli [--dir FOLDER] COMMAND"));
    lignes_courtes(r.sortie);
    const QStringList noms = commandes();
    // Only these twelve names must appear; any other command in the list is allowed.
    for (const char* n : {"stats", "export", "search", "clean", "erase-today", "settings", "lang",
                          "news", "analytics", "serp", "query", "backup"})
        EXPECT_TRUE(noms.contains(QLatin1String(n))) << n;
    // Without a command: the same help, on stderr, as a usage error.
    const auto vide = d.Lance_Brut({});
    // Exit code 2 marks a usage error here, as in the usage-error cases below.
    EXPECT_EQ(vide.code, 2);
    EXPECT_TRUE(vide.sortie.isEmpty());
    EXPECT_TRUE(vide.erreurs.contains("commands:"));

    const auto v = d.Lance_Brut({"--version"});
    EXPECT_EQ(v.code, 0);
    // The output must be exactly the name, three dot-separated numbers and one trailing newline.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^vantrel-cli \\d+\\.\\d+\\.\\d+\\n$"))
                    .match(v.sortie)
                    .hasMatch())
        << v.sortie.toStdString();
}

TEST_F(Aide, Every_command_explains_each_option_of_its_usage) {
    const QStringList noms = commandes();
    // At least the twelve commands that the help test requires.
    ASSERT_GE(noms.size(), 12);
    const QRegularExpression option(QStringLiteral("(--[a-z][a-z-]*)"));
    for (const QString& nom : noms) {
        SCOPED_TRACE(nom.toStdString());
        const auto h = d.Lance({nom, "--help"});
        ASSERT_EQ(h.code, 0) << h.erreurs.toStdString();
        EXPECT_TRUE(h.sortie.startsWith("usage: vantrel-cli [--dir FOLDER] " + nom))
            << h.sortie.toStdString();
        lignes_courtes(h.sortie);
        // Each option the usage names has its own line under "options:".
        const QString usage = h.sortie.section(QStringLiteral("\n\n"), 0, 0);
        const QString options = h.sortie.section(QStringLiteral("options:\n"), 1);
        // Joining with a space keeps an option at the end of line one and one at the start of line
        // two as separate matches.
        auto it = option.globalMatch(usage.section('\n', 0, 0) + ' ' + usage.section('\n', 1, 1));
        while (it.hasNext()) {
            const QString o = it.next().captured(1);
            // Skipped because every usage begins with "[--dir FOLDER]".
            if (o == QLatin1String("--dir"))
                continue;
            // An option counts as explained when some line of the options part has it after two
            // spaces and before a space or a line end. So "--site" is not satisfied by a line for
            // "--site-list".
            EXPECT_TRUE(options.contains("  " + o + ' ') || options.contains("  " + o + '\n'))
                << o.toStdString();
        }
        // -h and "help COMMAND" are the same.
        EXPECT_EQ(d.Lance({nom, "-h"}).sortie, h.sortie);
        // "help COMMAND" has no --dir, so it runs through Lance_Brut, and its output must still
        // equal that of COMMAND --help.
        EXPECT_EQ(d.Lance_Brut({"help", nom}).sortie, h.sortie);
    }
}

TEST_F(Aide, Usage_errors_are_refused_the_same_way_by_every_command) {
    struct Cas {
        QStringList args;
        const char* faute;
    };
    // Each case pairs arguments with the exact first line of stderr. The usage of the command
    // named first must follow that line.
    const std::vector<Cas> cas{
        {{"stats", "--site", "1", "--bogus"}, "stats: unknown option: --bogus"},
        {{"backup", "-x"}, "backup: unknown option: -x"},
        {{"backup", "extra"}, "backup: unexpected argument: extra"},
        {{"stats", "--site"}, "stats: --site needs N|PATTERN"},
        {{"stats", "--site", "1", "--site", "2"}, "stats: --site is given twice"},
        {{"export", "--site", "1", "--all"}, "export: --site and --all exclude each other"},
        {{"stats", "--site", "1", "--period", "2", "--from", "01/01/2024"},
         "stats: --period and --from exclude each other"},
        {{"settings", "--set", "a"}, "settings: --set needs KEY VALUE"},
        {{"serp"}, "serp: missing argument"},
        {{"analytics", "--days", "7", "--month", "1"},
         "analytics: --days and --month exclude each other"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto r = d.Lance(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.sortie.isEmpty());
        EXPECT_TRUE(r.erreurs.startsWith(QLatin1String(c.faute) + '\n')) << r.erreurs.toStdString();
        EXPECT_TRUE(r.erreurs.contains("usage: vantrel-cli [--dir FOLDER] " + c.args.first()));
    }
    // An option's value and anything after "--" are never options, even when they are spelt
    // as one of the command's own options.
    const auto r = d.Lance({"query", "--lang", "1", "--num", "10", "--start", "-10", "--", "-mot"});
    EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_TRUE(r.sortie.contains("q=-mot")) << r.sortie.toStdString();
    const auto pws = d.Lance({"query", "--lang", "1", "--", "--pws"});
    EXPECT_EQ(pws.code, 0) << pws.erreurs.toStdString();
    EXPECT_TRUE(pws.sortie.contains("q=--pws")) << pws.sortie.toStdString();
    // "--pws" after "--" is query text, so no pws=0 may appear in the output.
    EXPECT_FALSE(pws.sortie.contains("pws=0")) << pws.sortie.toStdString();
}

TEST_F(Aide, An_empty_site_slot_is_one_case_for_stats_export_and_report) {
    // The second URL.csv row has an empty site field, so --site 2 names a slot that exists but is
    // empty.
    d.Ecrit("URL.csv", "a.fr\t1\r\n\t\r\n");
    d.Ecrit("positions.csv", "14/06/2024\t3\tmot\ta.fr\r\n");
    QStringList avec{"stats", "export"};
    // report is tested only when --help lists it.
    if (commandes().contains(QLatin1String("report")))
        avec << "report";
    for (const QString& commande : avec) {
        SCOPED_TRACE(commande.toStdString());
        const auto r = d.Lance({commande, "--site", "2"});
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.sortie.isEmpty()) << r.sortie.toStdString();
        // (The report's window toolkit may add its own warnings before.)
        EXPECT_TRUE(r.erreurs.endsWith("\nsite slot 2 is empty (no site configured there)\n") ||
                    r.erreurs == "site slot 2 is empty (no site configured there)\n")
            << r.erreurs.toStdString();
    }
}

TEST_F(Aide, Stats_header_names_the_fields_of_each_table) {
    d.Ecrit("URL.csv", "a.fr\t1\r\n");
    d.Ecrit("MotClef.csv", "mot\ta.fr\t3\r\n");
    d.Ecrit("positions.csv", "14/06/2024\t3\tmot\ta.fr\r\n15/06/2024\t2\tmot\ta.fr\r\n");
    // --today fixes the current date, so the output does not depend on the day the test runs.
    const QStringList base{"stats", "--site", "1", "--today", "15/06/2024", "--period", "1"};
    const auto sans = d.Lance(base);
    ASSERT_EQ(sans.code, 0) << sans.erreurs.toStdString();
    EXPECT_TRUE(sans.sortie.startsWith("mot\t")) << "the default output keeps no header";

    const auto avec = d.Lance(base + QStringList{"--header"});
    ASSERT_EQ(avec.code, 0) << avec.erreurs.toStdString();
    const QStringList l = avec.sortie.split('\n');
    ASSERT_GE(l.size(), 5);
    EXPECT_TRUE(l[0].startsWith("keyword\tposition\tevolution\tbest\t"));
    // Each header must have as many tab-separated fields as the first data row under it.
    EXPECT_EQ(l[0].count('\t'), l[1].count('\t'));
    // A line holding only "--" separates the keyword table from the aggregate table, whose header
    // comes just after it.
    const qsizetype apres = l.indexOf(QStringLiteral("--"));
    ASSERT_GT(apres, 0);
    EXPECT_TRUE(l[apres + 1].startsWith("aggregate\tcurrent\t"));
    EXPECT_EQ(l[apres + 1].count('\t'), l[apres + 2].count('\t'));
    // Beside the two header lines, the same output.
    QStringList reste = l;
    // The aggregate header is removed before the first line so that apres + 1 still points at it.
    // Reversing the two calls would remove a data row instead.
    reste.removeAt(apres + 1);
    reste.removeFirst();
    EXPECT_EQ(reste.join('\n'), sans.sortie);

    // The grid layout is checked only for a header whose field count matches its first row.
    const auto grille = d.Lance(base + QStringList{"--grid", "--header"});
    ASSERT_EQ(grille.code, 0) << grille.erreurs.toStdString();
    const QStringList g = grille.sortie.split('\n');
    ASSERT_GE(g.size(), 2);
    EXPECT_TRUE(g[0].startsWith("keyword\t"));
    EXPECT_EQ(g[0].count('\t'), g[1].count('\t'));
}
