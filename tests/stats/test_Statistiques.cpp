/*
 * Checks the keyword statistics that calcule derives from a test history: grid cells per keyword,
 * the point series behind each card, URL changes, site and keyword matching, aggregate
 * pseudo-keywords, the history window chosen from sampled rows, unreadable dates and the
 * demonstration site. It then checks the daily aggregates computed from a grid and written back by
 * Button2Click, autosave restored after failing writes, and the helpers for moving averages, per
 * mille text and period starts.
 */
#include "Historique_Test.h"

#include "Garde_Horloge.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// One history row of keyword k: its day index, given to Jour, and its position cell text.
struct Jour_Pos {
    int jour;
    const char* position;
};

// Expected grid cells and series figures for one small history; evolution is expected as 3333 when
// there is a single point or the previous point was unfound (1100).
struct Cas_Mot {
    std::string nom;
    std::vector<Jour_Pos> lignes; // one keyword "k" of "s.com"
    const char* position;
    const char* evolution;
    const char* meilleur;
    const char* record;
    qint64 moyenne;
    int pire;
    int tendance;
    int points;
};

} // namespace

// One keyword's figures over small histories; the last history row is a row of another
// site dated day 9 unless the case's own rows reach further.
TEST(UrlBoxChange, ChiffresDUnMot) {
    // In monte, 12 then 9 gives evolution 12 − 9 = 3, mean 21 / 2 = 10 and worst 12. In perdu and
    // jamais trouve, unfound positions leave the mean and worst alone, and with none found the
    // mean is 0 and the worst 1000. An unreadable or empty cell reads 0, so the mean is (10 + 0) /
    // 2 = 5. Record reads 1 only when the best falls on the last day, and a tie keeps the older
    // day.
    const std::vector<Cas_Mot> cas = {
        {"monte", {{0, "12"}, {1, "9"}}, "9", "3", "9", "0", 10, 12, 1, 2},
        {"perdu", {{0, "9"}, {1, "1100"}}, "1100", "0", "9", "0", 9, 9, 0, 2},
        {"retrouve", {{0, "1100"}, {1, "40"}}, "40", "3333", "40", "0", 40, 40, 1, 2},
        {"un seul point", {{3, "25"}}, "25", "3333", "25", "0", 25, 25, 1, 1},
        {"jamais trouve", {{0, "1100"}, {1, "1050"}}, "1050", "0", "1001", "0", 0, 1000, 0, 2},
        {"meilleur le dernier jour", {{0, "20"}, {9, "7"}}, "7", "13", "7", "1", 13, 20, 1, 2},
        {"egalite garde la date ancienne",
         {{1, "7"}, {2, "9"}, {9, "7"}},
         "7",
         "2",
         "7",
         "0",
         7,
         9,
         1,
         3},
        {"non trouve ensuite le meme jour",
         {{0, "15"}, {1, "15"}, {1, "1100"}},
         "15",
         "0",
         "15",
         "0",
         15,
         15,
         0,
         2},
        {"trouve ensuite le meme jour",
         {{0, "20"}, {1, "1100"}, {1, "12"}},
         "12",
         "8",
         "12",
         "0",
         16,
         20,
         1,
         2},
        {"deux trouves le meme jour",
         {{0, "30"}, {0, "20"}},
         "20",
         "3333",
         "20",
         "0",
         25,
         30,
         1,
         1},
        {"position illisible", {{0, "10"}, {1, "abc"}}, "0", "10", "0", "0", 5, 10, 1, 2},
        {"cellule vide", {{0, "10"}, {1, ""}}, "0", "10", "0", "0", 5, 10, 1, 2},
    };
    for (const Cas_Mot& c : cas) {
        SCOPED_TRACE(c.nom);
        Donnees d;
        d.mot("k", "s.com");
        for (const Jour_Pos& l : c.lignes)
            d.pos(Jour(l.jour), l.position, "k", "s.com");
        // A row of another site is added so that the history reaches the end date without giving k
        // a row; cases already ending on day 9 need none.
        if (c.lignes.back().jour < 9)
            d.pos(Jour(9), "3", "autre", "autre.org");
        const Resultat_Stats r = d.calcule("s.com", Date(0), Date(9));
        ASSERT_EQ(r.Nombre_Lignes, 1);
        const Ligne_Stat& l = r.Tableau_Stats[0];
        EXPECT_EQ(l[Stat_Position], c.position);
        EXPECT_EQ(l[Stat_Evolution], c.evolution);
        EXPECT_EQ(l[Stat_Meilleur], c.meilleur);
        EXPECT_EQ(l[Stat_Record], c.record);
        EXPECT_EQ(l[Stat_Numero], "0");
        ASSERT_EQ(r.Series.size(), 1u);
        const Serie_Mot& s = r.Series[0];
        EXPECT_EQ(s.moyenne, c.moyenne);
        EXPECT_EQ(s.pire, c.pire);
        EXPECT_EQ(s.tendance, c.tendance);
        EXPECT_EQ(static_cast<int>(s.points.size()), c.points);
    }
}

// Day 1 holds an unfound row, a row found at 8, then another unfound row. Only the found row sets
// the point, so the visits cell x and the 1100 positions never reach the series, while the grid
// takes results and URL from the last row.
TEST(UrlBoxChange, PointsLibellesVisitesEtResultats) {
    Donnees d;
    d.mot("k", "s.com");
    d.pos(Jour(0), "12", "k", "s.com", "u1", "5", "1000");
    d.pos(Jour(1), "1100", "k", "s.com", "", "x", "2000");
    d.pos(Jour(1), "8", "k", "s.com", "u2", "", "3000");
    d.pos(Jour(1), "1100", "k", "s.com", "", "7", "4000");
    const Resultat_Stats r = d.calcule("s.com", Date(0), Date(1));
    ASSERT_EQ(r.Series.size(), 1u);
    const auto& p = r.Series[0].points;
    ASSERT_EQ(p.size(), 2u);
    // A label is the first five characters of the row's date text.
    EXPECT_EQ(p[0].label, "01/03");
    EXPECT_EQ(p[0].visites, 5);
    EXPECT_EQ(p[0].url, "u1");
    EXPECT_EQ(p[1].label, "02/03");
    EXPECT_EQ(p[1].position, 8) << "the later found row replaces the day's point";
    EXPECT_EQ(p[1].visites, -1) << "an empty visits cell reads -1";
    EXPECT_EQ(p[1].url, "u2");
    const Ligne_Stat& l = r.Tableau_Stats[0];
    EXPECT_EQ(l[Stat_Resultats], "4000") << "results of the last row considered";
    EXPECT_EQ(l[Stat_Url], "") << "URL found of the last row considered";
    EXPECT_EQ(l[Stat_Url_Google], "http://g/k/" + Jour(1)) << "first row of the last day";
    EXPECT_EQ(l[Stat_Num_Url], "");
}

// k's URLs run a, a, b, b, a, giving current a and previous distinct b. For j, the empty URL on
// day 1 and the upper-case spelling on day 2 count as the day 0 URL, so no previous URL is kept.
TEST(UrlBoxChange, ChangementsDUrl) {
    Donnees d;
    d.mot("k", "s.com").mot("j", "s.com").mot("i", "s.com");
    const char* urls[] = {"http://s.com/a", "http://s.com/a", "http://s.com/b", "http://s.com/b",
                          "http://s.com/a"};
    for (int n = 0; n < 5; ++n)
        d.pos(Jour(n), "5", "k", "s.com", urls[n]);
    d.pos(Jour(0), "6", "j", "s.com", "http://s.com/c");
    d.pos(Jour(1), "6", "j", "s.com", "");
    d.pos(Jour(2), "6", "j", "s.com", "HTTP://S.COM/C");
    d.pos(Jour(4), "6", "i", "s.com", "HTTP://S.COM/A");
    const Resultat_Stats r = d.calcule("s.com", Date(0), Date(4));
    ASSERT_EQ(r.Nombre_Lignes, 3);
    const Ligne_Stat& k = r.Tableau_Stats[0];
    EXPECT_EQ(k[Stat_Url], "http://s.com/a");
    EXPECT_EQ(k[Stat_Url_Precedente], "http://s.com/b");
    EXPECT_EQ(k[Stat_Parite_Url], "1") << "first appearance, b, then a again";
    EXPECT_EQ(k[Stat_Num_Url], "0");
    const Ligne_Stat& j = r.Tableau_Stats[1];
    EXPECT_EQ(j[Stat_Url_Precedente], "") << "an empty URL between and a case change are no change";
    EXPECT_EQ(j[Stat_Parite_Url], "1");
    EXPECT_EQ(j[Stat_Num_Url], "1");
    const Ligne_Stat& i = r.Tableau_Stats[2];
    EXPECT_EQ(i[Stat_Num_Url], "0") << "the URL list ignores case";
    // Each URL enters the list once, compared ignoring case; i's upper-case A maps to k's entry 0,
    // which keeps the spelling added first.
    EXPECT_EQ(r.Liste_Url, (QByteArrayList{"http://s.com/a", "HTTP://S.COM/C"}));
    EXPECT_EQ(r.Series[0].parite, 1);
}

// The points view texts that their series holds: a copy of a series keeps them readable
// once the result and the history are gone.
TEST(UrlBoxChange, CopieDUneSerieSansLeResultat) {
    // Declared outside the scope so that it outlives the history and the result.
    Serie_Mot copie;
    {
        Donnees d;
        d.mot("k", "s.com");
        const char* urls[] = {"http://s.com/a", "", "http://s.com/a", "http://s.com/b",
                              "http://s.com/a"};
        for (int n = 0; n < 5; ++n)
            d.pos(n == 2 ? " " + Jour(n).mid(1) : Jour(n), "5", "k", "s.com", urls[n]);
        Resultat_Stats r = d.calcule("s.com", Date(0), Date(4));
        ASSERT_EQ(r.Series.size(), 1u);
        copie = r.Series[0];
    }
    ASSERT_EQ(copie.points.size(), 5u);
    const QByteArray attendues[][2] = {{"01/03", "http://s.com/a"},
                                       {"02/03", ""},
                                       {" 3/03", "http://s.com/a"},
                                       {"04/03", "http://s.com/b"},
                                       {"05/03", "http://s.com/a"}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(copie.points[i].label, attendues[i][0]) << i;
        EXPECT_EQ(copie.points[i].url, attendues[i][1]) << i;
        EXPECT_EQ(qstrlen(copie.points[i].label.constData()), 5u) << "a label ends with a NUL";
    }
}

// Sites compare exactly in the history and ignoring case in the keywords table; a keyword
// listed twice gets its rows once.
TEST(UrlBoxChange, SitesMotsEtOrdre) {
    // The keywords table lists b under S.COM, which matches s.com there. Grid rows follow the
    // table's order, b then a.
    Donnees d;
    d.mot("b", "S.COM").mot("absent", "s.com").mot("a", "s.com").mot("x", "autre.org");
    // a is listed a second time but still gets its rows only once.
    d.mot("a", "s.com");
    d.pos(Jour(0), "4", "a", "s.com");
    // Site S.com does not match s.com in the history, so this row is skipped and a keeps 4.
    d.pos(Jour(0), "2", "a", "S.com");
    d.pos(Jour(0), "3", "b", "s.com");
    d.pos(Jour(0), "5", "x", "autre.org");
    // absent's only row is under S.COM, so it gets no points and no grid row.
    d.pos(Jour(0), "6", "absent", "S.COM");
    // Keyword A does not match a, so a's last point stays on day 0.
    d.pos(Jour(1), "7", "A", "s.com");
    const Resultat_Stats r = d.calcule("s.com", Date(0), Date(1));
    ASSERT_EQ(r.Nombre_Lignes, 2);
    EXPECT_EQ(r.Tableau_Stats[0][Stat_Mot], "b");
    EXPECT_EQ(r.Tableau_Stats[0][Stat_Numero], "0");
    EXPECT_EQ(r.Tableau_Stats[1][Stat_Mot], "a");
    EXPECT_EQ(r.Tableau_Stats[1][Stat_Position], "4") << "keyword cells compare exactly";
    EXPECT_EQ(r.Tableau_Stats[1][Stat_Numero], "1") << "a keyword without points takes no index";
    EXPECT_EQ(r.Series.size(), 2u);
}

// The aggregates get their own rows and cards but never a grid row, and the grid keeps every
// ordinary keyword whatever number of aggregates had points.
TEST(UrlBoxChange, PseudoMotsClefs) {
    // Runs once without aggregate rows and once with rows for two aggregates; the grid must hold
    // all three keywords both times.
    for (const bool avec_resumes : {false, true}) {
        SCOPED_TRACE(avec_resumes ? "two aggregates stored" : "none stored");
        Donnees d;
        d.mot("a", "s.com").mot("b", "s.com").mot("c", "s.com");
        for (const char* m : {"a", "b", "c"})
            d.pos(Jour(0), "5", m, "s.com").pos(Jour(1), "4", m, "s.com");
        if (avec_resumes) {
            d.pos(Jour(0), "1450", "[Total_position]", "s.com");
            d.pos(Jour(0), "-10", "[Total_evolution]", "s.com");
            d.pos(Jour(1), "1200", "[Total_position]", "s.com");
            d.pos(Jour(1), "1300", "[Total_position]", "s.com");
            d.pos(Jour(1), "-4", "[Total_evolution]", "s.com");
            d.pos(Jour(1), "9", "[total_position]", "s.com");
        }
        const Resultat_Stats r = d.calcule("s.com", Date(0), Date(1));
        ASSERT_EQ(r.Nombre_Lignes, 3);
        EXPECT_EQ(r.Tableau_Stats[2][Stat_Mot], "c");
        if (!avec_resumes) {
            EXPECT_EQ(r.Series.size(), 3u);
            for (const Ligne_Agregat& a : r.Tableau_Agregats)
                EXPECT_TRUE(a[0].isEmpty());
            continue;
        }
        // [Total_position] reads 1450, then 1200: current 1200, evolution 1450 − 1200 = 250, best
        // 1200, and card 3, right after the three keyword cards.
        const Ligne_Agregat& tp = r.Tableau_Agregats[0];
        EXPECT_EQ(tp, (Ligne_Agregat{"[Total_position]", "1200", "250", "1200", "3"}))
            << "a further row of the same day never replaces an aggregate's point";
        // [Total_evolution] goes from −10 to −4, so its evolution is −10 − (−4) = −6, and its card
        // is 4.
        const Ligne_Agregat& te = r.Tableau_Agregats[2];
        EXPECT_EQ(te, (Ligne_Agregat{"[Total_evolution]", "-4", "-6", "-4", "4"}));
        EXPECT_TRUE(r.Tableau_Agregats[1][0].isEmpty());
        ASSERT_EQ(r.Series.size(), 5u);
        // Aggregate series follow the keyword series, and indice_resume gives the aggregate's
        // slot.
        EXPECT_EQ(r.Series[3].indice_resume, 0);
        EXPECT_EQ(r.Series[3].carte, 3);
        EXPECT_EQ(r.Series[3].moyenne, 1325) << "(1450 + 1200) / 2";
        EXPECT_EQ(r.Series[4].pire, 1000);
        EXPECT_TRUE(r.Liste_Url.isEmpty());
    }
}

TEST(UrlBoxChange, FenetreDeLHistorique) {
    // 150 days of one keyword, position = day + 1.
    Donnees d;
    d.mot("k", "s.com");
    for (int n = 0; n < 150; ++n)
        d.pos(Jour(n), QByteArray::number(n + 1).constData(), "k", "s.com");
    // Since position is day + 1, courant is the last point's day + 1. Start 100 opens at day 90
    // with 60 points, start 85 opens at day 80 with 70 points, and ending at 120 gives days 90 to
    // 120, which is 31 points.
    struct Cas {
        const char* nom;
        int debut, fin;
        int points;
        const char* premier;
        int courant;
    } cas[] = {
        {"sampled row 100 opens the window 10 rows early", 100, 149, 60, "30/05", 150},
        {"start between samples", 85, 149, 70, "20/05", 150},
        {"end date cuts", 100, 120, 31, "30/05", 121},
        {"no sampled row inside: whole history", 200, 210, 150, "01/03", 150},
        {"first sample inside", 0, 3, 4, "01/03", 4},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Resultat_Stats r = d.calcule("s.com", Date(c.debut), Date(c.fin));
        ASSERT_EQ(r.Series.size(), 1u);
        EXPECT_EQ(static_cast<int>(r.Series[0].points.size()), c.points);
        EXPECT_EQ(r.Series[0].points.front().label, c.premier);
        EXPECT_EQ(r.Series[0].courant, c.courant);
    }

    // A history of 100 rows or fewer is used from its first row whatever the start.
    Donnees petit;
    petit.mot("k", "s.com");
    for (int n = 0; n < 50; ++n)
        petit.pos(Jour(n), "3", "k", "s.com");
    const Resultat_Stats r = petit.calcule("s.com", Date(49), Date(49));
    EXPECT_EQ(r.Series[0].points.size(), 50u);
}

// Rows written day after day let the window's first day be found by a search: it must find
// what reading the samples in turn finds, with deleted rows among the samples and days of
// several rows. The second history holds the same rows, but one of its sampled rows was
// rewritten, so its samples are no longer known to be in order and are read in turn.
TEST(UrlBoxChange, FenetreTrouveeParRechercheCommeEnLecture) {
    // Fills two keywords of s.com, rows of other sites and several rows per day, then deletes
    // rows, some of them sampled.
    const auto remplit = [](Donnees& d) {
        d.mot("a", "s.com").mot("b", "s.com");
        for (int n = 0; n < 90; ++n) {
            const QByteArray pos = QByteArray::number(n % 17 + 1);
            d.pos(Jour(n), pos.constData(), "a", "s.com", "http://s.com/a");
            d.pos(Jour(n), "5", n % 3 ? "b" : "autre", n % 3 ? "s.com" : "o.org");
            if (n % 4 == 0)
                d.pos(Jour(n), "7", "c", "o.org");
        }
        for (int ligne : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 60, 61, 130})
            d.h.Efface_Ligne(ligne, 2);
    };
    Donnees d, lue;
    remplit(d);
    remplit(lue);
    // Writing another date into row 100 and then restoring it leaves the same text, but lue's
    // samples are no longer known to be sorted.
    const QByteArray date = lue.h.Lit(100, H_Date);
    lue.h.Ecrit("01/01/2030", 100, H_Date);
    lue.h.Ecrit(date, 100, H_Date);
    ASSERT_TRUE(d.h.Index().Echantillons_Tries());
    ASSERT_FALSE(lue.h.Index().Echantillons_Tries());
    ASSERT_EQ(d.h.Vers_Texte(), lue.h.Vers_Texte());
    // Starts run from before day 0 to past the last day, and ends fall before, at and after the
    // start and beyond the history.
    for (int debut = -3; debut < 95; ++debut)
        for (int fin : {debut - 1, debut, debut + 5, 89, 120}) {
            SCOPED_TRACE(testing::Message() << debut << " " << fin);
            const Resultat_Stats x = d.calcule("s.com", Date(debut), Date(fin));
            const Resultat_Stats y = lue.calcule("s.com", Date(debut), Date(fin));
            ASSERT_EQ(x.Tableau_Stats, y.Tableau_Stats);
            ASSERT_EQ(x.Series.size(), y.Series.size());
            for (size_t k = 0; k < x.Series.size(); ++k)
                ASSERT_EQ(x.Series[k].points.size(), y.Series[k].points.size());
        }
}

// The grid's query and results cells share one block: each reads as its own text, ends
// with a NUL, outlives the result it came from, and changes alone.
TEST(UrlBoxChange, CellulesCopieesDeLHistoriqueIndependantes) {
    Donnees d;
    d.mot("a", "s.com").mot("b", "s.com").mot("c", "s.com");
    d.pos(Jour(0), "4", "a", "s.com", "", "", "1200");
    d.pos(Jour(0), "6", "b", "s.com", "", "", "");
    d.pos(Jour(0), "8", "c", "s.com", "", "", "987654321");
    QByteArray requete, resultats;
    {
        const Resultat_Stats r = d.calcule("s.com", Date(0), Date(0));
        ASSERT_EQ(r.Nombre_Lignes, 3);
        EXPECT_EQ(r.Tableau_Stats[0][Stat_Url_Google], "http://g/a/" + Jour(0));
        EXPECT_EQ(r.Tableau_Stats[0][Stat_Resultats], "1200");
        EXPECT_TRUE(r.Tableau_Stats[1][Stat_Resultats].isEmpty());
        EXPECT_EQ(r.Tableau_Stats[2][Stat_Resultats], "987654321");
        // Each cell stops at its own NUL, so qstrlen equals its size even though the cells share
        // one block.
        for (const Ligne_Stat& l : r.Tableau_Stats)
            for (int c : {Stat_Url_Google, Stat_Resultats})
                EXPECT_EQ(qstrlen(l[c].constData()), static_cast<uint>(l[c].size()));
        requete = r.Tableau_Stats[1][Stat_Url_Google];
        resultats = r.Tableau_Stats[0][Stat_Resultats];
        // Changing a copied row must not reach the result's cells or the next row's query.
        Ligne_Stat change = r.Tableau_Stats[0];
        change[Stat_Resultats].append("xyz");
        change[Stat_Url_Google][0] = 'H';
        EXPECT_EQ(r.Tableau_Stats[0][Stat_Resultats], "1200");
        EXPECT_EQ(r.Tableau_Stats[0][Stat_Url_Google], "http://g/a/" + Jour(0));
        EXPECT_EQ(r.Tableau_Stats[1][Stat_Url_Google], "http://g/b/" + Jour(0));
    }
    EXPECT_EQ(requete, "http://g/b/" + Jour(0)) << "a kept cell outlives its result";
    // With the result gone the kept cells still read, and appending to one leaves the other
    // untouched.
    resultats.append("5");
    EXPECT_EQ(resultats, "12005") << "the last holder of the block changes its own text";
    EXPECT_EQ(requete, "http://g/b/" + Jour(0));
}

// Row 0 (another site) and rows 110 and 115 have unreadable dates; the deleted row 112 is skipped
// without being counted.
TEST(UrlBoxChange, DatesIllisiblesLaisseesDeCote) {
    Donnees d;
    d.mot("k", "s.com");
    d.pos("xx/03/2026", "1", "k", "autre.org"); // sampled row 0
    for (int n = 1; n < 120; ++n)
        d.pos(Jour(n), "20", "k", "s.com");
    d.h.Ecrit("31/02/2026", 110, H_Date); // a row of the site, in the window
    d.h.Ecrit("2026-03-05", 115, H_Date); // another
    d.h.Efface_Ligne(112, 7);             // a deleted row is not a bad date
    d.pos(Jour(120), "3", "k", "s.com");
    const Resultat_Stats r = d.calcule("s.com", Date(0), Date(120));
    EXPECT_EQ(r.Dates_Illisibles, 3);
    ASSERT_EQ(r.Nombre_Lignes, 1);
    EXPECT_EQ(r.Series[0].points.size(), 117u) << "119 + 1 rows less the two bad and the deleted";
    EXPECT_EQ(r.Tableau_Stats[0][Stat_Position], "3");
    // Evolution is the previous found position minus the current one: 20 − 3 = 17.
    EXPECT_EQ(r.Tableau_Stats[0][Stat_Evolution], "17");

    // The same rows outside the window of another site are not read, so not counted.
    const Resultat_Stats autre = d.calcule("autre.org", Date(0), Date(120));
    EXPECT_EQ(autre.Dates_Illisibles, 1) << "only the sampled row was read";
}

// An empty history gives Interrompu and no grid rows; the site name Tous gives neither grid rows
// nor series and is not interrupted.
TEST(UrlBoxChange, TablesVidesEtTous) {
    Donnees vide;
    vide.mot("k", "s.com");
    Resultat_Stats r = vide.calcule("s.com", Date(0), Date(1));
    EXPECT_TRUE(r.Interrompu);
    EXPECT_EQ(r.Nombre_Lignes, 0);

    Donnees d;
    d.mot("k", "s.com").pos(Jour(0), "5", "k", "s.com");
    r = d.calcule("Tous", Date(0), Date(1));
    EXPECT_FALSE(r.Interrompu);
    EXPECT_EQ(r.Nombre_Lignes, 0);
    EXPECT_TRUE(r.Series.empty());
}

// Both spellings give three built-in keywords, where each last point's visits equal the series'
// point count, and no aggregate slot is filled.
TEST(UrlBoxChange, Exemple) {
    Donnees d; // the demonstration reads no history
    for (const char* nom : {"Exemple", "EXEMPLE"}) {
        SCOPED_TRACE(nom);
        const Resultat_Stats r = d.calcule(nom, Date(0), Date(1));
        ASSERT_EQ(r.Nombre_Lignes, 3);
        const struct {
            const char* mot;
            const char* pos;
            const char* evo;
            const char* best;
            qint64 moyenne;
            int pire;
            int tendance;
            size_t points;
        } attendu[3] = {{"Up keyword", "4", "8", "4", 16, 24, 1, 4},
                        {"Equal Keyword", "15", "0", "10", 13, 15, 0, 5},
                        {"Down Keyword", "72", "-15", "57", 82, 112, -1, 4}};
        for (int k = 0; k < 3; ++k) {
            const Ligne_Stat& l = r.Tableau_Stats[static_cast<size_t>(k)];
            const Serie_Mot& s = r.Series[static_cast<size_t>(k)];
            EXPECT_EQ(l[Stat_Mot], attendu[k].mot);
            EXPECT_EQ(l[Stat_Position], attendu[k].pos);
            EXPECT_EQ(l[Stat_Evolution], attendu[k].evo);
            EXPECT_EQ(l[Stat_Meilleur], attendu[k].best);
            EXPECT_EQ(l[Stat_Numero], QByteArray::number(k));
            EXPECT_EQ(s.moyenne, attendu[k].moyenne);
            EXPECT_EQ(s.pire, attendu[k].pire);
            EXPECT_EQ(s.tendance, attendu[k].tendance);
            EXPECT_EQ(s.parite, 1);
            ASSERT_EQ(s.points.size(), attendu[k].points);
            EXPECT_EQ(s.points.back().visites, static_cast<int>(attendu[k].points));
        }
        EXPECT_EQ(r.Series[1].points.back().label, "14/01");
        for (const Ligne_Agregat& a : r.Tableau_Agregats)
            EXPECT_TRUE(a[0].isEmpty());
    }
}

namespace {
// Builds a grid row where only the keyword, position and evolution cells are set.
Ligne_Stat Rangee(const char* mot, const char* pos, const char* evo) {
    Ligne_Stat l;
    l[Stat_Mot] = mot;
    l[Stat_Position] = pos;
    l[Stat_Evolution] = evo;
    return l;
}
} // namespace

TEST(Button2Click, AgregatsDuJour) {
    const std::vector<Ligne_Stat> grille = {Rangee("a", "5", "2"), Rangee("b", "1200", "0"),
                                            Rangee("c", "30", "-4"), Rangee("d", "40", "3333"),
                                            Rangee("[Moyenne_position]", "99", "99")};
    const Agregats_Jour a = Calcule_Agregats(grille);
    EXPECT_TRUE(a.ecrit);
    // Positions: 5 + 1000 (1200 counts as 1000) + 30 + 40 = 1075, and 1075 / 4 = 268. Evolutions
    // without 3333: 2 + 0 − 4 = −2, and −2 / 4 = 0. Weighted: 2000 / 7 = 285 and −4000 / 26 =
    // −153, whose sum over 4 rows gives 33. The [Moyenne_position] row is not counted.
    EXPECT_EQ(a.valeurs, (std::array<int, 5>{1075, 268, -2, 0, 33}));

    const std::vector<Ligne_Stat> zero = {Rangee("a", "", "abc"), Rangee("b", "7", "-7")};
    EXPECT_EQ(Calcule_Agregats(zero).valeurs, (std::array<int, 5>{1007, 503, -7, -3, 0}))
        << "an unreadable position counts 1000; a previous position of 0 adds nothing";
}

TEST(Button2Click, EcritUneLigneParJour) {
    const Garde_Horloge jour(QDate(2026, 3, 5));
    Recherche h;
    h.Ajoute(Ligne{"04/03/2026", "10", "[Total_position]", "s.com"});
    const std::vector<Ligne_Stat> grille = {Rangee("a", "5", "2")};
    // Two clicks on the fixed day add the five aggregate rows once, in Resumes order, after the
    // earlier row: 1 + 5 = 6.
    for (int fois = 0; fois < 2; ++fois)
        Button2Click(grille, h, "s.com");
    EXPECT_TRUE(h.Sauve_Auto);
    ASSERT_EQ(h.Nombre(), 6);
    for (int q = 0; q < 5; ++q) {
        EXPECT_EQ(h.Lit(q + 1, H_MotClef), Resumes[q]);
        EXPECT_EQ(h.Lit(q + 1, H_Date), "05/03/2026");
        EXPECT_EQ(h.Lit(q + 1, H_Site), "s.com");
    }
    EXPECT_EQ(h.Lit(1, H_Position), "5");
    // The fifth row is the weighted evolution: 2 × 1000 / (5 + 2) = 285.
    EXPECT_EQ(h.Lit(5, H_Position), "285");

    const Agregats_Jour rien = Button2Click({}, h, "s.com");
    EXPECT_FALSE(rien.ecrit) << "no keyword row: nothing to average";
    EXPECT_EQ(h.Nombre(), 6);
}

// Saving is held off during the five writes and comes back as it was, even when a write
// fails half way (a later save would otherwise silently write nothing).
TEST(Button2Click, SauvegardeRetablieApresLesEcritures) {
    const Garde_Horloge jour(QDate(2026, 3, 5));
    struct Cas {
        const char* nom;
        bool avant;
        int echec; // aggregate whose write throws, -1 for none
    };
    const Cas cas[] = {{"saving on, all written", true, -1},
                       {"saving on, third write fails", true, 2},
                       {"saving off stays off", false, -1},
                       {"saving off, first write fails", false, 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Recherche h;
        h.Sauve_Auto = c.avant;
        std::vector<bool> pendant;
        // Records autosave at each call and throws on call number echec, so the writes before it
        // land and the later ones never run.
        const auto ecrit = [&](int valeur, QByteArrayView nom) {
            pendant.push_back(h.Sauve_Auto);
            if (static_cast<int>(pendant.size()) - 1 == c.echec)
                throw std::runtime_error("disk full");
            h.Ecrit_Resume(valeur, nom, "s.com");
        };
        if (c.echec >= 0)
            EXPECT_THROW(Ecrit_Agregats(h, {1, 2, 3, 4, 5}, "s.com", ecrit), std::runtime_error);
        else
            Ecrit_Agregats(h, {1, 2, 3, 4, 5}, "s.com", ecrit);
        EXPECT_EQ(h.Sauve_Auto, c.avant);
        EXPECT_EQ(pendant, std::vector<bool>(c.echec >= 0 ? c.echec + 1 : 5, false));
        EXPECT_EQ(h.Nombre(), c.echec >= 0 ? c.echec : 5);
    }
}

// Stored aggregates come back on the next computation as the aggregates' history.
TEST(Button2Click, RelusParLeCalculSuivant) {
    // The aggregates written from the first grid come back as aggregate history in the second
    // computation.
    const Garde_Horloge jour(Date(1));
    Donnees d;
    d.mot("a", "s.com").mot("b", "s.com");
    d.pos(Jour(0), "12", "a", "s.com").pos(Jour(1), "9", "a", "s.com");
    d.pos(Jour(0), "1100", "b", "s.com").pos(Jour(1), "40", "b", "s.com");
    Resultat_Stats r = d.calcule("s.com", Date(0), Date(1));
    Button2Click(r.Tableau_Stats, d.h, "s.com");
    r = d.calcule("s.com", Date(0), Date(1));
    EXPECT_EQ(r.Nombre_Lignes, 2);
    // Total 9 + 40 = 49. With a single stored day its evolution reads 3333, and card 2 follows the
    // two keyword cards.
    EXPECT_EQ(r.Tableau_Agregats[0], (Ligne_Agregat{"[Total_position]", "49", "3333", "49", "2"}));
    EXPECT_EQ(r.Tableau_Agregats[4][1], "125") << "3 x 1000 / 12 over 2 rows";
    EXPECT_EQ(r.Tableau_Agregats[4][4], "6");
}

TEST(Moyenne_Glissante, FenetresPleinesEtPartielles) {
    const auto pos = Moyenne_Glissante({10, 1200, 20, 999}, 3, Nature_Serie::Positions);
    ASSERT_EQ(pos.size(), 4u);
    EXPECT_FLOAT_EQ(pos[0].valeur, 10.0f);
    EXPECT_FALSE(pos[0].plein);
    EXPECT_FLOAT_EQ(pos[1].valeur, 505.0f) << "above 999 counts 1000";
    // Each window averages only the points so far until it holds three, then becomes full: (10 +
    // 1000 + 20) / 3.
    EXPECT_FLOAT_EQ(pos[2].valeur, 1030.0f / 3);
    EXPECT_TRUE(pos[2].plein);
    EXPECT_FLOAT_EQ(pos[3].valeur, (1000.0f + 20 + 999) / 3) << "999 counts as it is";
    const auto vis = Moyenne_Glissante({-1, 4, 8}, 2, Nature_Serie::Visites);
    EXPECT_FLOAT_EQ(vis[0].valeur, 0.0f);
    EXPECT_FLOAT_EQ(vis[1].valeur, 2.0f) << "a missing visit adds nothing but counts";
    EXPECT_FLOAT_EQ(vis[2].valeur, 6.0f);
    EXPECT_TRUE(Moyenne_Glissante({}, 7, Nature_Serie::Visites).empty());
}

// The text is the per mille value divided by 10 with one decimal and a percent sign, and the minus
// sign is kept below 1 %.
TEST(Format_Pour_Mille, Textes) {
    const std::pair<qint64, const char*> cas[] = {
        {125, "12.5 %"},   {-37, "-3.7 %"},     {-5, "-0.5 %"}, {0, "0.0 %"},
        {1000, "100.0 %"}, {-1000, "-100.0 %"}, {7, "0.7 %"}};
    for (const auto& [v, t] : cas)
        EXPECT_EQ(Format_Pour_Mille(v), QString::fromLatin1(t)) << v;
}

// Index 0 gives the day itself, 1 gives six days back, 2 one month, 3 three months, 4 one year and
// 5 three years back, each clamped to the month's last day. Any other index gives the day.
TEST(Debut_Periode, BoutonsDIntervalle) {
    const QDate j(2026, 3, 31);
    EXPECT_EQ(Debut_Periode(0, j), j);
    EXPECT_EQ(Debut_Periode(1, j), QDate(2026, 3, 25));
    EXPECT_EQ(Debut_Periode(2, j), QDate(2026, 2, 28)) << "clamped to the month's last day";
    EXPECT_EQ(Debut_Periode(3, j), QDate(2025, 12, 31));
    EXPECT_EQ(Debut_Periode(4, QDate(2024, 2, 29)), QDate(2023, 2, 28));
    EXPECT_EQ(Debut_Periode(5, j), QDate(2023, 3, 31));
    EXPECT_EQ(Debut_Periode(9, j), j);
}
