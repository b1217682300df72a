/*
 * Tests the pure helpers of stats/Cartes that turn a keyword series into a chart. They cover card
 * texts and places, left-axis bounds and graduations, traced points with their colours and gaps,
 * moving averages, the isolated dot, date labels, curve switches and the layout numbers. Series
 * named with a leading '[' (position sum, evolution sum, relative average) change titles, units,
 * scales and trend images. A position of 1100 stands for "not found" throughout, and the relative
 * average is stored in tenths of a percent.
 */
#include "stats/Cartes.h"

#include "Impression_Qt.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// Builds a Serie_Mot whose summary values are set by hand instead of computed from the positions,
// so each case controls exactly what the helpers read. Every point gets the label "01/03" and -1
// in its second field.
Serie_Mot Serie(const char* nom, std::vector<int> positions, int courant, int meilleur,
                qint64 moyenne, int pire, qint64 evolution, int tendance, int parite = 1) {
    Serie_Mot s;
    s.nom = nom;
    s.indice_resume = Indice_Resume(nom);
    for (const int p : positions)
        s.points.push_back({p, -1, "01/03", {}});
    s.courant = courant;
    s.meilleur = meilleur;
    s.moyenne = moyenne;
    s.pire = pire;
    s.evolution = evolution;
    s.tendance = tendance;
    s.parite = parite;
    return s;
}

} // namespace

// '&' is doubled in the title ("R&D" gives "R&&D"), and a current 1100 shows as a blank. The
// evolution is shown without its sign ("-15" gives "15"), and 3333 or a best of 1001 shows "?".
// For a keyword or a position sum, tendance -1 gives the Down image, while for both evolution
// aggregates -1 gives Up. The relative average divides by ten and adds " %", so 45 gives "4.5 %".
TEST(Textes_De_Carte, TextesCouleursEtPlaces) {
    struct Cas {
        const char* nom;
        Serie_Mot s;
        const char* titre;
        const char* courant;
        const char* evolution;
        const char* meilleur;
        const char* moyenne;
        Image_Tendance image;
        Couleur couleur;
    };
    const std::vector<Cas> cas = {
        {"up", Serie("R&D", {12, 12}, 12, 7, 9, 12, 3, 1), "R&&D", "12", "3", "Meilleur : 7",
         "Moyenne : 9", Image_Tendance::Up, 32768},
        {"single point", Serie("k", {12}, 12, 12, 12, 12, 3333, 1), "k", "12", "?", "Meilleur : 12",
         "Moyenne : 12", Image_Tendance::Up, 32768},
        {"lost today", Serie("k", {9, 1100}, 1100, 9, 9, 9, 0, 0), "k", " ", "0", "Meilleur : 9",
         "Moyenne : 9", Image_Tendance::Egal, 16711680},
        {"never found", Serie("k", {1100, 1100}, 1100, 1001, 0, 1000, 0, 0), "k", " ", "?",
         "Meilleur : ?", "Moyenne : ?", Image_Tendance::Egal, 16711680},
        {"never found, unknown", Serie("k", {1100}, 1100, 1001, 0, 1000, 3333, 1), "k", " ", "?",
         "Meilleur : ?", "Moyenne : ?", Image_Tendance::Egal, 16711680},
        {"down", Serie("k", {57, 72}, 72, 57, 64, 72, -15, -1), "k", "72", "15", "Meilleur : 57",
         "Moyenne : 64", Image_Tendance::Down, 255},
        {"position sum", Serie("[Total_position]", {1450}, 1450, 1450, 1450, 1000, -20, -1),
         "Somme des positions", "1450", "20", "Meilleur : 1450", "Moyenne : 1450",
         Image_Tendance::Down, 255},
        {"evolution sum rose", Serie("[Total_evolution]", {-10, -4}, -4, -4, -7, 1000, -6, -1),
         "Somme des évolutions", "-4", "6", "Meilleur : -4", "Moyenne : -7", Image_Tendance::Up,
         32768},
        {"relative average", Serie("[Moyenne_pond_evolution]", {45}, 45, 125, 45, 1000, -37, -1),
         "Moyenne relative des évolutions", "4.5 %", "3.7 %", "Meilleur : 12.5 %",
         "Moyenne : 4.5 %", Image_Tendance::Up, 32768},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Textes_Carte t = Textes_De_Carte(c.s);
        EXPECT_EQ(t.nom, QString::fromUtf8(c.titre));
        EXPECT_EQ(t.courant, c.courant);
        EXPECT_EQ(t.evolution, c.evolution);
        EXPECT_EQ(t.meilleur, c.meilleur);
        EXPECT_EQ(t.moyenne, c.moyenne);
        EXPECT_EQ(t.image, c.image);
        EXPECT_EQ(t.couleur_evolution, c.couleur);
    }
    // A keyword card and an aggregate card get different places: the image is at x 500 or 530, and
    // the evolution at (550, 47) or (510, 90).
    const Textes_Carte k = Textes_De_Carte(cas[0].s);
    EXPECT_EQ(k.place_image.x, 500);
    EXPECT_EQ(k.place_evolution.x, 550);
    EXPECT_EQ(k.place_evolution.y, 47);
    EXPECT_EQ(k.place_moyenne.y, 120);
    const Textes_Carte p = Textes_De_Carte(cas.back().s);
    EXPECT_EQ(p.place_image.x, 530);
    EXPECT_EQ(p.place_evolution.x, 510);
    EXPECT_EQ(p.place_evolution.y, 90);
    EXPECT_EQ(p.place_meilleur.y, 140);
    EXPECT_EQ(p.place_moyenne.y, 160);
}

// A keyword axis is inverted and fixed from 0.9 to (worst + 1) * 1.05, so worst 40 gives 43.05. A
// position sum with a peak of 1450 gets a fixed maximum of 2000 and an automatic minimum. An
// evolution sum is not inverted and spans -10 to -4, and the relative average maximum is automatic
// at 2500 / 10 = 250.
TEST(Axe_Positions, Bornes) {
    Axe_Gauche a = Axe_Positions(Serie("k", {12, 40}, 40, 12, 26, 40, -28, -1));
    EXPECT_FALSE(a.min_automatique || a.max_automatique);
    EXPECT_DOUBLE_EQ(a.minimum, 0.9);
    EXPECT_DOUBLE_EQ(a.maximum, 41 * 1.05);
    EXPECT_TRUE(a.inverse);

    a = Axe_Positions(Serie("[Total_position]", {800, 1450, 900}, 900, 800, 1050, 1000, 550, 1));
    EXPECT_FALSE(a.max_automatique);
    EXPECT_DOUBLE_EQ(a.maximum, 2000) << "1450 makes the maximum 2000";
    EXPECT_TRUE(a.min_automatique);
    EXPECT_TRUE(a.inverse);

    a = Axe_Positions(Serie("[Total_evolution]", {-10, -4}, -4, -4, -7, 1000, -6, -1));
    EXPECT_FALSE(a.inverse);
    EXPECT_TRUE(a.max_automatique);
    EXPECT_DOUBLE_EQ(a.minimum, -10);
    EXPECT_DOUBLE_EQ(a.maximum, -4);

    a = Axe_Positions(Serie("[Moyenne_pond_evolution]", {45, 2500}, 2500, 2500, 0, 0, 0, 0));
    EXPECT_TRUE(a.max_automatique) << "no maximum rule for the relative average";
    EXPECT_DOUBLE_EQ(a.maximum, 250);
}

// Points 1 to 3 share a colour while the URL stays "a", and point 4 changes it with "b". Point 5
// (1100) is a gap that keeps its label, and point 6 keeps b's colour because the empty URL and "B"
// count as no change. A relative average of 45 is drawn as 4.5.
TEST(Trace_Positions, CouleursEtTrous) {
    Serie_Mot s = Serie("k", {5, 5, 5, 6, 1100, 6}, 6, 5, 5, 6, 3333, 1, -1);
    const char* urls[] = {"a", "a", "a", "b", "", "B"};
    for (int i = 0; i < 6; ++i)
        s.points[static_cast<size_t>(i)].url = urls[i];
    const auto t = Trace_Positions(s);
    ASSERT_EQ(t.size(), 6u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t[static_cast<size_t>(i)].couleur, 9445440u) << i;
    EXPECT_EQ(t[3].couleur, 6328352u) << "the URL changed on the fourth day";
    EXPECT_TRUE(t[4].nul) << "not found: a gap";
    EXPECT_EQ(t[4].label, "01/03");
    EXPECT_EQ(t[5].couleur, 6328352u) << "a day without URL and a case change are no change";
    EXPECT_DOUBLE_EQ(t[5].valeur, 6);

    const auto r = Trace_Positions(Serie("[Moyenne_pond_evolution]", {45}, 45, 45, 45, 0, 0, 0));
    EXPECT_DOUBLE_EQ(r[0].valeur, 4.5);
    EXPECT_EQ(r[0].couleur, 4521796u);
    const auto tp = Trace_Positions(Serie("[Total_position]", {1450}, 1450, 1450, 0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(tp[0].valeur, 1450);
    EXPECT_FALSE(tp[0].nul);
}

// A point with -1 visits is drawn at 0 in a different colour from a point with visits, and a peak
// of 10 visits tops the visits axis at 11.5. The 7-day average at index 6 is (1+…+7)/7 = 4, and at
// index 7 the 1100 enters as 1000. The colour changes at index 6, the first point with seven
// values. A 30-day visits average over 8 points divides by 8: 10 / 8.
TEST(Trace_Moyenne, VisitesEtMoyennes) {
    Serie_Mot s = Serie("k", {1, 2, 3, 4, 5, 6, 7, 1100}, 1100, 1, 4, 7, 0, 0);
    s.points[1].visites = 10;
    const auto v = Trace_Visites(s);
    EXPECT_EQ(v[0].couleur, 14334389u);
    EXPECT_DOUBLE_EQ(v[0].valeur, 0);
    EXPECT_EQ(v[1].couleur, 9448992u);
    EXPECT_DOUBLE_EQ(v[1].valeur, 10);
    EXPECT_DOUBLE_EQ(Maximum_Visites(s), 11.5);

    const auto m7 = Trace_Moyenne(s, 7, Nature_Serie::Positions);
    ASSERT_EQ(m7.size(), 8u);
    EXPECT_EQ(m7[5].couleur, 4839036u);
    EXPECT_EQ(m7[6].couleur, 2266956u);
    EXPECT_DOUBLE_EQ(m7[6].valeur, 4);
    EXPECT_NEAR(m7[7].valeur, (2 + 3 + 4 + 5 + 6 + 7 + 1000) / 7.0, 1e-3)
        << "not found pulls towards 1000";
    const auto m30 = Trace_Moyenne(s, 30, Nature_Serie::Visites);
    EXPECT_EQ(m30[7].couleur, 13998145u);
    EXPECT_NEAR(m30[7].valeur, 10 / 8.0, 1e-6);
    EXPECT_EQ(Trace_Moyenne(s, 7, Nature_Serie::Visites)[6].couleur, 9445454u);
    EXPECT_EQ(Trace_Moyenne(s, 30, Nature_Serie::Positions)[0].couleur, 5691853u);
}

// A dot shows only where a point has no line to the previous one: a lone point, or a found point
// after a gap. It sits at left 234 for one point and 439 for two, with its top following the
// position on the axis, so 12 gives 220 and 1 gives 36.
TEST(Rond_Isole, PositionDuPoint) {
    const struct {
        const char* nom;
        Serie_Mot s;
        bool visible;
        int gauche;
        int haut;
    } cas[] = {
        {"single point", Serie("k", {12}, 12, 12, 12, 12, 3333, 1), true, 234, 220},
        {"found after a gap", Serie("k", {1100, 40}, 40, 40, 40, 40, 3333, 1), true, 439, 233},
        {"position 1 one pixel lower", Serie("k", {1}, 1, 1, 1, 1, 3333, 1), true, 234, 36},
        {"line to the previous point", Serie("k", {12, 9}, 9, 9, 10, 12, 3, 1), false, 234, 0},
        {"not found", Serie("k", {1100}, 1100, 1001, 0, 1000, 0, 0), false, 234, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Rond r = Rond_Isole(c.s, Axe_Positions(c.s));
        EXPECT_EQ(r.visible, c.visible);
        if (c.visible) {
            EXPECT_EQ(r.gauche, c.gauche);
            EXPECT_EQ(r.haut, c.haut);
        }
    }
    // An aggregate's only point shows as the dot whatever its value, at the value drawn.
    const struct {
        const char* nom;
        Serie_Mot s;
        bool visible;
        double valeur;
    } agregats[] = {
        {"one position sum", Serie("[Total_position]", {900}, 900, 900, 900, 1000, 3333, 1), true,
         900},
        {"one sum over 1000", Serie("[Total_position]", {1450}, 1450, 1450, 1450, 1000, 3333, 1),
         true, 1450},
        {"one negative evolution sum", Serie("[Total_evolution]", {-6}, -6, -6, -6, 1000, 3333, 1),
         true, -6},
        {"one relative average, in percent",
         Serie("[Moyenne_pond_evolution]", {45}, 45, 45, 45, 1000, 3333, 1), true, 4.5},
        {"a line of two points", Serie("[Total_position]", {900, 800}, 800, 800, 850, 1000, 100, 1),
         false, 0},
    };
    // Any aggregate with a single point shows its dot at the drawn value, including a sum above
    // 1000 and 45 drawn as 4.5. Two points make a line, and then no dot shows.
    for (const auto& c : agregats) {
        SCOPED_TRACE(c.nom);
        const Rond r = Rond_Isole(c.s, Axe_Positions(c.s));
        EXPECT_EQ(r.visible, c.visible);
        if (c.visible) {
            EXPECT_DOUBLE_EQ(r.valeur, c.valeur);
        }
    }
}

// A keyword axis starts at 1 with round steps and ends at (worst + 1) * 1.05, so 421 * 1.05 =
// 442.05. An all-first series grows to four labels, ending at 4 * 1.05 = 4.2. A position sum uses
// automatic bounds 740 to 2000 in steps of 200, a flat sum of 50 spans 49 to 52.2, and a relative
// average of 2.0 to 2.6 gets tenths between 1.9 and 2.7.
TEST(Echelle_Gauche, AuMoinsQuatreGraduationsBienReparties) {
    const struct {
        const char* nom;
        Serie_Mot s;
        std::vector<double> graduations;
        double minimum;
        double maximum;
    } cas[] = {
        {"worst 420",
         Serie("k", {3, 420}, 420, 3, 200, 420, -417, -1),
         {1, 100, 200, 300, 400},
         0.9,
         442.05},
        {"worst 20", Serie("k", {12, 20}, 20, 12, 16, 20, -8, -1), {1, 5, 10, 15, 20}, 0.9, 22.05},
        {"worst 7: counted from the 1 at the top",
         Serie("k", {3, 7}, 3, 3, 5, 7, 4, 1),
         {1, 3, 5, 7},
         0.9,
         8.4},
        {"always first: the axis grows to four labels",
         Serie("k", {1, 1}, 1, 1, 1, 1, 0, 0),
         {1, 2, 3, 4},
         0.9,
         4.2},
        {"sum of positions, automatic",
         Serie("[Total_position]", {800, 1450, 900}, 900, 800, 1050, 1000, 550, 1),
         {800, 1000, 1200, 1400, 1600, 1800, 2000},
         740,
         2000},
        {"one flat sum",
         Serie("[Total_position]", {50}, 50, 50, 50, 1000, 3333, 1),
         {49, 50, 51, 52},
         49,
         52.2},
        {"relative average in percent",
         Serie("[Moyenne_pond_evolution]", {20, 23, 26}, 26, 26, 23, 1000, -6, 1),
         {2.0, 2.2, 2.4, 2.6},
         1.9,
         2.7},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Echelle e = Echelle_Gauche(c.s);
        EXPECT_NEAR(e.minimum, c.minimum, 1e-9);
        EXPECT_NEAR(e.maximum, c.maximum, 1e-9);
        ASSERT_EQ(e.graduations.size(), c.graduations.size());
        for (size_t k = 0; k < c.graduations.size(); ++k)
            EXPECT_NEAR(e.graduations[k], c.graduations[k], 1e-9) << k;
    }
    // The relative average needs one decimal on its labels, and the position sum needs none.
    EXPECT_EQ(Echelle_Gauche(cas[6].s).decimales, 1);
    EXPECT_EQ(Echelle_Gauche(cas[4].s).decimales, 0);
}

// Steps are round: 0 to 43 gives 0, 10, …, 40. Whole-only steps give just 3 labels on 0 to 2.2,
// negative ranges are labelled too, and equal bounds give no labels.
TEST(Graduations, PasRondsEtBornes) {
    EXPECT_EQ(Graduations(0, 43, 4, true), (std::vector<double>{0, 10, 20, 30, 40}));
    EXPECT_EQ(Graduations(0, 2.2, 4, true).size(), 3u) << "whole steps only";
    EXPECT_EQ(Graduations(-7, -3.8, 4, true), (std::vector<double>{-7, -6, -5, -4}));
    EXPECT_TRUE(Graduations(5, 5, 4, true).empty()) << "no range";
}

// For every worst position from 1 to 1000, the first label is 1 and the second is at least 0.75 of
// a step above it. The rest are evenly spaced and never beyond the maximum.
TEST(Echelle_Gauche, UnEnTeteDeToutAxeDePositions) {
    // Whatever the worst position, the axis of a keyword starts at 1, then goes on evenly
    // without a label crowding the 1.
    for (int pire = 1; pire <= 1000; ++pire) {
        SCOPED_TRACE(pire);
        const Echelle e = Echelle_Gauche(Serie("k", {1, pire}, pire, 1, 1, pire, 0, 0));
        ASSERT_GE(e.graduations.size(), 4u);
        EXPECT_EQ(e.graduations.front(), 1);
        const double pas = e.graduations.back() - e.graduations[e.graduations.size() - 2];
        EXPECT_GE(e.graduations[1] - 1, 0.75 * pas);
        for (size_t k = 2; k < e.graduations.size(); ++k)
            EXPECT_DOUBLE_EQ(e.graduations[k] - e.graduations[k - 1], pas);
        EXPECT_LE(e.graduations.back(), e.maximum);
    }
}

// Years are counted back from the end date 10/01/2026. Walking from the last label, a day and
// month later than the next one steps back a year, so 03/01 is 26, 30/12 and 28/02 are 25, and
// 14/11 is 24. Without years, labels stay unchanged.
TEST(Etiquettes_Dates, AnneeComptéeDepuisLaFin) {
    Serie_Mot s = Serie("k", {5, 5, 5, 5}, 5, 5, 5, 5, 0, 0);
    const char* jours[] = {"14/11", "28/02", "30/12", "03/01"};
    for (size_t k = 0; k < 4; ++k)
        s.points[k].label = jours[k];
    const QDate fin(2026, 1, 10);
    const std::vector<QString> avec = Etiquettes_Dates(s, fin, true);
    EXPECT_EQ(avec, (std::vector<QString>{"14/11/24", "28/02/25", "30/12/25", "03/01/26"}));
    const std::vector<QString> sans = Etiquettes_Dates(s, fin, false);
    EXPECT_EQ(sans, (std::vector<QString>{"14/11", "28/02", "30/12", "03/01"}));
    // A last point after the end's day and month lies in the year before.
    s.points = {{5, -1, "20/12", {}}};
    EXPECT_EQ(Etiquettes_Dates(s, fin, true), std::vector<QString>{"20/12/25"});
}

// The four switches select the position and visits curves, the right axis and the grids.
// Gauche_Rond moves the dot left by 7 at 234 and by 14 at 439 when its flag is true, and leaves it
// in place when false. Disposition(800) and Origine_De_Carte(51) pin the layout numbers.
TEST(Visibilite_Courbes, Interrupteurs) {
    Visibilite v = Visibilite_Courbes({true, false, true, false});
    EXPECT_EQ(v.positions, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(v.visites, (std::array<bool, 3>{false, false, false})) << "analytics raised";
    EXPECT_FALSE(v.axe_droit);
    EXPECT_TRUE(v.grille_gauche);
    v = Visibilite_Courbes({false, true, false, true});
    EXPECT_EQ(v.visites, (std::array<bool, 3>{false, true, false}));
    EXPECT_TRUE(v.axe_droit);
    EXPECT_FALSE(v.grille_droite) << "the grid follows the positions";
    EXPECT_TRUE(v.grille_gauche);
    EXPECT_EQ(Gauche_Rond(234, true), 227);
    EXPECT_EQ(Gauche_Rond(439, true), 425);
    EXPECT_EQ(Gauche_Rond(439, false), 439);
    const Disposition_Stats d = Disposition(800);
    EXPECT_EQ(d.hauteur_stats, 798);
    EXPECT_EQ(d.haut_cartes, 466);
    EXPECT_EQ(d.haut_concurrents, 491);
    EXPECT_EQ(Origine_De_Carte(51).x, 700);
    EXPECT_EQ(Origine_De_Carte(51).y, 350);
}

// OnChange fires only on a real change, and Assign copying two differing angles raises it once,
// taking changes from 1 to 2. The geometry cases cover the default angles, angles beyond a full
// turn, and a narrow slice on a small pie.
TEST(TPie2, AnglesEtGeometrie) {
    TAngles a;
    int changes = 0;
    a.OnChange = [&] { ++changes; };
    EXPECT_EQ(a.StartAngle(), 180);
    EXPECT_EQ(a.EndAngle(), 90);
    a.SetStartAngle(180);
    EXPECT_EQ(changes, 0) << "the same value is no change";
    a.SetEndAngle(-270);
    EXPECT_EQ(changes, 1);
    TAngles b;
    b.SetStartAngle(-500);
    a.Assign(b);
    EXPECT_EQ(a.StartAngle(), -500);
    EXPECT_EQ(a.EndAngle(), 90);
    EXPECT_EQ(changes, 2);

    const struct {
        int w, h, s, e;
        Geometrie_Pie g;
    } cas[] = {
        {100, 100, 180, 90, {-50, 50, 51, -50}}, // three quarters: left, bottom, right, top
        {24, 24, -500, -270, {-65, 77, 12, -88}},
        {16, 16, -272, -269, {11, -91, 7, -92}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.s);
        const Geometrie_Pie g = Geometrie_Pie2(c.w, c.h, c.s, c.e);
        EXPECT_EQ(g.x3, c.g.x3);
        EXPECT_EQ(g.y3, c.g.y3);
        EXPECT_EQ(g.x4, c.g.x4);
        EXPECT_EQ(g.y4, c.g.y4);
    }
}
