#pragma once
// Colour values as the settings and rules give them (0x00BBGGRR, named in
// stats/Couleurs_Stats.h) made into Qt colours.
#include "stats/Couleurs_Stats.h"

#include <QColor>
#include <array>

namespace vantrel {

// The window's own drawing colours (the statistics rules' colours are in
// stats/Couleurs_Stats.h): one name a colour and a meaning.
inline const QColor Bleu_Nuit(0, 0, 79);       // the program's texts and picture outlines
inline const QColor Bleu_Verre(220, 232, 255); // the magnifier's glass
inline const QColor Vert_Franc(0, 150, 0);     // a rise, a good position, a run's end
inline const QColor Orange_Barre(220, 140, 0); // the middle bar of the program's picture
inline const QColor Rouge_Franc(200, 0, 0);    // a fall, a bad position
inline const QColor Fond_Panneau_News(255, 255, 255);
inline const QColor Bleu_Survol(90, 120,
                                170); // the outline of the site list's row under the pointer
inline const QColor Fond_Commande(230, 234, 242);       // a command panel of the control table
inline const QColor Fond_Bouton_Sites(215, 225, 245);   // the sites page's save button
inline const QColor Fond_Commande_Apres(255, 250, 220); // the after-run command's panel
inline const QColor Rouge_Annuler(170, 0, 0);           // the cancel button's caption
inline const QColor Haut_Fond_Carte(255, 255, 255);     // a graph card's background, top
inline const QColor Bas_Fond_Carte(226, 236, 246);      // and bottom
inline const QColor Grille_Carte(0, 0, 0, 30);          // a graph card's grid lines

// In the rules' form (0x00BBGGRR).
constexpr Couleur Marine = 0x800000; // the cards' labels and the calendars' days
// The end date's calendar, the countdown pie's face; the pie's pen.
constexpr Couleur Bleu_Ciel = 0xF0CAA6;
constexpr Couleur Pen_Compte_A_Rebours = 13132900;

// The news panel's sound button and refresh clock.
inline const QColor Vert_Son(0, 120, 0);        // sound on: the waves
inline const QColor Rouge_Muet(190, 0, 0);      // sound off: the cross
inline const QColor Bord_Cadran(150, 160, 185); // the clock face under the countdown

// The pictures of the icon set.
inline const QColor Fond_Bouton_Carte(235, 240, 250); // a card's expand and minimise buttons
inline const QColor Bleu_Egal(0, 0, 120);             // the small "unchanged" sign
inline const QColor Vert_Fleche(0, 170, 0);           // the big rise arrow
inline const QColor Rouge_Fleche(210, 0, 0);          // the big fall arrow
inline const QColor Bleu_Fleche(30, 60, 170);         // the big "unchanged" arrow
inline const QColor Gris_Tri(60, 60, 60);             // the sort triangles
inline const QColor Or_Etoile(255, 200, 0);           // the gold star, and its outline
inline const QColor Bord_Or_Etoile(190, 130, 0);
inline const QColor Argent_Etoile(200, 200, 210); // the silver star, and its outline
inline const QColor Bord_Argent_Etoile(120, 120, 130);
inline const QColor Rouge_Rond(230, 30, 30); // the red dot, and its outline
inline const QColor Bord_Rouge_Rond(120, 0, 0);
// Ten markers of links that stay apart on white and on the grid's colours.
constexpr std::array<QRgb, 10> Couleurs_Liens = {0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e, 0x9467bd,
                                                 0x8c564b, 0xe377c2, 0x17becf, 0xbcbd22, 0x555555};

// The picture that shows where the analytics id is read.
inline const QColor Fond_Aide(246, 247, 250);
inline const QColor Bord_Aide(150, 155, 170);
inline const QColor Barre_Aide(228, 232, 240);    // the drawn browser's title bar
inline const QColor Adresse_Aide(70, 70, 70);     // the drawn address
inline const QColor Surligne_Aide(255, 230, 120); // the id in the address
inline const QColor Contenu_Aide(235, 238, 245);  // the faint report lines
inline const QColor Graphe_Aide(210, 225, 245);   // the faint report chart
inline const QColor Fleche_Aide(200, 30, 30);     // the arrow from the id to its field
inline const QColor Titre_Aide(30, 30, 30);
inline const QColor Explication_Aide(90, 90, 90);

inline QColor Vers_QColor(Couleur valeur) {
    return QColor(static_cast<int>(valeur & 0xFF), static_cast<int>((valeur >> 8) & 0xFF),
                  static_cast<int>((valeur >> 16) & 0xFF));
}

} // namespace vantrel
