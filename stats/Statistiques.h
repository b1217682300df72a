#pragma once
// The statistics engine: from the position history, the keywords table, a site and an
// interval, the keyword statistics table, the five site aggregates and the point series
// that the grid, the averages table, the graph cards and the report read.
#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QDate>
#include <QString>

#include "stats/Reserve_Series.h"

#include <array>
#include <functional>
#include <vector>

namespace vantrel {

class TableauAnsiString;
class Recherche;

// Columns of `Tableau_Stats`; the index is also the sort key of the grid headers.
enum Colonne_Stat {
    Stat_Mot = 0,
    Stat_Position = 1,
    Stat_Evolution = 2,
    Stat_Meilleur = 3,
    Stat_Numero = 4,
    Stat_Record = 5,
    Stat_Url_Google = 6,
    Stat_Resultats = 7,
    Stat_Url = 8,
    Stat_Num_Url = 9,
    Stat_Url_Precedente = 10,
    Stat_Parite_Url = 11
};
constexpr int Colonnes_Stats = 12;
constexpr int Lignes_Stats_Max = 10030;
constexpr int Cartes_Max = 2000;
// Evolution when there is no comparable earlier point.
constexpr int Evolution_Inconnue = 3333;

// One row of `Tableau_Stats`: the 12 cells as decimal or plain text.
using Ligne_Stat = std::array<QByteArray, Colonnes_Stats>;
// One row of `Tableau_Agregats`: name, current, evolution, best, graph index.
using Ligne_Agregat = std::array<QByteArray, 5>;

// Index of a pseudo keyword (case-insensitive), -1 for an ordinary keyword.
int Indice_Resume(QByteArrayView mot);
// The evolution aggregates are 2, 3 and 4.
inline bool Resume_Evolution(int indice) {
    return indice >= 2;
}

// The engine's points view their label and URL without owning them (a long history has
// millions of points: no count to keep per point): the bytes live as long as the series that
// holds the point, or any copy of it (its `textes`, or fixed texts). Keep a point with its
// series.
struct Point_Serie {
    int position = 0;
    int visites = -1;     // -1: no analytics data that day
    QByteArrayView label; // "dd/mm", followed by a NUL
    QByteArrayView url;   // URL found that day
};

// A computation's cards take their points and texts from one reserve (see Reserve_Series).
using Points_Serie = std::vector<Point_Serie, Allocateur_Serie<Point_Serie>>;
using Textes_Serie = std::vector<QByteArray, Allocateur_Serie<QByteArray>>;

// `Serie_Mot`: what one graph card draws.
struct Serie_Mot {
    int carte = 0;          // card index, the keyword's `Stat_Numero`
    QByteArray nom;         // keyword or pseudo keyword, as in the keywords table
    int indice_resume = -1; // 0..4 for a pseudo keyword
    Points_Serie points;    // points 1..M
    int courant = 0;
    int meilleur = 1001;
    qint64 moyenne = 0;
    int pire = 1000;
    int tendance = 0; // -1, 0, 1
    qint64 evolution = 0;
    int parite = -1; // URL parity, -1 or 1
    // The URLs and the rare labels the points view.
    Textes_Serie textes;
};

struct Resultat_Stats {
    // Grid rows 0..Nombre_Lignes-1 in computation order.
    std::vector<Ligne_Stat> Tableau_Stats;
    // Indexed like the pseudo keywords; a row with no point stays empty.
    std::array<Ligne_Agregat, 5> Tableau_Agregats{};
    QByteArrayList Liste_Url;
    // Cards in order of creation: keywords, then the aggregates that had points.
    std::vector<Serie_Mot> Series;
    int Nombre_Lignes = 0;
    // History rows left out because their date cell is not a date (the window warns once).
    int Dates_Illisibles = 0;
    // The computation stopped at once: no keyword or no history.
    bool Interrompu = false;

    int Nombre() const { return Nombre_Lignes; }
    // The card of a graph index, nullptr when there is none.
    const Serie_Mot* Carte(int indice) const;
};

// Steps A to E and J of `UrlBoxChange`: everything but handing the results to the views.
// `site` is the text of the selected `UrlBox` item in the files' code page; "Exemple"
// gives the demonstration.
Resultat_Stats UrlBoxChange(const Recherche& historique, const TableauAnsiString& mots,
                            QByteArrayView site, QDate debut, QDate fin);

// Step F: the three demonstration rows and cards.
Resultat_Stats Exemple();

// The five values that `Button2Click` stores, in pseudo keyword order.
struct Agregats_Jour {
    bool ecrit = false; // false: no keyword row, nothing stored
    std::array<int, 5> valeurs{};
};
// Step G over the grid rows (`Nombre_Lignes` of them, in any order): writes today's five
// aggregates of the site with `Ecrit_Resume` (the caller saves the history).
Agregats_Jour Button2Click(const std::vector<Ligne_Stat>& grille, Recherche& historique,
                           QByteArrayView site);
// The five writes of step G, with the history's saving held off while they run and restored
// however they end. `ecrit` replaces `Ecrit_Resume` (a test makes a write fail with it).
using Ecriture_Resume = std::function<void(int valeur, QByteArrayView nom)>;
void Ecrit_Agregats(Recherche& historique, const std::array<int, 5>& valeurs, QByteArrayView site,
                    const Ecriture_Resume& ecrit = {});
// The values alone, without writing.
Agregats_Jour Calcule_Agregats(const std::vector<Ligne_Stat>& grille);

// Step H. Positions above 999 count as 1000; a visit of -1 adds nothing but counts.
struct Point_Moyenne {
    float valeur = 0;
    bool plein = false; // the window held n values
};
enum class Nature_Serie { Positions, Visites };
std::vector<Point_Moyenne> Moyenne_Glissante(const std::vector<int>& valeurs, int fenetre,
                                             Nature_Serie nature);

// Step I: 125 -> "12.5 %", -5 -> "-0.5 %".
QString Format_Pour_Mille(qint64 valeur);

// Start date set by the interval button of `Id_Periode` 0..5; today for any other value.
QDate Debut_Periode(int id_periode, QDate aujourdhui);

} // namespace vantrel
