/*
 * Tests Recherche, the position history. Each row is a list of tab-separated cells named by the H_
 * constants: day, position, keyword, site, request address, count, found address and visits.
 * Loading repairs short or unreadable days. Lookups give the last or today's position of a keyword
 * on a site. Summaries and today's records are replaced or erased, with saves to disk. Optimise
 * backs the files up, then ages, lightens and removes records and keyword rows against the
 * C_MotClef and C_URL tables, or refuses when those files cannot be relied on. The
 * Index_Historique kept inside Recherche is compared with a fresh rebuild after each kind of
 * change. A Garde_Horloge fixes today.
 */
#include "Fichiers.h"
#include "Garde_Horloge.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Erreurs.h"
#include "store/Recherche.h"
#include "store/Texte.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <span>
#include <tuple>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Today for every test here, set by the Garde_Horloge members below.
const QDate Aujourdhui(2024, 6, 15);

// The day that many days before Aujourdhui, in the history's dd/MM/yyyy form.
QByteArray Il_y_a(int jours) {
    return Aujourdhui.addDays(-jours).toString("dd/MM/yyyy").toLatin1();
}

class Historique : public ::testing::Test {
protected:
    // Declared first, so the clock is fixed before the tables load and put back only after they
    // are destroyed.
    const Garde_Horloge horloge{Aujourdhui};
    QTemporaryDir dir;
    Recherche h;
    C_MotClef mots;
    C_URL sites;

    // The files do not exist yet. Loading binds each table to its path in the temporary folder, so
    // later saves write there.
    void SetUp() override {
        h.Charge(chemin("positions.csv"));
        mots.Charge(chemin("MotClef.csv"));
        sites.Charge(chemin("URL.csv"));
    }
    QString chemin(const char* nom) const { return dir.filePath(QLatin1String(nom)); }
    // A full record with request and found addresses.
    void Record(const QByteArray& date, int pos, const QByteArray& mot, const QByteArray& site) {
        h.Ajoute(Ligne{date, QByteArray::number(pos), mot, site, "http://q/" + mot, "1 000",
                       "http://" + site + "/p", "4"});
    }
};

} // namespace

TEST_F(Historique, Load_repairs_long_dates_and_upgrades_an_old_history_once) {
    // Two rows carry a day without a year, one has a 20-character first cell, one has an empty day
    // (a deleted row), and one has a full day.
    Ecrit_Fichier(chemin("positions.csv"), "05/03\t12\tmot\ta.fr\r\n"
                                           "01/01\t3\tmot\ta.fr\r\n"
                                           "abcdefghijklmnopqrst\t4\tmot\ta.fr\tq\r\n"
                                           "\t7\tdeleted\ta.fr\r\n"
                                           "07/03/2010\t5\tmot\ta.fr\r\n");
    h.Charge_Historique(chemin("positions.csv"));
    // The day-without-year rows each get a year, the second one the year after the first, since
    // its month comes earlier.
    EXPECT_EQ(h.Lit(0, H_Date), "05/03/2008");
    EXPECT_EQ(h.Lit(1, H_Date), "01/01/2009");
    EXPECT_EQ(h.Lit(2, H_Date), "") << "a 20-character date loses cells 0-3";
    EXPECT_EQ(h.Lit(2, H_Site), "");
    EXPECT_EQ(h.Lit(2, H_Requete), "q");
    EXPECT_EQ(h.Lit(3, H_Date), "") << "a deleted row stays deleted";
    EXPECT_EQ(h.Lit(4, H_Date), "07/03/2010") << "a full date gets no second year";
    // The upgrade is written back at once. The emptied rows are left out, and every row is padded
    // to ten cells.
    EXPECT_EQ(Lit_Fichier(chemin("positions.csv")),
              QByteArray("05/03/2008\t12\tmot\ta.fr\t\t\t\t\t\t\r\n"
                         "01/01/2009\t3\tmot\ta.fr\t\t\t\t\t\t\r\n"
                         "07/03/2010\t5\tmot\ta.fr\t\t\t\t\t\t\r\n"));
}

TEST_F(Historique, A_current_history_is_repaired_in_memory_only) {
    // Full days, so this history is current. The second day is in another form and reads as
    // unreadable.
    const QByteArray octets = "14/06/2024\t1\tmot\ta.fr\r\n2024-06-15T10:00:00\t2\tmot\ta.fr\r\n";
    Ecrit_Fichier(chemin("positions.csv"), octets);
    h.Charge_Historique(chemin("positions.csv"));
    EXPECT_EQ(h.Nombre(), 2);
    EXPECT_EQ(h.Lit(1, H_Date), "");
    EXPECT_EQ(Lit_Fichier(chemin("positions.csv")), octets) << "dropped at the next save";
    h.Sauve();
    EXPECT_EQ(Lit_Fichier(chemin("positions.csv")), "14/06/2024\t1\tmot\ta.fr\t\t\t\t\t\t\r\n");
}

TEST_F(Historique, Records_and_lookups) {
    // Ajoute_Position stamps today's day and pads the row to ten cells.
    h.Ajoute_Position(12, "mot", "a.fr", "http://q", "1 230", "http://a.fr/x");
    EXPECT_EQ(h.Rangee(0), (Ligne{"15/06/2024", "12", "mot", "a.fr", "http://q", "1 230",
                                  "http://a.fr/x", "", "", ""}));
    h.Ajoute(Ligne{Il_y_a(1), "7", "autre", "a.fr"});
    h.Ajoute(Ligne{Il_y_a(1), "x", "bad", "a.fr"});
    // Keyword and site in capitals. Lookups match them without regard to case, so this record
    // becomes the last one for mot on a.fr.
    h.Ajoute_Position(1050, "MOT", "A.FR", "", "", "");

    EXPECT_EQ(h.Derniere_Position("mot", "a.fr"), 1050);
    EXPECT_EQ(h.Derniere_Position("autre", "a.fr"), 7);
    EXPECT_EQ(h.Derniere_Position("bad", "a.fr"), 0) << "not a number";
    EXPECT_EQ(h.Derniere_Position("none", "a.fr"), 0);
    EXPECT_EQ(h.Position_Du_Jour("mot", "a.fr"), 1050);
    EXPECT_EQ(h.Position_Du_Jour("autre", "a.fr"), 0) << "yesterday's record";

    EXPECT_EQ(h.Premiere_Date(), "15/06/2024");
    EXPECT_EQ(h.Premiere_Annee(), 2024);
    Recherche vide;
    // With no readable year, Premiere_Annee falls back to a fixed year. A day without a year does
    // not count.
    EXPECT_EQ(vide.Premiere_Annee(), 2009);
    vide.Ajoute(Ligne{"05/03"});
    EXPECT_EQ(vide.Premiere_Annee(), 2009);
}

TEST_F(Historique, Ecrit_Resume_replaces_todays_summary_of_the_site) {
    h.Ajoute(Ligne{Il_y_a(1), "40", "[Total_position]", "a.fr"});
    h.Ecrit_Resume(10, "[Total_position]", "a.fr");
    h.Ecrit_Resume(20, "[Total_position]", "b.fr");
    h.Ajoute_Position(3, "mot", "a.fr", "", "", "");
    // A.fr matches today's a.fr summary without regard to case. Row 1 is rewritten with 11 and the
    // new spelling, so the table still holds four rows.
    h.Ecrit_Resume(11, "[Total_position]", "A.fr");
    ASSERT_EQ(h.Nombre(), 4);
    EXPECT_EQ(h.Rangee(0), (Ligne{Il_y_a(1), "40", "[Total_position]", "a.fr"}));
    EXPECT_EQ(h.Rangee(1), (Ligne{"15/06/2024", "11", "[Total_position]", "A.fr"}));
    EXPECT_EQ(h.Rangee(2), (Ligne{"15/06/2024", "20", "[Total_position]", "b.fr"}));
}

TEST_F(Historique, Erasing_today_touches_only_todays_trailing_records) {
    Record(Il_y_a(1), 5, "mot", "a.fr");
    Record(Il_y_a(0), 6, "mot", "a.fr");
    Record(Il_y_a(0), 7, "mot", "b.fr");
    Record(Il_y_a(0), 8, "mot", "A.FR");
    Record(Il_y_a(0), 9, "deux", "a.fr");
    // Rows 1 and 4 are today's records under exactly a.fr. Row 3 (A.FR) survives because this
    // erase compares the site with its case, while Position_Du_Jour then finds it without.
    EXPECT_EQ(h.Efface_Jour_Site("a.fr"), 2);
    // An erased row stays in memory as ten empty cells, so the other rows keep their indices.
    EXPECT_EQ(h.Rangee(1), (Ligne{"", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(h.Lit(0, H_Position), "5") << "yesterday";
    EXPECT_EQ(h.Lit(2, H_Position), "7") << "site b";
    EXPECT_EQ(h.Lit(3, H_Position), "8") << "the site compares with its letter case";
    EXPECT_EQ(h.Position_Du_Jour("mot", "a.fr"), 8);
    // The erase saves at once. The two emptied rows are left out of the file, so three rows
    // remain.
    EXPECT_EQ(Lit_Fichier(chemin("positions.csv")).count("\r\n"), 3) << "written back";

    // Deleted rows among today's records do not end the walk.
    EXPECT_EQ(h.Efface_Jour_Site("b.fr"), 1);
    // Sauve_Auto is turned off first. The test expects Efface_Jour to write the file anyway and to
    // turn Sauve_Auto back on.
    h.Sauve_Auto = false;
    EXPECT_EQ(h.Efface_Jour(), 1);
    EXPECT_TRUE(h.Sauve_Auto);
    // Only yesterday's record is left, padded to ten cells.
    EXPECT_EQ(Lit_Fichier(chemin("positions.csv")),
              "14/06/2024\t5\tmot\ta.fr\thttp://q/mot\t1 000\thttp://a.fr/p\t4\t\t\r\n");
}

TEST_F(Historique, Optimise_ages_removes_orphans_and_failed_searches) {
    sites.Ajoute(Ligne{"a.fr"});
    sites.Attache_Sites();
    mots.Ajoute(Ligne{"mot", "a.fr", "3"});
    mots.Ajoute(Ligne{"Perdu", "gone.fr", "3"});
    mots.Ajoute(Ligne{"Autre", "A.FR", "3"});
    // Saved to disk because Optimise checks the files themselves, not only the tables, as the
    // Nettoyage refusals show.
    mots.Sauve();

    Record(Il_y_a(1100), 3, "mot", "a.fr");                // 0: too old
    Record(Il_y_a(1096), 3, "mot", "a.fr");                // 1: too old
    Record(Il_y_a(1095), 3, "mot", "a.fr");                // 2: kept, no addresses
    Record(Il_y_a(100), 4, "mot", "a.fr");                 // 3: loses cells 4 and 6
    Record(Il_y_a(94), 4, "mot", "a.fr");                  // 4: loses cells 4 and 6
    Record(Il_y_a(93), 4, "mot", "a.fr");                  // 5: unchanged
    Record(Il_y_a(50), 5, "mot", "a.fr");                  // 6: unchanged
    Record(Il_y_a(1), 1050, "mot", "a.fr");                // 7: failed search of a past day
    Record(Il_y_a(1), 1000, "mot", "a.fr");                // 8: a rank
    Record(Il_y_a(0), 1050, "mot", "a.fr");                // 9: today's stays
    Record(Il_y_a(1), 9000, "[Moyenne_position]", "a.fr"); // 10: summaries spared
    Record(Il_y_a(2000), 7, "[Total_position]", "a.fr");   // 11: ...but they age
    Record(Il_y_a(5), 5, "perdu", "gone.fr");              // 12: keyword of a vanished site
    Record(Il_y_a(5), 5, "jamais", "a.fr");                // 13: keyword removed
    Record(Il_y_a(5), 5, "autre", "a.fr");                 // 14: keyword kept (case)
    h.Ajoute(Ligne{"31/02/2024", "2000", "autre", "a.fr", "q", "", "u"}); // 15: not a date

    sites.Sauve();
    // Counted first, as the question does, with nothing changed.
    const QByteArray avant = h.Vers_Texte();
    // Compte_Optimise must report the counts without changing the history or the keywords.
    const auto compte = h.Compte_Optimise(mots, sites);
    EXPECT_EQ(h.Vers_Texte(), avant);
    EXPECT_EQ(mots.Nombre(), 3);
    const auto b = h.Optimise(mots, sites);
    ASSERT_TRUE(b.Fait()) << b.Raison().toStdString();
    // Traced from the rows above: vieux 3 is records 0, 1 and 11, allege 3 is records 2 to 4, and
    // echecs 2 is records 7 and 15. Orphelins and sans_mot cover the Perdu keyword row of gone.fr
    // and records 12 and 13.
    EXPECT_EQ(b.orphelins, 1);
    EXPECT_EQ(b.sans_mot, 2);
    EXPECT_EQ(b.vieux, 3);
    EXPECT_EQ(b.allege, 3);
    EXPECT_EQ(b.echecs, 2);
    EXPECT_EQ(
        std::tuple(compte.orphelins, compte.sans_mot, compte.vieux, compte.allege, compte.echecs),
        std::tuple(b.orphelins, b.sans_mot, b.vieux, b.allege, b.echecs));

    auto efface = [&](int i) { return h.Lit(i, H_Date).isEmpty(); };
    EXPECT_TRUE(efface(0));
    EXPECT_TRUE(efface(1));
    EXPECT_FALSE(efface(2));
    EXPECT_EQ(h.Lit(2, H_Requete), "");
    // Cells 4 and 6 are emptied, while the count and the visits stay.
    EXPECT_EQ(h.Rangee(3), (Ligne{Il_y_a(100), "4", "mot", "a.fr", "", "1 000", "", "4"}));
    EXPECT_EQ(h.Lit(4, H_Url_Trouvee), "");
    EXPECT_EQ(h.Lit(5, H_Requete), "http://q/mot");
    EXPECT_EQ(h.Lit(6, H_Url_Trouvee), "http://a.fr/p");
    EXPECT_TRUE(efface(7));
    EXPECT_FALSE(efface(8));
    EXPECT_FALSE(efface(9));
    EXPECT_FALSE(efface(10));
    EXPECT_TRUE(efface(11));
    EXPECT_TRUE(efface(12));
    EXPECT_TRUE(efface(13));
    EXPECT_FALSE(efface(14));
    EXPECT_TRUE(efface(15)) << "not a date: left to the failed-search step, position 2000";

    // Both files follow the clean-up.
    Recherche relu;
    relu.Charge(chemin("positions.csv"));
    // 16 rows less the 7 erased (0, 1, 7, 11, 12, 13 and 15) leave 9 once saved and reloaded.
    EXPECT_EQ(relu.Nombre(), 9);
    C_MotClef mots_relus;
    mots_relus.Charge(chemin("MotClef.csv"));
    // The Perdu row of the vanished site is gone from the keywords file as well.
    EXPECT_EQ(mots_relus.Nombre(), 2);
    EXPECT_EQ(mots_relus.Cherche(0, "perdu"), Aucune);
}

TEST_F(Historique, Optimise_leaves_a_record_with_an_unreadable_date_alone) {
    sites.Ajoute(Ligne{"a.fr"});
    mots.Ajoute(Ligne{"mot", "a.fr"});
    // None of these days can be read: day 31 of a month too short, one-digit day and month,
    // letters, and a day without a year. So their age is unknown and their addresses must stay.
    for (const QByteArray& d : {QByteArray("31/02/2020"), QByteArray("1/1/2001"),
                                QByteArray("xx/yy/zzzz"), QByteArray("05/03")})
        h.Ajoute(Ligne{d, "5", "mot", "a.fr", "q", "", "u"});
    sites.Sauve();
    mots.Sauve();
    ASSERT_TRUE(h.Optimise(mots, sites).Fait());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(h.Lit(i, H_Requete), "q") << i;
}

namespace {
// Step 3 read literally: each record against each keyword row.
void Sans_Mot_Litteral(Recherche& h, const C_MotClef& m) {
    for (int i = 0; i < h.Nombre(); ++i) {
        // Summaries, whose keyword starts with '[', are never checked.
        if (h.Cellule(i, H_MotClef).startsWith('['))
            continue;
        bool trouve = false;
        for (int k = 0; k < m.Nombre() && !trouve; ++k)
            trouve = Egal_Sans_Casse(m.Cellule(k, 0), h.Cellule(i, H_MotClef)) &&
                     Egal_Sans_Casse(m.Cellule(k, 1), h.Cellule(i, H_Site));
        if (!trouve)
            h.Efface_Ligne(i, 9);
    }
}
} // namespace

TEST_F(Historique, Optimise_keeps_the_same_records_as_the_pairwise_comparison) {
    QRandomGenerator rng(3);
    // Keywords include an accented letter in both cases, an empty keyword and one starting with
    // '['. Sites include the empty one.
    const char* mots_[] = {"m", "M", "\xE9", "\xC9", "", "[x", "n"};
    const char* sites_[] = {"a", "A", "b", ""};
    for (int essai = 0; essai < 30; ++essai) {
        C_MotClef m;
        m.Fichier = chemin("m.csv");
        C_URL u;
        u.Fichier = chemin("u.csv");
        for (const char* s : sites_)
            u.Ajoute(Ligne{s});
        // Zero to seven keyword rows, so some draws leave no usable keyword at all.
        for (int k = rng.bounded(0, 8); k > 0; --k)
            m.Ajoute(Ligne{mots_[rng.bounded(7)], sites_[rng.bounded(4)]});
        u.Sauve();
        m.Sauve();
        Recherche r, ref;
        r.Fichier = chemin("r.csv");
        // Every record is dated today with position 3, and every site exists. Only the keyword
        // step can remove any of them.
        for (int i = rng.bounded(1, 40); i > 0; --i) {
            const Ligne l{Il_y_a(0), "3", mots_[rng.bounded(7)], sites_[rng.bounded(4)], "q"};
            r.Ajoute(l);
            ref.Ajoute(l);
        }
        bool un_mot = false;
        for (int k = 0; k < m.Nombre(); ++k)
            un_mot = un_mot || !m.Cellule(k, 0).isEmpty();
        const auto b = r.Optimise(m, u);
        if (!un_mot) {
            // Not one keyword left: the file says nothing, the records stay.
            EXPECT_EQ(b.refus, Recherche::Refus_Optimise::Fichier_Vide);
            EXPECT_EQ(r.Vers_Texte(), ref.Vers_Texte());
            continue;
        }
        ASSERT_TRUE(b.Fait());
        Sans_Mot_Litteral(ref, m);
        // Both tables must now read the same, row for row.
        EXPECT_EQ(r.Vers_Texte(), ref.Vers_Texte());
    }
}

TEST_F(Historique, The_clean_up_removes_what_its_count_said) {
    // Random keywords, sites, ages, positions and addresses: the count the question shows
    // is what the clean-up then reports.
    QRandomGenerator rng(7);
    const char* mots_[] = {"m", "M", "\xE9", "", "[Total_position]", "n"};
    const char* sites_[] = {"a", "A", "b", ""};
    const char* positions[] = {"3", "1000", "1050", "9000", "", "x"};
    // About one record in eight gets an empty, impossible or non-date day. The others are up to
    // 1300 days old.
    const char* dates[] = {"", "31/02/2024", "xx"};
    for (int essai = 0; essai < 40; ++essai) {
        SCOPED_TRACE(essai);
        C_MotClef m;
        m.Fichier = chemin("m.csv");
        C_URL u;
        u.Fichier = chemin("u.csv");
        for (int s = rng.bounded(1, 4); s > 0; --s)
            u.Ajoute(Ligne{sites_[rng.bounded(4)]});
        for (int k = rng.bounded(1, 8); k > 0; --k)
            m.Ajoute(Ligne{mots_[rng.bounded(6)], sites_[rng.bounded(4)]});
        u.Sauve();
        m.Sauve();
        Recherche r;
        r.Fichier = chemin("r.csv");
        for (int i = rng.bounded(1, 60); i > 0; --i) {
            const QByteArray date = rng.bounded(8) == 0 ? QByteArray(dates[rng.bounded(3)])
                                                        : Il_y_a(rng.bounded(0, 1300));
            r.Ajoute(Ligne{date, positions[rng.bounded(6)], mots_[rng.bounded(6)],
                           sites_[rng.bounded(4)], rng.bounded(2) ? "q" : "", "",
                           rng.bounded(2) ? "u" : ""});
        }
        const QByteArray avant = r.Vers_Texte();
        const auto compte = r.Compte_Optimise(m, u);
        // Counting must leave the history byte for byte as it was.
        ASSERT_EQ(r.Vers_Texte(), avant);
        const auto b = r.Optimise(m, u);
        if (!b.Fait())
            continue;
        EXPECT_EQ(std::tuple(compte.orphelins, compte.sans_mot, compte.vieux, compte.allege,
                             compte.echecs),
                  std::tuple(b.orphelins, b.sans_mot, b.vieux, b.allege, b.echecs));
    }
}

namespace {

// The index a table keeps, against one built afresh from the rows as they are now (a row
// deleted since may stay listed in the kept one, as deleted).
void Index_Exact(const Recherche& h) {
    // Built from scratch from the current rows. This is the reference the kept index must equal.
    Index_Historique neuf;
    neuf.Reconstruit(h);
    const Index_Historique& x = h.Index();
    // The kept index must have one entry per row and the same samples as the rebuild.
    ASSERT_EQ(x.Nombre(), h.Nombre());
    ASSERT_EQ(x.Echantillons(), neuf.Echantillons());
    // The kept index may call sorted samples unsorted, but must never call unsorted samples
    // sorted.
    if (x.Echantillons_Tries()) {
        ASSERT_TRUE(neuf.Echantillons_Tries()) << "samples out of order taken as in order";
    }
    // The empty site is included so rows without a site are compared too.
    QSet<QByteArray> sites{""};
    for (int i = 0; i < h.Nombre(); ++i)
        sites.insert(h.Lit(i, H_Site));
    // Ids differ between the two: compared through the texts they stand for.
    const auto vivantes = [](const Index_Historique& i, QByteArrayView site) {
        std::vector<std::tuple<int, int, QByteArray, QByteArray, int, int>> v;
        for (const auto& e : i.Lignes(site))
            if (e.jour != Index_Historique::Effacee)
                v.emplace_back(e.ligne, e.jour, i.Mot(e.mot), i.Url(e.url), e.position, e.visites);
        return v;
    };
    for (const QByteArray& s : sites) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(vivantes(x, s), vivantes(neuf, s));
    }
    // Addresses of one class are equal without regard to case, and only they.
    for (int32_t a = 0; a < static_cast<int32_t>(x.Nombre_Urls()); ++a)
        for (int32_t b = 0; b < static_cast<int32_t>(x.Nombre_Urls()); ++b)
            EXPECT_EQ(x.Classe_Url(a) == x.Classe_Url(b), Egal_Sans_Casse(x.Url(a), x.Url(b)))
                << x.Url(a).constData() << " " << x.Url(b).constData();
}

} // namespace

TEST_F(Historique, The_site_index_follows_every_change_of_the_history) {
    sites.Ajoute(Ligne{"a.fr"});
    sites.Ajoute(Ligne{"b.fr"});
    sites.Attache_Sites();
    sites.Sauve();
    mots.Ajoute(Ligne{"mot", "a.fr", "3"});
    mots.Ajoute(Ligne{"deux", "b.fr", "3"});
    mots.Sauve();
    QByteArray fichier;
    for (int j = 0; j < 40; ++j)
        for (const char* ligne :
             {"\t12\tmot\ta.fr\r\n", "\t7\tdeux\tb.fr\r\n", "\t1100\tmot\ta.fr\r\n"})
            fichier += Aujourdhui.addDays(j - 1200).toString("dd/MM").toLatin1() + ligne;
    Ecrit_Fichier(chemin("positions.csv"), fichier);

    // Each step changes the history one way, and Index_Exact runs after each, so a failure names
    // the kind of change the index missed.
    const std::pair<const char*, std::function<void()>> etapes[] = {
        {"load with the old-history upgrade",
         [&] { h.Charge_Historique(chemin("positions.csv")); }},
        {"records appended",
         [&] {
             for (int j = 0; j < 30; ++j)
                 Record(Il_y_a(30 - j), 5 + j, j % 2 ? "mot" : "deux", j % 2 ? "a.fr" : "b.fr");
         }},
        {"summaries written twice",
         [&] {
             h.Ecrit_Resume(3, "[Total_position]", "a.fr");
             h.Ecrit_Resume(4, "[Total_position]", "a.fr");
         }},
        {"a row moved to another site and day",
         [&] {
             // Changing the site, day or keyword moves a row between the index's lists. "x" makes
             // a day unreadable.
             h.Ecrit("b.fr", 11, H_Site);
             h.Ecrit(Il_y_a(3), 20, H_Date);
             h.Ecrit("", 30, H_MotClef);
             h.Ecrit("x", 40, H_Date);
         }},
        {"a row replaced, one deleted, one deleted and written again",
         [&] {
             h.Remplace(Ligne{Il_y_a(2), "9", "deux", "c.fr"}, 50);
             h.Efface_Ligne(60, 9);
             h.Efface_Ligne(70, 9);
             h.Ecrit(Il_y_a(8), 70, H_Date);
             h.Ecrit("mot", 70, H_MotClef);
         }},
        {"positions, addresses and visits rewritten",
         [&] {
             // Two spellings of one address that differ only in case must fall in one address
             // class.
             h.Ecrit("http://a.fr/page", 12, H_Url_Trouvee);
             h.Ecrit("HTTP://A.FR/Page", 15, H_Url_Trouvee);
             h.Ecrit("http://a.fr/autre", 15, H_Url_Trouvee);
             // Large, padded, negative and non-numeric positions and visits check how the index
             // reads these cells.
             h.Ecrit("40000", 13, H_Position);
             h.Ecrit(" 17 ", 14, H_Position);
             h.Ecrit("-32768", 16, H_Position);
             h.Ecrit("250", 17, H_Visites);
             h.Ecrit("99999", 18, H_Visites);
             h.Ecrit("n/a", 19, H_Visites);
         }},
        {"a row written past the end", [&] { h.Ecrit("a.fr", h.Nombre() + 3, H_Site); }},
        {"today's rows erased",
         [&] {
             Record(Il_y_a(0), 3, "mot", "a.fr");
             h.Efface_Jour_Site("a.fr");
         }},
        {"rows swapped", [&] { h.Echange(0, h.Nombre() - 1); }},
        {"clean-up", [&] { ASSERT_TRUE(h.Optimise(mots, sites).Fait()); }},
        {"records after the clean-up", [&] { Record(Il_y_a(0), 4, "mot", "a.fr"); }},
        {"emptied", [&] { h.Vide(); }},
    };
    for (const auto& [nom, etape] : etapes) {
        SCOPED_TRACE(nom);
        etape();
        Index_Exact(h);
    }
}

TEST_F(Historique, Sauvegarde_copies_the_six_files_and_replaces_older_copies) {
    const char* noms[] = {"positions.csv", "Conf3.csv",       "URL.csv",
                          "MotClef.csv",   "Concurrence.csv", "rss_conf.txt"};
    for (const char* n : noms)
        Ecrit_Fichier(chemin(n), QByteArray("v1 ") + n);
    Ecrit_Fichier(chemin("autre.csv"), "x");
    // Only the six named files are copied into save, and autre.csv is ignored. The count returned
    // is the number of files copied.
    EXPECT_EQ(Recherche::Sauvegarde(dir.path()), 6);
    for (const char* n : noms)
        Ecrit_Fichier(chemin(n), QByteArray("v2 ") + n);
    // Without rss_conf.txt only five are copied, and its older copy in save stays at v1.
    QFile::remove(chemin("rss_conf.txt"));
    // A folder path with a trailing slash gives the same result.
    EXPECT_EQ(Recherche::Sauvegarde(dir.path() + "/"), 5);
    const QDir save(chemin("save"));
    EXPECT_EQ(save.entryList(QDir::Files).size(), 6);
    for (const char* n : noms)
        EXPECT_EQ(Lit_Fichier(save.filePath(n)),
                  QByteArray(QByteArrayView(n) == "rss_conf.txt" ? "v1 " : "v2 ") + n);

    Ecrit_Fichier(chemin("ailleurs"), "");
    QTemporaryDir autre;
    // A file named save stands where the backup folder goes, so the backup throws ErreurFichier.
    Ecrit_Fichier(autre.filePath("save"), "a file in the way");
    Ecrit_Fichier(autre.filePath("URL.csv"), "x");
    EXPECT_THROW(Recherche::Sauvegarde(autre.path()), ErreurFichier);
}

namespace {

// A folder holding sites, keywords and a history with records to remove.
struct Dossier_Nettoyage {
    const Garde_Horloge horloge{Aujourdhui};
    QTemporaryDir dir;
    QString chemin(const QString& nom) const { return dir.filePath(nom); }
    Dossier_Nettoyage() {
        Ecrit_Fichier(chemin("URL.csv"), "a.fr\t1\r\n");
        Ecrit_Fichier(chemin("MotClef.csv"), "mot\ta.fr\t3\r\nperdu\tgone.fr\t3\r\n");
        QByteArray h;
        // 400 records over the last five days. Every third is keyword perdu of gone.fr, a site
        // missing from the sites file. Positions alternate between 1050 and 4.
        for (int i = 0; i < 400; ++i)
            h += Il_y_a(i % 5) + "\t" + QByteArray::number(i % 2 ? 4 : 1050) + "\t" +
                 (i % 3 ? "mot" : "perdu") + "\t" + (i % 3 ? "a.fr" : "gone.fr") +
                 "\thttp://www.google.fr/search?q=mot\t1000\thttp://a.fr/page\t\t\t\r\n";
        Ecrit_Fichier(chemin("positions.csv"), h);
    }
    QByteArray Lit(const char* nom) const { return Lit_Fichier(chemin(nom)); }
};

struct Tables_Chargees {
    C_URL sites;
    C_MotClef mots;
    Recherche h;
    // Loads the three tables the way a running window would. A test can then change the files
    // under them.
    explicit Tables_Chargees(const Dossier_Nettoyage& d) {
        sites.Charge(d.chemin("URL.csv"));
        sites.Attache_Sites();
        mots.Charge(d.chemin("MotClef.csv"));
        h.Charge_Historique(d.chemin("positions.csv"));
    }
};

} // namespace

TEST(Nettoyage, Refused_without_trustworthy_sites_or_keywords_files_and_nothing_changes) {
    using R = Recherche::Refus_Optimise;
    struct Cas {
        const char* nom;
        const char* fichier;
        // Runs after the tables are loaded, as a file vanishing under a running window.
        std::function<void(Dossier_Nettoyage&, Tables_Chargees&)> prepare;
        R refus;
    };
    const std::vector<Cas> cas = {
        {"sites file removed", "URL.csv",
         [](Dossier_Nettoyage& d, Tables_Chargees&) { QFile::remove(d.chemin("URL.csv")); },
         R::Fichier_Manquant},
        {"sites file removed, keywords but no records yet", "URL.csv",
         [](Dossier_Nettoyage& d, Tables_Chargees& t) {
             QFile::remove(d.chemin("URL.csv"));
             // The history is emptied too: the refusal must not depend on there being records.
             t.h.Vide();
         },
         R::Fichier_Manquant},
        {"keywords file removed", "MotClef.csv",
         [](Dossier_Nettoyage& d, Tables_Chargees&) { QFile::remove(d.chemin("MotClef.csv")); },
         R::Fichier_Manquant},
        {"sites file cut to nothing", "URL.csv",
         [](Dossier_Nettoyage& d, Tables_Chargees& t) {
             Ecrit_Fichier(d.chemin("URL.csv"), "");
             t.sites.Charge(d.chemin("URL.csv"));
             t.sites.Attache_Sites();
         },
         R::Fichier_Vide},
        {"keywords file holding only blank lines", "MotClef.csv",
         [](Dossier_Nettoyage& d, Tables_Chargees& t) {
             // Rows with an empty keyword and site count as no keyword at all.
             Ecrit_Fichier(d.chemin("MotClef.csv"), "\r\n\t\t3\r\n");
             t.mots.Charge(d.chemin("MotClef.csv"));
         },
         R::Fichier_Vide},
        {"sites file replaced by a folder", "URL.csv",
         [](Dossier_Nettoyage& d, Tables_Chargees&) {
             QFile::remove(d.chemin("URL.csv"));
             QDir().mkpath(d.chemin("URL.csv"));
         },
         R::Fichier_Illisible},
        {"keywords table failed to load", "MotClef.csv",
         [](Dossier_Nettoyage& d, Tables_Chargees& t) {
             const QString vrai = d.chemin("MotClef.csv");
             QDir().mkpath(d.chemin("dossier"));
             // The failed load must make Optimise refuse, even though the real keywords file still
             // exists.
             EXPECT_THROW(t.mots.Charge(d.chemin("dossier")), ErreurFichier);
             EXPECT_TRUE(QFile::exists(vrai));
         },
         R::Fichier_Illisible},
        {"backup folder blocked by a file", "save",
         [](Dossier_Nettoyage& d, Tables_Chargees&) { Ecrit_Fichier(d.chemin("save"), "x"); },
         R::Copie_Impossible},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Dossier_Nettoyage d;
        Tables_Chargees t(d);
        // Changes come after loading, as if made while the program runs.
        c.prepare(d, t);
        const QByteArray avant_h = d.Lit("positions.csv"), avant_m = d.Lit("MotClef.csv");
        const QByteArray memoire_h = t.h.Vers_Texte(), memoire_m = t.mots.Vers_Texte();
        const auto b = t.h.Optimise(t.mots, t.sites);
        EXPECT_FALSE(b.Fait());
        EXPECT_EQ(b.refus, c.refus);
        EXPECT_TRUE(b.Raison().contains(QLatin1String(c.fichier))) << b.Raison().toStdString();
        // A refusal reports every count as zero and leaves the files on disk and both tables in
        // memory exactly as before.
        EXPECT_EQ(b.orphelins + b.sans_mot + b.vieux + b.allege + b.echecs, 0);
        EXPECT_EQ(d.Lit("positions.csv"), avant_h);
        EXPECT_EQ(d.Lit("MotClef.csv"), avant_m);
        EXPECT_EQ(t.h.Vers_Texte(), memoire_h);
        EXPECT_EQ(t.mots.Vers_Texte(), memoire_m);
    }
}

TEST(Nettoyage, The_backup_copies_hold_the_files_as_they_were_before_the_clean_up) {
    Dossier_Nettoyage d;
    const QByteArray avant_h = d.Lit("positions.csv"), avant_m = d.Lit("MotClef.csv");
    Tables_Chargees t(d);
    const auto b = t.h.Optimise(t.mots, t.sites);
    ASSERT_TRUE(b.Fait()) << b.Raison().toStdString();
    // The perdu records of gone.fr give the clean-up something to remove.
    EXPECT_GT(b.sans_mot, 0);
    EXPECT_NE(d.Lit("positions.csv"), avant_h);
    // The copies in save hold the files as read before the clean-up wrote anything.
    EXPECT_EQ(d.Lit("save/positions.csv"), avant_h);
    EXPECT_EQ(d.Lit("save/MotClef.csv"), avant_m);
    EXPECT_TRUE(b.Raison().isEmpty());
}

TEST(Nettoyage, A_full_disk_after_the_backup_leaves_keywords_and_history_as_they_were) {
    Petit_Disque disque(512);
    if (!disque.Monte())
        GTEST_SKIP() << "mounting a small disk is not permitted here";
    Dossier_Nettoyage source;
    for (const char* nom : {"URL.csv", "MotClef.csv", "positions.csv"})
        Ecrit_Fichier(disque.chemin(nom), source.Lit(nom));
    const QByteArray avant_h = Lit_Fichier(disque.chemin("positions.csv"));
    const QByteArray avant_m = Lit_Fichier(disque.chemin("MotClef.csv"));
    // Room for the three copies (one page each at most beyond their size) and for the new
    // keywords file, not for the new history.
    disque.Remplit(avant_h.size() + 4 * 4096 + 4096);
    C_URL sites;
    sites.Charge(disque.chemin("URL.csv"));
    C_MotClef mots;
    mots.Charge(disque.chemin("MotClef.csv"));
    Recherche h;
    h.Charge_Historique(disque.chemin("positions.csv"));
    try {
        h.Optimise(mots, sites);
        ADD_FAILURE() << "the clean-up wrote on a full disk";
    } catch (const ErreurFichier& e) {
        // The new history cannot fit. The keywords file, written in the same group, must not be
        // replaced either.
        EXPECT_EQ(e.Fichier, disque.chemin("positions.csv"));
        EXPECT_EQ(e.Message, qt_error_string(ENOSPC));
    }
    EXPECT_EQ(Lit_Fichier(disque.chemin("save/positions.csv")), avant_h) << "the backup was made";
    EXPECT_EQ(Lit_Fichier(disque.chemin("positions.csv")), avant_h);
    EXPECT_EQ(Lit_Fichier(disque.chemin("MotClef.csv")), avant_m);
    // Only the data files and the filler remain, with no temporary. The save folder is not a file,
    // so it is not listed.
    EXPECT_EQ(QDir(disque.chemin()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"MotClef.csv", "URL.csv", "positions.csv", "remplissage"}));
}

TEST(Nettoyage, Backup_failures_name_the_file_and_the_systems_cause) {
    struct Cas {
        const char* nom;
        std::function<void(const QString&)> prepare;
        QString fichier;
        int erreur;
    };
    const std::vector<Cas> cas = {
        {"data file is a folder", [](const QString& d) { QDir().mkpath(d + "/URL.csv"); },
         "URL.csv", EISDIR},
        {"save is a file", [](const QString& d) { Ecrit_Fichier(d + "/save", "x"); }, "save",
         ENOTDIR},
        {"older copy marked read-only",
         [](const QString& d) {
             QDir().mkpath(d + "/save");
             Ecrit_Fichier(d + "/save/MotClef.csv", "old copy");
             QFile::setPermissions(d + "/save/MotClef.csv", QFile::ReadOwner);
         },
         "save/MotClef.csv", EACCES},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir dir;
        Ecrit_Fichier(dir.filePath("positions.csv"), "p");
        Ecrit_Fichier(dir.filePath("MotClef.csv"), "m");
        c.prepare(dir.path());
        try {
            Recherche::Sauvegarde(dir.path());
            ADD_FAILURE() << "the backup succeeded";
        } catch (const ErreurFichier& e) {
            // The error carries the full path and the system's text for the cause, for example
            // EISDIR when URL.csv is a folder.
            EXPECT_EQ(e.Fichier, dir.filePath(c.fichier));
            EXPECT_EQ(e.Message, qt_error_string(c.erreur));
        }
        EXPECT_FALSE(QFile::exists(dir.filePath("save/positions.csv")))
            << "copies are replaced together or not at all";
    }

    Petit_Disque disque(64);
    if (!disque.Monte())
        GTEST_SKIP() << "mounting a small disk is not permitted here";
    // 40 KiB of history fits once on a 64 KiB disk but not twice, so the copy into save fails.
    Ecrit_Fichier(disque.chemin("positions.csv"), QByteArray(40 * 1024, 'p'));
    try {
        Recherche::Sauvegarde(disque.chemin());
        ADD_FAILURE() << "the backup succeeded on a full disk";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(e.Fichier, disque.chemin("save/positions.csv"));
        EXPECT_EQ(e.Message, qt_error_string(ENOSPC));
    }
}
