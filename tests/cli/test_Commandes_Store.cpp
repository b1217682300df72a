/*
 * Tests the CLI's store commands by seeding a Dossier_Cli folder with tab-separated, CR LF data
 * files and running the binary on it. Each test writes files with d.Ecrit, runs d.Lance (or
 * Lance_Brut with an explicit --dir), then checks the exit code, stdout, stderr and the exact
 * bytes of the files. Failure cases expect a nonzero code, text on stderr, and data files left
 * byte for byte as they were. Tests built on Petit_Disque mount a small disk to cause out-of-space
 * errors and are skipped where mounting is refused.
 */
#include "../store/Fichiers.h"
#include "Dossier_Cli.h"
#include "Garde_Environnement.h"
#include "platform/Protection.h"

#include <gtest/gtest.h>

using namespace vantrel::test;

namespace {

// Ten cells per row, CR LF: the way every table is written.
QByteArray Rangee(QByteArrayList cellules) {
    // Pads to ten cells. A longer list is kept as is, because the loop only adds cells.
    while (cellules.size() < 10)
        cellules << QByteArray();
    return cellules.join('\t') + "\r\n";
}

class Cli : public ::testing::Test {
protected:
    Dossier_Cli d;
};

} // namespace

// Cleaning on 15/06/2024 drops the keyword of gone.fr, which is not in URL.csv, and the "perdu"
// record that went with it. It drops 10/06/2021, which is before 15/06/2021, three years back. It
// drops the 1050 record of 14/06, a failed search of a past day, but keeps the 1050 of the given
// day. It keeps the 01/03/2024 record with cells 4 and 6 emptied, counted as having lost its
// addresses.
TEST_F(Cli, Clean_follows_the_given_day_and_writes_keywords_and_history) {
    const QByteArray sites = "a.fr\t1\r\nb.fr\t1\r\n";
    d.Ecrit("URL.csv", sites);
    d.Ecrit("MotClef.csv", "mot\ta.fr\t3\r\nMot\tA.FR\t3\r\nperdu\tgone.fr\t3\r\n"
                           "\xE9t\xE9\tb.fr\t3\r\n");
    d.Ecrit("positions.csv", "10/06/2021\t4\tmot\ta.fr\tq\t10\tu\r\n"
                             "01/03/2024\t4\tmot\ta.fr\tq\t10\tu\t7\r\n"
                             "14/06/2024\t1050\tmot\ta.fr\r\n"
                             "14/06/2024\t5\tperdu\tgone.fr\r\n"
                             "14/06/2024\t3\t\xC9T\xC9\tB.fr\r\n"
                             "14/06/2024\t0\t[Moyenne_position]\ta.fr\r\n"
                             "15/06/2024\t1050\tmot\ta.fr\r\n");
    const auto r = d.Lance({"clean", "--today", "15/06/2024"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.sortie, "keywords of vanished sites\t1\n"
                        "records of removed keywords\t1\n"
                        "records older than three years\t1\n"
                        "records that lost their addresses\t1\n"
                        "failed searches of past days\t1\n");
    // Keywords and sites match without regard to case, so "Mot"/"A.FR" and the upper-case record
    // on B.fr all survive.
    EXPECT_EQ(d.Lit("MotClef.csv"), Rangee({"mot", "a.fr", "3"}) + Rangee({"Mot", "A.FR", "3"}) +
                                        Rangee({"\xE9t\xE9", "b.fr", "3"}));
    EXPECT_EQ(d.Lit("positions.csv"),
              Rangee({"01/03/2024", "4", "mot", "a.fr", "", "10", "", "7"}) +
                  Rangee({"14/06/2024", "3", "\xC9T\xC9", "B.fr"}) +
                  Rangee({"14/06/2024", "0", "[Moyenne_position]", "a.fr"}) +
                  Rangee({"15/06/2024", "1050", "mot", "a.fr"}));
    EXPECT_EQ(d.Lit("URL.csv"), sites) << "the sites file is not written";
}

// With no data files, clean prints zero counts. It creates the keyword and history files, but
// never URL.csv.
TEST_F(Cli, Clean_of_an_empty_folder_creates_empty_files) {
    const auto r = d.Lance({"clean"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_TRUE(r.sortie.startsWith("keywords of vanished sites\t0\n"));
    EXPECT_TRUE(d.Existe("positions.csv") && d.Existe("MotClef.csv"));
    EXPECT_FALSE(d.Existe("URL.csv"));
}

// erase-today removes only rows of the given day whose site equals the pattern with case kept, so
// A.FR survives the a.fr erase. The first two runs each remove one row. The run without --site
// then removes the two rows left on 15/06, leaving the 14/06 row.
TEST_F(Cli, Erase_today_of_one_site_or_of_all) {
    d.Ecrit("positions.csv", "14/06/2024\t1\tk\ta.fr\r\n15/06/2024\t2\tk\ta.fr\r\n"
                             "15/06/2024\t3\tk\tb.fr\r\n15/06/2024\t4\tk\tA.FR\r\n"
                             "15/06/2024\t5\tk\t\xE9t\xE9.fr\r\n");
    auto r = d.Lance({"erase-today", "--site", "a.fr", "--today", "15/06/2024"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.sortie, "1\n");
    r = d.Lance({"erase-today", "--today", "15/06/2024", "--site", QString::fromUtf8("été.fr")});
    EXPECT_EQ(r.sortie, "1\n") << "the pattern is given in UTF-8, stored in Windows-1252";
    EXPECT_EQ(d.Lit("positions.csv"), Rangee({"14/06/2024", "1", "k", "a.fr"}) +
                                          Rangee({"15/06/2024", "3", "k", "b.fr"}) +
                                          Rangee({"15/06/2024", "4", "k", "A.FR"}));
    r = d.Lance({"erase-today", "--today", "15/06/2024"});
    EXPECT_EQ(r.sortie, "2\n");
    EXPECT_EQ(d.Lit("positions.csv"), Rangee({"14/06/2024", "1", "k", "a.fr"}));
}

// Each of the five data files present is copied into save/, and a second backup overwrites the
// older copy. A file that is absent, such as rss_conf.txt, gets no copy.
TEST_F(Cli, Backup_copies_the_data_files_present) {
    for (const char* n :
         {"positions.csv", "Conf3.csv", "URL.csv", "MotClef.csv", "Concurrence.csv"})
        d.Ecrit(n, QByteArray("data of ") + n);
    auto r = d.Lance({"backup"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.sortie, "5\n");
    EXPECT_EQ(d.Lit("save/URL.csv"), "data of URL.csv");
    d.Ecrit("URL.csv", "newer");
    r = d.Lance({"backup"});
    EXPECT_EQ(d.Lit("save/URL.csv"), "newer");
    EXPECT_FALSE(d.Existe("save/rss_conf.txt"));
}

// dedupe compares keyword and site without regard to case. "Mot a.fr" is kept, while "mot A.fr"
// and "MOT a.fr" are removed, giving 2. "mot b.fr" stays because its site differs.
TEST_F(Cli, Dedupe_prints_how_many_and_sort_orders_by_the_users_collation) {
    d.Ecrit("MotClef.csv", "z\xE8"
                           "bre\ta.fr\t1\r\nMot\ta.fr\t2\r\n\xEEle\tb.fr\t3\r\n"
                           "mot\tA.fr\t4\r\nBanane\ta.fr\t5\r\nMOT\ta.fr\t6\r\nmot\tb.fr\t7\r\n");
    auto r = d.Lance({"dedupe"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.sortie, "2\n");

    // LC_ALL and LC_COLLATE are removed so that LANG alone sets the collation.
    d.environnement().insert("LANG", "fr_FR.UTF-8");
    d.environnement().remove("LC_ALL");
    d.environnement().remove("LC_COLLATE");
    r = d.Lance({"sort-keywords"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    // The keyword starting with byte 0xEE sorts between Banane and Mot, not after z as plain byte
    // order would put it.
    EXPECT_EQ(d.Lit("MotClef.csv"),
              Rangee({"Banane", "a.fr", "5"}) + Rangee({"\xEEle", "b.fr", "3"}) +
                  Rangee({"Mot", "a.fr", "2"}) + Rangee({"mot", "b.fr", "7"}) +
                  Rangee({"z\xE8"
                          "bre",
                          "a.fr", "1"}));
}

// Settings prints the applied values, not the stored ones. The stored MAX of 400 shows as 500, the
// empty Id_Periode shows as 2, and rows missing from the file show their defaults. The password
// shows only as "set", never its text.
TEST_F(Cli, Settings_prints_the_22_rows_as_applied) {
    QByteArray mdp;
    {
        // Protege runs with XDG_CONFIG_HOME pointed at the folder's config, so the CLI can read
        // the result back. The guard restores the variable at the end of the block.
        const vantrel::Garde_Environnement cle("XDG_CONFIG_HOME", d.config());
        mdp = vantrel::Protege("secret");
    }
    ASSERT_FALSE(mdp.isEmpty());
    d.Ecrit("Conf3.csv", "MAX\t400\r\nTempo_Google\t12\r\nId_Periode\t\r\nmode auto\t0\r\n"
                         "Color_result\t1\r\ncommande\tcaf\xE9 --go\r\nauto close\t1\r\n"
                         "auto report\t0\r\nLangue interface\tenglish\r\nemail\tme@x.org\r\n"
                         "pwd\t" +
                             mdp + "\r\nanaly\tbvLowered\r\n");
    auto r = d.Lance({"settings"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    const QStringList lignes = r.sortie.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 26);
    EXPECT_EQ(lignes[0], "MAX\t500");
    EXPECT_EQ(lignes[1], "Tempo_Google\t12");
    EXPECT_EQ(lignes[2], "Id_Periode\t2");
    EXPECT_EQ(lignes[3], "mode auto\t0");
    EXPECT_EQ(lignes[5], QString::fromUtf8("commande\tcafé --go"));
    EXPECT_EQ(lignes[6], "auto close\t1");
    EXPECT_EQ(lignes[8], "Langue interface\tenglish");
    EXPECT_EQ(lignes[10], "pwd\tset");
    EXPECT_EQ(lignes[11], "analy\tbvLowered");
    EXPECT_EQ(lignes[15], "Modelent\t1");
    EXPECT_EQ(lignes[19], "CheckBoxNavig\t1");
    EXPECT_EQ(lignes[21], "pws\t0");
    EXPECT_EQ(lignes[22], "results-source\tpages");
    EXPECT_EQ(lignes[25], "api-key\tempty");
    EXPECT_FALSE(r.sortie.contains("secret"));

    // The ten "k" rows put pwd on row 10, where it sat above. An undecodable value shows as
    // "empty".
    d.Ecrit("Conf3.csv", QByteArray(10, 'x').replace("x", "k\r\n") + "pwd\tBADBAD\r\n");
    r = d.Lance({"settings"});
    EXPECT_TRUE(r.sortie.contains("\npwd\tempty\n"));
}

TEST_F(Cli, Settings_set_refuses_a_value_its_row_cannot_hold) {
    d.Ecrit("Conf3.csv", "Max_Recherche_Global\t300\r\n");
    struct Cas {
        const char* cle;
        const char* valeur;
        int code;
    };
    const Cas cas[] = {
        {"Max_Recherche_Global", "abc", 2},
        {"Max_Recherche_Global", "400", 2},
        {"Max_Recherche_Global", "", 0}, // empty: the row's default
        {"Tempo_Google", "abc", 2},
        {"Tempo_Google", "100", 2},
        {"Tempo_Google", "-1", 2},
        {"Tempo_Google", " 7", 2},
        {"Id_Periode", "6", 2},
        {"mode auto", "yes", 2},
        {"auto close", "2", 2},
        {"pws", "", 0},
        {"analy", "raised", 2},
        {"Tempo_Google", "99", 0},
        {"Id_Periode", "0", 0},
        {"Max_Recherche_Global", "1000", 0},
        {"auto report", "1", 0},
        {"analy", "bvLowered", 0},
        {"commande", "run --now 5", 0},
        {"email", "", 0},
        {"Langue interface", "english", 0},
    };
    // Cases run in order on one file, so the final listing reflects the last accepted value of
    // each key. A rejected case must exit 2, name its key on stderr and leave Conf3.csv
    // byte-identical. Tempo_Google takes 99 but not 100, and Id_Periode takes 0 but not 6.
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.cle) + " = " + c.valeur);
        const QByteArray avant = d.Lit("Conf3.csv");
        const auto r = d.Lance({"settings", "--set", c.cle, c.valeur});
        EXPECT_EQ(r.code, c.code) << r.erreurs.toStdString();
        if (c.code != 0) {
            EXPECT_EQ(d.Lit("Conf3.csv"), avant);
            EXPECT_TRUE(r.erreurs.contains(QLatin1String(c.cle))) << r.erreurs.toStdString();
        }
    }
    // Max_Recherche_Global shows 1000 because that case came after the one that set it empty.
    const auto r = d.Lance({"settings"});
    EXPECT_TRUE(
        r.sortie.startsWith("Max_Recherche_Global\t1000\nTempo_Google\t99\nId_Periode\t0\n"))
        << r.sortie.toStdString();
}

TEST_F(Cli, Errors_go_to_stderr_with_a_non_zero_status_and_leave_files_alone) {
    d.Ecrit("URL.csv", "a.fr\t1\r\n");
    d.Ecrit("MotClef.csv", "k\tgone.fr\t3\r\n");
    d.Ecrit("positions.csv", "14/06/2024\t1\tk\tgone.fr\r\n");
    // A read-only MotClef.csv makes clean fail when writing. It exits 1 naming the path, and the
    // history file is not rewritten either.
    QFile::setPermissions(d.chemin("MotClef.csv"), QFile::ReadOwner);
    auto r = d.Lance({"clean"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.erreurs.contains(d.chemin("MotClef.csv"))) << r.erreurs.toStdString();
    EXPECT_EQ(d.Lit("MotClef.csv"), "k\tgone.fr\t3\r\n");
    EXPECT_EQ(d.Lit("positions.csv"), "14/06/2024\t1\tk\tgone.fr\r\n");

    struct Cas {
        const char* nom;
        QStringList args;
    };
    // Argument errors include an impossible date, a missing option value, an extra argument and an
    // unknown command. Each must give a nonzero code, text on stderr and nothing on stdout.
    const std::vector<Cas> cas = {
        {"bad day", {"clean", "--today", "31/02/2024"}},
        {"day missing", {"erase-today", "--today"}},
        {"site missing", {"erase-today", "--site"}},
        {"extra argument", {"dedupe", "now"}},
        {"unknown command", {"explode"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        r = d.Lance(c.args);
        EXPECT_NE(r.code, 0);
        EXPECT_FALSE(r.erreurs.isEmpty());
        EXPECT_TRUE(r.sortie.isEmpty());
    }
    EXPECT_EQ(d.Lit("positions.csv"), "14/06/2024\t1\tk\tgone.fr\r\n");

    // A mistyped folder is an error for every command, never an empty folder searched.
    for (const QStringList& args :
         std::vector<QStringList>{{"backup"}, {"search", "--all"}, {"stats", "--site", "1"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // Lance_Brut passes the missing folder explicitly. The command must fail naming it and
        // must not create it.
        r = d.Lance_Brut(QStringList{"--dir", d.chemin("absent")} + args);
        EXPECT_NE(r.code, 0);
        EXPECT_TRUE(r.erreurs.contains("absent"));
        EXPECT_TRUE(r.sortie.isEmpty()) << r.sortie.toStdString();
        EXPECT_FALSE(d.Existe("absent"));
    }
}

// Without URL.csv, clean exits 1 naming that file. It leaves the other files untouched and does
// not create URL.csv.
TEST_F(Cli, Clean_without_the_sites_file_does_nothing_and_says_why) {
    const QByteArray mots = "mot\ta.fr\t3\r\n";
    const QByteArray historique = "01/01/2020\t4\tmot\ta.fr\r\n14/06/2024\t3\tmot\ta.fr\r\n";
    d.Ecrit("MotClef.csv", mots);
    d.Ecrit("positions.csv", historique);
    const auto r = d.Lance({"clean", "--today", "15/06/2024"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.erreurs.contains("URL.csv")) << r.erreurs.toStdString();
    EXPECT_TRUE(r.sortie.isEmpty());
    EXPECT_EQ(d.Lit("MotClef.csv"), mots);
    EXPECT_EQ(d.Lit("positions.csv"), historique);
    EXPECT_FALSE(d.Existe("URL.csv"));
}

TEST_F(Cli, Clean_on_a_full_disk_leaves_every_file_as_it_was) {
    Petit_Disque disque(1024);
    if (!disque.Monte())
        GTEST_SKIP() << "mounting a small disk is not permitted here";
    QByteArray historique;
    // There are 1500 rows over nine days, with positions alternating 5 and 1050 and seven
    // keywords. Only "mot 1" and "mot 2" are in MotClef.csv, so clean has removals to write.
    for (int i = 0; i < 1500; ++i)
        historique += "01/0" + QByteArray::number(1 + i % 9) + "/2024\t" +
                      QByteArray::number(i % 2 ? 5 : 1050) + "\tmot " + QByteArray::number(i % 7) +
                      "\ta.fr\thttp://www.google.fr/search?q=mot\t1000\thttp://a.fr/page\r\n";
    const QByteArray sites = "a.fr\t1\r\n";
    const QByteArray mots = "mot 1\ta.fr\t3\r\nmot 2\ta.fr\t3\r\nperdu\tgone.fr\t3\r\n";
    Ecrit_Fichier(disque.chemin("URL.csv"), sites);
    Ecrit_Fichier(disque.chemin("MotClef.csv"), mots);
    Ecrit_Fichier(disque.chemin("positions.csv"), historique);
    // Some room is left, less than the backup copies and the new files need together.
    disque.Remplit(historique.size() + 8192);
    const auto r = d.Lance_Brut({"--dir", disque.chemin(), "clean", "--today", "15/06/2024"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.erreurs.contains(qt_error_string(ENOSPC))) << r.erreurs.toStdString();
    EXPECT_EQ(Lit_Fichier(disque.chemin("URL.csv")), sites);
    EXPECT_EQ(Lit_Fichier(disque.chemin("MotClef.csv")), mots);
    EXPECT_EQ(Lit_Fichier(disque.chemin("positions.csv")), historique);
    // Only the three data files and the filler remain. No backup or half-written file may be left
    // on the full disk.
    EXPECT_EQ(QDir(disque.chemin()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"MotClef.csv", "URL.csv", "positions.csv", "remplissage"}));
}

// 750 keywords searched on each of 1000 days make 750000 rows. All are under three years old and
// all keywords exist, so clean keeps every line. stats must still reach the last keyword, "mot
// 749".
TEST_F(Cli, A_history_far_past_the_old_capacity_is_cleaned_and_shown) {
    // 750 keywords searched every day for 1000 days, ending on the given day.
    const QDate fin(2024, 6, 15);
    QByteArray mots, historique;
    for (int k = 0; k < 750; ++k)
        mots += "mot " + QByteArray::number(k) + "\ta.fr\t3\r\n";
    historique.reserve(750000 * 40);
    for (int j = 999; j >= 0; --j) {
        const QByteArray date = fin.addDays(-j).toString("dd/MM/yyyy").toLatin1();
        for (int k = 0; k < 750; ++k)
            historique += date + '\t' + QByteArray::number(1 + (k + j) % 90) + "\tmot " +
                          QByteArray::number(k) + "\ta.fr\r\n";
    }
    d.Ecrit("URL.csv", "a.fr\t1\r\n");
    d.Ecrit("MotClef.csv", mots);
    d.Ecrit("positions.csv", historique);
    // Frees the large buffer before the runs. The data is already on disk.
    historique.clear();

    auto r = d.Lance({"clean", "--today", "15/06/2024"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_TRUE(r.sortie.contains("records of removed keywords\t0\n")) << r.sortie.toStdString();
    EXPECT_EQ(d.Lit("positions.csv").count('\n'), 750000);

    r = d.Lance({"stats", "--site", "a.fr", "--today", "15/06/2024"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_TRUE(r.sortie.contains("mot 749")) << r.sortie.left(500).toStdString();
}

// A directory named MotClef.csv makes backup fail with the directory error and that path. Even
// positions.csv is not left copied in save/.
TEST_F(Cli, Backup_that_cannot_copy_a_data_file_fails_with_the_real_cause) {
    d.Ecrit("positions.csv", "p");
    QDir().mkpath(d.chemin("MotClef.csv"));
    auto r = d.Lance({"backup"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.erreurs.contains(d.chemin("MotClef.csv")) &&
                r.erreurs.contains(qt_error_string(EISDIR)))
        << r.erreurs.toStdString();
    EXPECT_FALSE(d.Existe("save/positions.csv"));

    Petit_Disque disque(64);
    if (!disque.Monte())
        GTEST_SKIP() << "mounting a small disk is not permitted here";
    // A 40 KiB file does not fit in the small disk's save/ copy. The error must name
    // save/positions.csv together with the out-of-space text.
    Ecrit_Fichier(disque.chemin("positions.csv"), QByteArray(40 * 1024, 'p'));
    r = d.Lance_Brut({"--dir", disque.chemin(), "backup"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.erreurs.contains("save/positions.csv") &&
                r.erreurs.contains(qt_error_string(ENOSPC)))
        << r.erreurs.toStdString();
}

TEST_F(Cli, Dedupe_keeps_keywords_that_differ_beside_a_character_the_code_page_lacks) {
    // "Ł café", "ł cafe", "Café"/"café", a Turkish and a Russian keyword.
    const QByteArray utf8 =
        "\xC5\x81 caf\xC3\xA9\ta.fr\t3\r\n"
        "\xC5\x82 cafe\ta.fr\t3\r\n"
        "Caf\xC3\xA9\ta.fr\t3\r\n"
        "caf\xC3\xA9\ta.fr\t3\r\n"
        "\xC4\xB0zmir otel\ta.fr\t3\r\n"
        "\xD0\xBE\xD1\x82\xD0\xB5\xD0\xBB\xD1\x8C \xC3\xA9t\xC3\xA9\ta.fr\t3\r\n";
    struct Cas {
        const char* nom;
        QByteArray fichier;
        QByteArray apres;
    };
    // With the byte-order mark, text is read as UTF-8 and written back in the code page, with "?"
    // for characters it lacks. Without the mark, the bytes pass through unchanged. Either way only
    // the two case variants of the café keyword collapse, giving 1. Keywords that differ beside a
    // "?" stay apart.
    const std::vector<Cas> cas = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8,
         Rangee({"? caf\xE9", "a.fr", "3"}) + Rangee({"? cafe", "a.fr", "3"}) +
             Rangee({"Caf\xE9", "a.fr", "3"}) + Rangee({"?zmir otel", "a.fr", "3"}) +
             Rangee({"????? \xE9t\xE9", "a.fr", "3"})},
        {"UTF-8 without a mark", utf8,
         Rangee({"\xC5\x81 caf\xC3\xA9", "a.fr", "3"}) + Rangee({"\xC5\x82 cafe", "a.fr", "3"}) +
             Rangee({"Caf\xC3\xA9", "a.fr", "3"}) + Rangee({"\xC4\xB0zmir otel", "a.fr", "3"}) +
             Rangee({"\xD0\xBE\xD1\x82\xD0\xB5\xD0\xBB\xD1\x8C \xC3\xA9t\xC3\xA9", "a.fr", "3"})},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        d.Ecrit("MotClef.csv", c.fichier);
        const auto r = d.Lance({"dedupe"});
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
        EXPECT_EQ(r.sortie, "1\n");
        EXPECT_EQ(d.Lit("MotClef.csv"), c.apres);
    }
}

TEST_F(Cli, A_site_given_in_UTF8_converts_one_character_at_a_time) {
    // The argument "Ł café.pl" is "? café.pl" in the files, not "? caf?.pl".
    d.Ecrit("positions.csv", "15/06/2024\t1\tk\t? caf\xE9.pl\r\n"
                             "15/06/2024\t2\tk\t? caf?.pl\r\n");
    // Only the first row matches and is erased. The second row, whose "?" stands where é is, is
    // kept. Whole-string conversion to "?" would have erased the wrong row.
    const auto r = d.Lance({"erase-today", "--site", QString::fromUtf8("\xC5\x81 caf\xC3\xA9.pl"),
                            "--today", "15/06/2024"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.sortie, "1\n");
    EXPECT_EQ(d.Lit("positions.csv"), Rangee({"15/06/2024", "2", "k", "? caf?.pl"}));
}
