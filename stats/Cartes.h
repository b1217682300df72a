#pragma once
// The rules of the graph cards: texts and places of the labels, the left axis range,
// the points of the twelve series with their colours and gaps, the isolated-point dot,
// the visibility of the curves, and the geometry of the small pie control `TPie2`.
#include "stats/Grille.h"
#include "stats/Statistiques.h"
#include "stats/Textes_Stats.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace vantrel {

// Card k's origin inside `PanelGraphs`.
struct Origine_Carte {
    int x = 0;
    int y = 0;
};
Origine_Carte Origine_De_Carte(int k);

struct Place {
    int x = 0;
    int y = 0;
};

enum class Image_Tendance { Up, Down, Egal };

// Texts of a card (step A) and where its labels stand, from the card origin.
struct Textes_Carte {
    QString nom;       // name label ("&" doubled for a keyword)
    QString courant;   // current position label
    QString evolution; // evolution label
    QString meilleur;  // best label: "Meilleur : 7"
    QString moyenne;   // average label: "Moyenne : 12"
    int tendance = 0;
    Image_Tendance image = Image_Tendance::Egal;
    Couleur couleur_evolution = 0; // red, green or blue (Windows colour values)
    Place place_image;
    Place place_evolution;
    Place place_meilleur;
    Place place_moyenne;
};
Textes_Carte Textes_De_Carte(const Serie_Mot& serie, const Traduction& t = {});

// Left axis (positions) after all daily values were added (step B). An automatic bound
// follows the values drawn.
struct Axe_Gauche {
    bool min_automatique = false;
    bool max_automatique = false;
    double minimum = 0;
    double maximum = 0;
    bool inverse = true;
};
Axe_Gauche Axe_Positions(const Serie_Mot& serie);

// A point of a series: a value with its colour, or a gap.
struct Point_Trace {
    double valeur = 0;
    bool nul = false; // gap
    Couleur couleur = 0;
    QByteArray label; // only the daily position pair carries labels
};
// Daily positions (step C).
std::vector<Point_Trace> Trace_Positions(const Serie_Mot& serie);
// Daily visits (step D).
std::vector<Point_Trace> Trace_Visites(const Serie_Mot& serie);
// 7- or 30-point moving averages of positions or visits, coloured full/partial.
std::vector<Point_Trace> Trace_Moyenne(const Serie_Mot& serie, int fenetre, Nature_Serie nature);
// Right axis maximum: 1.05 x the largest visit (at least 0) + 1.
double Maximum_Visites(const Serie_Mot& serie);

// The isolated current point's dot `Rond` (step E), for the right axis hidden. An
// aggregate card with one point shows it too.
struct Rond {
    bool visible = false;
    int gauche = 234;
    int haut = 0;
    double valeur = 0; // where it stands on the left axis
};
Rond Rond_Isole(const Serie_Mot& serie, const Axe_Gauche& axe);

// Labels of a value axis over [minimum, maximum]: at least `nombre` values evenly spaced by
// 1, 2 or 5 times a power of ten (a whole step when `entier`). With `avec_un` (a position
// axis) 1 comes first whenever it is in the range.
std::vector<double> Graduations(double minimum, double maximum, int nombre, bool entier,
                                bool avec_un = false);
constexpr int Graduations_Minimum = 4;

// The left axis as drawn: its range (margins around automatic bounds, room for the
// labels on short whole-number axes) and its labels.
struct Echelle {
    double minimum = 0;
    double maximum = 1;
    bool inverse = true;
    std::vector<double> graduations;
    int decimales = 0; // digits after the point of the labels
};
Echelle Echelle_Gauche(const Serie_Mot& serie);
// The right axis (visits) as drawn: from 0 to the maximum of the rule, grown where that
// leaves fewer than four whole-number labels (a keyword without visits reads 0 to 3).
Echelle Echelle_Visites(const Serie_Mot& serie);

// The points' "dd/mm" date labels, with the year ("dd/mm/yy") when `avec_annee`: years are
// counted back from `fin`, the end of the interval.
std::vector<QString> Etiquettes_Dates(const Serie_Mot& serie, QDate fin, bool avec_annee);

// Switches of the curves (step F) and what they show.
struct Interrupteurs {
    bool quotidien = true;  // panel_moy
    bool sept = false;      // panel_moy7
    bool trente = false;    // panel_moy30
    bool analytics = false; // Panel_anal
};
struct Visibilite {
    std::array<bool, 3> positions{}; // daily, 7-day, 30-day pairs
    std::array<bool, 3> visites{};
    bool axe_droit = false;
    bool grille_droite = false;
    bool grille_gauche = true;
};
Visibilite Visibilite_Courbes(const Interrupteurs& i);
// Left of the dot for a dot placed at 234 (M = 1) or 439 (M > 1), right axis shown or not.
int Gauche_Rond(int gauche_sans_axe, bool analytics);

// Layout of the statistics area (`resize_courbe`) for the height of `PanelMain`.
struct Disposition_Stats {
    int hauteur_stats = 0;    // PanelAllStats
    int haut_cartes = 0;      // ScrollBox2, Switch_graph, Multi_info, aff_les_PR, PaintGraph
    int haut_concurrents = 0; // TabConc
};
Disposition_Stats Disposition(int hauteur_panelmain);

// `TAngles`: start and end angles in degrees; a change fires OnChange.
class TAngles {
public:
    int StartAngle() const { return start_; }
    int EndAngle() const { return end_; }
    void SetStartAngle(int a);
    void SetEndAngle(int a);
    void Assign(const TAngles& autre);
    std::function<void()> OnChange;

private:
    int start_ = 180;
    int end_ = 90;
};

// `TPie2`'s pie: bounding box (0, 0)-(W, H), counterclockwise from the radial through
// (x3, y3) to the radial through (x4, y4).
struct Geometrie_Pie {
    int x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};
Geometrie_Pie Geometrie_Pie2(int largeur, int hauteur, int start, int end);

} // namespace vantrel
