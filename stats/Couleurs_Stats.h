#pragma once
// The colours of the statistics rules (grid, tables, site selector, graph cards, URL panel),
// as the settings give colours: 0x00BBGGRR, red in the low byte. ui/ converts with
// `Couleur` of ui/Couleurs.h.

namespace vantrel {

using Couleur = unsigned int;

// Alternating row backgrounds of the grid, the tables and the site selector; the ivory one
// is also the statistics page background.
constexpr Couleur Fond_Ivoire = 0xF0FAFF;
constexpr Couleur Fond_Bleu_Pale = 0xFCF4ED;

// Grid rows coloured by position.
constexpr Couleur Fond_Top_3 = 0xFCFCED;
constexpr Couleur Fond_Top_10 = 0xFCEDFC;
constexpr Couleur Fond_Top_20 = 0xEDFCFC;
constexpr Couleur Fond_Top_50 = 0xEDEDFC;
constexpr Couleur Fond_Au_Dela_100 = 0xFCEDED;

// The selected keyword, aggregate or current position; the selected competitor.
constexpr Couleur Couleur_Selection = 0xCEE3CE;
constexpr Couleur Couleur_Concurrent_Selectionne = 0xC0C0DC;

// Evolution cells of the grid and the averages table.
constexpr Couleur Evolution_Hausse = 0x007800;
constexpr Couleur Evolution_Baisse = 0x000078;
constexpr Couleur Evolution_Neutre = 0x780000;

// Cell and selector texts.
constexpr Couleur Texte_Cellule = 0x440000;
constexpr Couleur Texte_Selecteur = 0x4F0000;
constexpr Couleur Numero_Selecteur = 0x996666;
constexpr Couleur Texte_Noir = 0x000000;

// Graph cards: the trend under the title (pure red, green, blue).
constexpr Couleur Tendance_Baisse = 0x0000FF;
constexpr Couleur Tendance_Hausse = 0x008000;
constexpr Couleur Tendance_Stable = 0xFF0000;

// Graph cards: curves. The URL colours are also those of the floating URL panel.
constexpr Couleur Url_Actuelle = 0x609020;
constexpr Couleur Url_Precedente = 0x902040;
constexpr Couleur Courbe_Resume = 0x44FF44;
constexpr Couleur Courbe_Visites_Absentes = 0xDAB9B5;
constexpr Couleur Courbe_Visites = 0x902E20;
constexpr Couleur Moyenne_7_Positions = 0x22974C;
constexpr Couleur Moyenne_30_Positions = 0x25A498;
constexpr Couleur Moyenne_7_Positions_Partielle = 0x49D67C;
constexpr Couleur Moyenne_30_Positions_Partielle = 0x56D9CD;
constexpr Couleur Moyenne_7_Visites = 0x90204E;
constexpr Couleur Moyenne_30_Visites = 0x906220;
constexpr Couleur Moyenne_7_Visites_Partielle = 0xDAB9B5;
constexpr Couleur Moyenne_30_Visites_Partielle = 0xD59841;

// Graph cards: axes (bottom, left, right).
constexpr Couleur Couleur_Axe_Bas = 0x333333;
constexpr Couleur Couleur_Axe_Gauche = 0x224422;
constexpr Couleur Couleur_Axe_Droit = 0x552222;

// Statistics page: header row, URL panel and list backgrounds, the averages table texts.
constexpr Couleur Fond_Titres_Grille = 0xE0D1C9;
constexpr Couleur Fond_Panneau = 0xFEFAF5;
constexpr Couleur Texte_Titre_Concurrent = 0x440000;
constexpr Couleur Texte_Lien_Concurrent = 0x8B1A55;

} // namespace vantrel
