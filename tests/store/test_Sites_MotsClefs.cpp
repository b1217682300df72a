/*
 * Tests the site table C_URL and the keyword table C_MotClef. They cover padding the sites to
 * Nb_Sites, language and analytics defaults, and saving and reloading the site file. They also
 * check the depth table, each outcome of editing a keyword's text, and automatic depth adjustment
 * from Recherche history. Duplicate removal and sorting are checked against pairwise reference
 * loops on tables filled from fixed random seeds, so every run builds the same tables.
 */
#include "Fichiers.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Recherche.h"
#include "store/Texte.h"

#include <QCollator>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

// Three rows are padded to Nb_Sites. The list box gets one item per site row, then "Exemple" and
// "Tous", so 50 rows give 52 items.
TEST(Sites, Attache_Sites_pads_to_50_and_lists_the_site_items) {
    C_URL u;
    u.Ajoute(Ligne{"www.a.fr", "1"});
    u.Ajoute(Ligne{"", "2"});
    u.Ajoute(Ligne{"b.com/dir", "0"});
    u.Attache_Sites();
    EXPECT_EQ(u.Nombre(), Nb_Sites);
    const QByteArrayList items = u.Elements_UrlBox();
    ASSERT_EQ(items.size(), 52);
    EXPECT_EQ(items[0], "www.a.fr");
    EXPECT_EQ(items[1], "");
    EXPECT_EQ(items[2], "b.com/dir");
    for (int i = 3; i < 50; ++i)
        EXPECT_TRUE(items[i].isEmpty());
    EXPECT_EQ(items[50], "Exemple");
    EXPECT_EQ(items[51], "Tous");

    // Emptying row 2 leaves only row 0 with a pattern, since row 1 was already empty. One site is
    // not enough for "Tous", so only "Exemple" follows the 50 rows.
    u.Ecrit("", 2, 0);
    EXPECT_EQ(u.Elements_UrlBox().size(), 51) << "\"Tous\" needs two sites";
    EXPECT_EQ(u.Elements_UrlBox().back(), "Exemple");
}

TEST(Sites, Defaults_and_site_tab_edits) {
    C_URL u;
    u.Attache_Sites();
    u.Ecrit("www.a.fr", 0, 0);
    u.Ecrit("x", 0, 1);
    // Row 0 holds "x" in its language column, so the lookup falls back to 1.
    EXPECT_EQ(u.Langue(0), 1) << "a language index that is not a number";
    // Row 1 has no language cell, and with 0 as the second argument the result is 0.
    EXPECT_EQ(u.Langue(1, 0), 0);
    EXPECT_EQ(u.Id_Anal(0), QByteArray("12345678"));
    EXPECT_EQ(Langue_Defaut("espanol"), 8);
    EXPECT_EQ(Langue_Defaut("francais"), 1);
    EXPECT_EQ(Langue_Defaut("english"), 0);

    // The expected rows below hold only four cells, so each edit drops cells 4 to 9 ("x4", "x5",
    // "x9") while keeping cell 3.
    u.Remplace(Ligne{"old", "3", "999", "kept", "x4", "x5", "", "", "", "x9"}, 4);
    QByteArrayList recu;
    // Each call of the bound callback is recorded, so the three edits below must give three
    // entries.
    u.Liste = [&](const QByteArray& t) { recu << t; };
    u.Change_URL(4, "new");
    EXPECT_EQ(u.Rangee(4), (Ligne{"new", "3", "999", "kept"}));
    u.Change_Langue(4, 8);
    u.Change_Id_Anal(4, "42");
    EXPECT_EQ(u.Rangee(4), (Ligne{"new", "8", "42", "kept"}));
    EXPECT_EQ(recu.size(), 3) << "each edit refreshes the bound list";
}

TEST(Sites, Rows_with_an_empty_pattern_are_not_written) {
    // The temporary directory is removed when the test ends, so each run starts without a site
    // file.
    QTemporaryDir dir;
    C_URL u;
    u.Charge(dir.filePath("URL.csv"));
    u.Attache_Sites();
    // Row 1 stays empty between the two sites.
    u.Ecrit("a.fr", 0, 0);
    u.Ecrit("c.fr", 2, 0);
    u.Sauve();
    C_URL v;
    v.Charge(dir.filePath("URL.csv"));
    v.Attache_Sites();
    // The empty row is not saved, so after reload and padding "c.fr" moves up from row 2 to row 1.
    EXPECT_EQ(v.Lit(1, 0), "c.fr");
}

TEST(MotsClefs, Depth_table_and_automatic_index) {
    // Index 9 repeats 1000, and indexes outside 0 to 9 give 0.
    const int attendu[] = {10, 20, 30, 50, 100, 200, 300, 500, 1000, 1000};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Profondeur(i), attendu[i]);
    EXPECT_EQ(Profondeur(-1), 0);
    EXPECT_EQ(Profondeur(10), 0);

    struct Cas {
        int d, index;
    };
    // Above 1000, N not-found results give n = N + 1.
    const std::vector<Cas> cas = {{-1, 3},   {0, 0},    {9, 0},    {10, 1},   {19, 1},   {29, 2},
                                  {49, 3},   {99, 4},   {100, 5},  {499, 7},  {500, 8},  {1000, 8},
                                  {1009, 0}, {1010, 1}, {1050, 4}, {1099, 4}, {1100, 5}, {1499, 7},
                                  {1500, 8}, {2000, 8}, {9000, 8}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(Index_Pour_Position(c.d), c.index);
    }
}

TEST(MotsClefs, Keyword_text_changes) {
    C_MotClef m;
    // With an empty site the entry is refused and no row is created.
    EXPECT_EQ(m.Texte_Change(0, "mot", ""), C_MotClef::Effet_Texte::Refuse) << "no site";
    EXPECT_EQ(m.Nombre(), 0);

    // The first keyword of a site is typed in the trailing line (tag = row count).
    EXPECT_EQ(m.Texte_Change(0, "un", "a.fr"), C_MotClef::Effet_Texte::Ajoute);
    // A new keyword gets depth "3".
    EXPECT_EQ(m.Rangee(0), (Ligne{"un", "a.fr", "3"}));
    // Tag 1 equals the row count of 1, so the text lands in a new row.
    EXPECT_EQ(m.Texte_Change(1, "x", "b.fr"), C_MotClef::Effet_Texte::Ajoute);
    EXPECT_EQ(m.Texte_Change(2, "deux", "a.fr"), C_MotClef::Effet_Texte::Ajoute);
    EXPECT_EQ(m.Texte_Change(3, "trois", "A.FR"), C_MotClef::Effet_Texte::Ajoute);

    // Changing a keyword keeps its depth and empties cells 3-9.
    m.Ecrit("7", 0, 2);
    m.Ecrit("junk", 0, 5);
    // Row 0 had its depth set to 7 and junk written to cell 5. The change keeps the 7 and drops
    // the junk.
    EXPECT_EQ(m.Texte_Change(0, "one", "a.fr"), C_MotClef::Effet_Texte::Remplace);
    EXPECT_EQ(m.Rangee(0), (Ligne{"one", "a.fr", "7"}));

    // Emptying a keyword in the middle keeps its row until the next save.
    EXPECT_EQ(m.Texte_Change(2, "", "a.fr"), C_MotClef::Effet_Texte::Remplace);
    EXPECT_EQ(m.Rangee(2), (Ligne{"", "a.fr", "3"}));
    // The emptied keyword's text no longer appears in the saved text.
    EXPECT_FALSE(m.Vers_Texte().contains("deux"));

    // Emptying the site's last keyword (matched case-insensitively) empties its row.
    EXPECT_EQ(m.Texte_Change(3, "", "a.fr"), C_MotClef::Effet_Texte::Dernier_Efface);
    EXPECT_EQ(m.Rangee(3), Ligne{});
    // The row is emptied, not removed, so the count stays 4.
    EXPECT_EQ(m.Nombre(), 4);
}

TEST(MotsClefs, Entry_refused_when_the_table_is_full_and_slider_changes) {
    C_MotClef m;
    for (int i = 0; i < Mots_Max; ++i)
        m.Ajoute(Ligne{"k", "a.fr", "3"});
    EXPECT_EQ(m.Texte_Change(Mots_Max, "more", "a.fr"), C_MotClef::Effet_Texte::Refuse);
    EXPECT_EQ(m.Nombre(), Mots_Max);

    // Tag Mots_Max is the trailing new-keyword line, which has no row to update.
    EXPECT_FALSE(m.Curseur_Change(Mots_Max, 5)) << "the trailing new-keyword line";
    // The slider value is written as text into column 2 of row 10.
    EXPECT_TRUE(m.Curseur_Change(10, 6));
    EXPECT_EQ(m.Lit(10, 2), "6");
}

TEST(MotsClefs, Automatic_adjustment_follows_the_latest_position) {
    Recherche h;
    // Each history row holds a date, a position, a keyword and a site.
    h.Ajoute(Ligne{"01/01/2024", "3", "loin", "a.fr"});
    h.Ajoute(Ligne{"02/01/2024", "1050", "LOIN", "A.fr"});
    h.Ajoute(Ligne{"02/01/2024", "15", "proche", "a.fr"});
    h.Ajoute(Ligne{"02/01/2024", "abc", "bizarre", "a.fr"});
    C_MotClef m;
    m.Ajoute(Ligne{"loin", "a.fr", "3"});
    m.Ajoute(Ligne{"proche", "a.fr", "8"});
    m.Ajoute(Ligne{"neuf", "a.fr", "3"});
    m.Ajoute(Ligne{"bizarre", "a.fr", "3"});
    m.Ajoute(Ligne{"loin", "b.fr", "3"});

    // "loin" is matched ignoring case against its latest record, 1050. That reads as 50 results
    // not found, giving index 4. "proche" at 15 needs 16 results, giving index 1 (depth 20). The
    // four "a.fr" rows give four adjustments.
    auto faits = m.Ajustement_Auto("a.fr", 100, h);
    EXPECT_EQ(m.Lit(0, 2), "4") << "not in the first 50: 100 results";
    EXPECT_EQ(m.Lit(1, 2), "1");
    EXPECT_EQ(m.Lit(2, 2), "0") << "no record: 10 results";
    EXPECT_EQ(m.Lit(3, 2), "0") << "a position that is not a number reads 0";
    EXPECT_EQ(m.Lit(4, 2), "3") << "another site";
    EXPECT_EQ(faits.size(), 4u);

    m.Ecrit("3", 0, 2);
    m.Ajustement_Auto("a.fr", 50, h);
    // The same 1050 record needs index 4 (100 results), which is over the limit of 50, so the
    // depth stays "3".
    EXPECT_EQ(m.Lit(0, 2), "3") << "100 results exceed a global maximum of 50";
    EXPECT_TRUE(m.Ajustement_Auto("", 500, h).empty());
}

namespace {
// The duplicate removal read literally: every pair of rows.
int Doublons_Litteral(C_MotClef& m) {
    int k = 0;
    for (int i = 0; i < m.Nombre(); ++i)
        for (int j = i + 1; j < m.Nombre(); ++j)
            if (!m.Cellule(i, 0).isEmpty() && Egal_Sans_Casse(m.Cellule(i, 0), m.Cellule(j, 0)) &&
                Egal_Sans_Casse(m.Cellule(i, 1), m.Cellule(j, 1))) {
                m.Remplace(Ligne{}, j);
                ++k;
            }
    return k;
}
} // namespace

TEST(MotsClefs, Duplicates_differ_only_in_case_and_the_earliest_survives) {
    C_MotClef m;
    m.Ajoute(Ligne{"Mot", "a.fr", "1"});
    // The keyword is the same, but the site "b.fr" differs, so this row survives.
    m.Ajoute(Ligne{"mot", "b.fr", "2"});
    m.Ajoute(Ligne{"MOT", "A.FR", "3"});
    m.Ajoute(Ligne{"", "a.fr", "4"});
    m.Ajoute(Ligne{"", "a.fr", "5"});
    m.Ajoute(Ligne{"mot", "a.fr", "6"});
    m.Ajoute(Ligne{"\xC9t\xE9", "a.fr"});
    m.Ajoute(Ligne{"\xE9T\xC9", "a.fr"});
    // Row 2 and row 5 repeat row 0 ignoring case, and row 7 repeats row 6. That makes 3 rows
    // removed.
    EXPECT_EQ(m.Efface_Doublons(), 3);
    EXPECT_EQ(m.Rangee(0), (Ligne{"Mot", "a.fr", "1"}));
    EXPECT_EQ(m.Rangee(1), (Ligne{"mot", "b.fr", "2"}));
    EXPECT_EQ(m.Rangee(2), Ligne{});
    EXPECT_EQ(m.Lit(4, 2), "5") << "empty keywords are not duplicates";
    EXPECT_EQ(m.Rangee(5), Ligne{});
    EXPECT_EQ(m.Lit(6, 0), "\xC9t\xE9");
    EXPECT_EQ(m.Rangee(7), Ligne{});
}

TEST(MotsClefs, Duplicate_removal_matches_the_pairwise_reading_on_random_tables) {
    // Fixed seeds make each random table the same on every run.
    QRandomGenerator rng(7);
    const char* mots[] = {"a", "A", "b", "\xE9", "\xC9", "", "ab", "aB"};
    const char* sites[] = {"s", "S", "t", ""};
    for (int essai = 0; essai < 50; ++essai) {
        C_MotClef m, ref;
        const int n = rng.bounded(1, 40);
        for (int i = 0; i < n; ++i) {
            const Ligne l{mots[rng.bounded(8)], sites[rng.bounded(4)], QByteArray::number(i)};
            m.Ajoute(l);
            ref.Ajoute(l);
        }
        EXPECT_EQ(m.Efface_Doublons(), Doublons_Litteral(ref));
        // The whole saved text is compared, so the surviving rows and their order must match too.
        EXPECT_EQ(m.Vers_Texte(), ref.Vers_Texte());
    }
}

TEST(MotsClefs, Sort_uses_the_users_collation_ignoring_case) {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    C_MotClef m;
    m.Ajoute(Ligne{"z\xE8"
                   "bre",
                   "a.fr", "1"});           // zèbre
    m.Ajoute(Ligne{"\xEEle", "b.fr", "2"}); // île
    m.Ajoute(Ligne{"Banane", "a.fr", "3"});
    m.Ajoute(Ligne{"abricot", "a.fr", "4"});
    m.Ajoute(Ligne{"\xC9t\xE9", "a.fr", "5"}); // Été
    m.Ajoute(Ligne{"eau", "a.fr", "6"});
    // A default collator is passed, yet "Banane" lands between "abricot" and "eau", so case is
    // ignored.
    m.Trie(QCollator());
    QByteArrayList ordre;
    for (int i = 0; i < m.Nombre(); ++i)
        ordre << m.Lit(i, 0);
    EXPECT_EQ(ordre, (QByteArrayList{"abricot", "Banane", "eau", "\xC9t\xE9", "\xEEle",
                                     "z\xE8"
                                     "bre"}));
    // The accented words sit next to their base letters, and each keyword keeps its site and
    // depth.
    EXPECT_EQ(m.Rangee(4), (Ligne{"\xEEle", "b.fr", "2"})) << "rows move whole";
    QLocale::setDefault(QLocale::c());
}

TEST(MotsClefs, Sort_matches_the_literal_exchange_sort_with_empty_rows) {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QCollator col;
    col.setCaseSensitivity(Qt::CaseInsensitive);
    QRandomGenerator rng(11);
    const char* mots[] = {"b", "A", "a", "", "\xE9", "c", "", "B"};
    for (int essai = 0; essai < 30; ++essai) {
        C_MotClef m, ref;
        const int n = rng.bounded(1, 25);
        for (int i = 0; i < n; ++i) {
            const Ligne l{mots[rng.bounded(8)], "s", QByteArray::number(i)};
            m.Ajoute(l);
            ref.Ajoute(l);
        }
        // In this exchange sort, once an empty keyword reaches position i, no further swap happens
        // at i. Trie must place empty rows exactly as this loop does.
        for (int i = 0; i + 1 < ref.Nombre(); ++i)
            for (int j = i + 1; j < ref.Nombre(); ++j)
                if (!ref.Cellule(i, 0).isEmpty() &&
                    col.compare(Vers_Unicode(ref.Cellule(i, 0)), Vers_Unicode(ref.Cellule(j, 0))) >
                        0)
                    ref.Echange(i, j);
        m.Trie(QCollator());
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(m.Rangee(i), ref.Rangee(i)) << "row " << i;
    }
    QLocale::setDefault(QLocale::c());
}

TEST(MotsClefs, Supprime_Orphelins_empties_keywords_of_vanished_sites) {
    C_URL u;
    u.Ajoute(Ligne{"a.fr"});
    u.Ajoute(Ligne{"B.fr"});
    C_MotClef m;
    m.Ajoute(Ligne{"k1", "a.fr", "3"});
    m.Ajoute(Ligne{"k2", "gone.fr", "3"});
    m.Ajoute(Ligne{"k3", "b.FR", "3"});
    m.Ajoute(Ligne{"k4", "", "3"});
    // "gone.fr" and the empty site have no matching site row, while "b.FR" matches "B.fr" ignoring
    // case.
    EXPECT_EQ(m.Supprime_Orphelins(u), 2) << "without empty site rows, an empty site is orphan";
    EXPECT_EQ(m.Rangee(1), Ligne{});
    EXPECT_EQ(m.Rangee(3), Ligne{});
    EXPECT_EQ(m.Lit(2, 0), "k3");

    m.Ajoute(Ligne{"k5", "", "3"});
    // Padding adds empty site rows, so an empty keyword site now finds a match and "k5" is kept.
    u.Attache_Sites();
    EXPECT_EQ(m.Supprime_Orphelins(u), 0) << "empty site rows count in the comparison";
    EXPECT_EQ(m.Lit(4, 0), "k5");
}
