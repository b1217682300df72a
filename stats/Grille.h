#pragma once
// The rules of the keyword grid `GridStat` over `Tableau_Stats`: row colours, what each
// cell shows, the header sort, the first-letter search and the floating URL panel.
#include "stats/Couleurs_Stats.h"
#include "stats/Statistiques.h"
#include "stats/Textes_Stats.h"

#include <QCollator>
#include <QString>
#include <array>
#include <vector>

namespace vantrel {

// Pictures a cell draws; Link0 + n is the marker `link`n.
enum class Image_Cellule {
    Aucune,
    Link0,
    Link1,
    Link2,
    Link3,
    Link4,
    Link5,
    Link6,
    Link7,
    Link8,
    Link9,
    Star,
    Silver_Star,
    PetitUp,
    PetitDown,
    PetitEgal
};

// What one cell shows. Offsets are from the cell's left edge; the text is drawn 2 pixels
// below the top, the picture 1 pixel below.
struct Contenu_Cellule {
    QString texte;
    int x_texte = 0;
    Couleur couleur_texte = Texte_Cellule;
    int taille_police = 9;
    Image_Cellule image = Image_Cellule::Aucune;
    int x_image = 0;
};

constexpr int Colonnes_Grille = 8;

// Row background: alternating colours, result colouring, the selected keyword.
Couleur Couleur_Ligne(int r, const Ligne_Stat& ligne, bool colorier, int mot_selectionne);
// An evolution cell (grid column 4, averages column 3): the size of the change, green and
// up for an improvement (d > 0), red and down for a loss, blue and equal for none; an unknown
// evolution shows a blue "?" with the up picture. `pour_mille`: the value is in tenths of a
// percent.
Contenu_Cellule Cellule_Evolution(qint64 d, bool inconnue, bool pour_mille = false);
// Grid column 0..7 of a row; an empty `Stat_Mot` gives an empty cell.
Contenu_Cellule Cellule_Grille(int colonne, const Ligne_Stat& ligne);
// The number of results grouped by thousands: "1.005.000"; empty for 0 or not a number.
QString Groupe_Milliers(QByteArrayView resultats);

// Sort directions, indexed by the header `Tag` (the `Tableau_Stats` column).
struct Etat_Tri {
    std::array<int, Colonnes_Stats> sens;      // +1 or -1, all +1 at start
    std::array<int, Colonnes_Stats> affiche{}; // displayed direction, 0 when not shown
    Etat_Tri() { sens.fill(1); }
};
struct Resultat_Clic_Entete {
    int ligne_courante = 0; // row of `Mot_Selectionne` (0 when not found)
    int ligne_haut = -1;    // row to scroll to the top, -1: top row unchanged
    int sens = 1;           // direction shown by the clicked header's arrow
};
// Header click with `Tag` t (0, 1, 2, 3, 4, 7 or 9): the exchange sort of the rows.
Resultat_Clic_Entete Clic_Entete(std::vector<Ligne_Stat>& lignes, Etat_Tri& etat, int tag,
                                 int mot_selectionne, const QCollator& collateur);

// First-letter search: the row to select for a typed character.
int Recherche_Lettre(const std::vector<Ligne_Stat>& lignes, int courante, const QString& touche,
                     const QLocale& locale = QLocale());

// The floating URL panel `PanelLink`.
constexpr int Url_Colonne_Gauche = 234;
constexpr int Url_Colonne_Droite = 273;
// Row under the mouse, or -1 when the panel must be hidden.
int Ligne_Panneau_Url(const std::vector<Ligne_Stat>& lignes, int x, int y, int ligne_haut);
struct Textes_Panneau_Url {
    QString actuel;               // `Lablasturl`
    QString precedent;            // `Laprevurl`, empty when the URL never changed
    bool montre_courbe_r = false; // `minicourbeR`
    Image_Cellule marqueur = Image_Cellule::Aucune;
};
Textes_Panneau_Url Panneau_Url(const Ligne_Stat& ligne, const Traduction& t = {});
struct Place_Panneau_Url {
    int largeur = 0;
    int gauche = 0;
    int haut = 0;
    int gauche_courbes = 0; // left of `minicourbeR` and `minicourbeV`
};
Place_Panneau_Url Place_Panneau(const Textes_Panneau_Url& textes, int x, int y, int gauche_stats,
                                int largeur_courbe);

// Grid size after a computation or a resize.
struct Taille_Grille {
    int hauteur = 0;
    int largeur = 0;
};
Taille_Grille Taille_De_Grille(int hauteur_panelmain, int lignes);

// Cards panel position that shows card k.
struct Position_Cartes {
    int gauche = 0;
    int haut = 0;
};
Position_Cartes Montre_Carte(int k);

} // namespace vantrel
