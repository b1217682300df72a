#include "Dossier_Cli.h"
#include "Protection.h"

#include <gtest/gtest.h>

using namespace vantrel::test;

namespace {

// Ten cells per row, CR LF: the way every table is written.
QByteArray Rangee(QByteArrayList cellules) {
    while (cellules.size() < 10)
        cellules << QByteArray();
    return cellules.join('\t') + "\r\n";
}

class Cli : public ::testing::Test {
protected:
    Dossier_Cli d;
};

} // namespace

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
    EXPECT_EQ(d.Lit("MotClef.csv"), Rangee({"mot", "a.fr", "3"}) + Rangee({"Mot", "A.FR", "3"}) +
                                        Rangee({"\xE9t\xE9", "b.fr", "3"}));
    EXPECT_EQ(d.Lit("positions.csv"),
              Rangee({"01/03/2024", "4", "mot", "a.fr", "", "10", "", "7"}) +
                  Rangee({"14/06/2024", "3", "\xC9T\xC9", "B.fr"}) +
                  Rangee({"14/06/2024", "0", "[Moyenne_position]", "a.fr"}) +
                  Rangee({"15/06/2024", "1050", "mot", "a.fr"}));
    EXPECT_EQ(d.Lit("URL.csv"), sites) << "the sites file is not written";
}

TEST_F(Cli, Clean_of_an_empty_folder_creates_empty_files) {
    const auto r = d.Lance({"clean"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_TRUE(r.sortie.startsWith("keywords of vanished sites\t0\n"));
    EXPECT_TRUE(d.Existe("positions.csv") && d.Existe("MotClef.csv"));
    EXPECT_FALSE(d.Existe("URL.csv"));
}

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

TEST_F(Cli, Dedupe_prints_how_many_and_sort_orders_by_the_users_collation) {
    d.Ecrit("MotClef.csv", "z\xE8"
                           "bre\ta.fr\t1\r\nMot\ta.fr\t2\r\n\xEEle\tb.fr\t3\r\n"
                           "mot\tA.fr\t4\r\nBanane\ta.fr\t5\r\nMOT\ta.fr\t6\r\nmot\tb.fr\t7\r\n");
    auto r = d.Lance({"dedupe"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.sortie, "2\n");

    d.environnement().insert("LANG", "fr_FR.UTF-8");
    d.environnement().remove("LC_ALL");
    d.environnement().remove("LC_COLLATE");
    r = d.Lance({"sort-keywords"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(d.Lit("MotClef.csv"),
              Rangee({"Banane", "a.fr", "5"}) + Rangee({"\xEEle", "b.fr", "3"}) +
                  Rangee({"Mot", "a.fr", "2"}) + Rangee({"mot", "b.fr", "7"}) +
                  Rangee({"z\xE8"
                          "bre",
                          "a.fr", "1"}));
}

TEST_F(Cli, Settings_prints_the_22_rows_as_applied) {
    const QByteArray ancien = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", d.donnees().toLocal8Bit());
    const QByteArray mdp = vantrel::Protege("secret");
    qputenv("XDG_DATA_HOME", ancien);
    ASSERT_FALSE(mdp.isEmpty());
    d.Ecrit("Conf3.csv", "MAX\t400\r\nTempo_Google\t12\r\nId_Periode\t\r\nmode auto\t0\r\n"
                         "Color_result\t1\r\ncommande\tcaf\xE9 --go\r\nauto close\t1\r\n"
                         "auto report\t0\r\nLangue interface\tenglish\r\nemail\tme@x.org\r\n"
                         "pwd\t" +
                             mdp + "\r\nanaly\tbvLowered\r\n");
    auto r = d.Lance({"settings"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    const QStringList lignes = r.sortie.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 22);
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
    EXPECT_FALSE(r.sortie.contains("secret"));

    d.Ecrit("Conf3.csv", QByteArray(10, 'x').replace("x", "k\r\n") + "pwd\tBADBAD\r\n");
    r = d.Lance({"settings"});
    EXPECT_TRUE(r.sortie.contains("\npwd\tempty\n"));
}

TEST_F(Cli, Errors_go_to_stderr_with_a_non_zero_status_and_leave_files_alone) {
    d.Ecrit("MotClef.csv", "k\tgone.fr\t3\r\n");
    d.Ecrit("positions.csv", "14/06/2024\t1\tk\tgone.fr\r\n");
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

    r = d.Lance_Brut({"--dir", d.chemin("absent"), "backup"});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.erreurs.contains("absent"));
    EXPECT_FALSE(d.Existe("absent"));
}
