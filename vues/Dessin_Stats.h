#pragma once
// Drawing helpers of the statistics page: colour values of the rules, the pictures a cell
// names, the fonts, and a cell's text and picture painted where the rules place them.
#include "stats/Grille.h"
#include "vues/Couleurs.h"

#include <QColor>
#include <QFont>
#include <QPixmap>

class QPainter;
class QRect;
class QWidget;

namespace vantrel {

// The picture of a cell; nullptr for none.
const QPixmap* Image_De(Image_Cellule i);
// "Arial" (or its metric twin) at a point size, in pixels as the design has them.
QFont Police_Stats(int points, bool gras = false);
// Paints a cell's text (2 pixels below the top) and picture (1 pixel below) at the
// offsets the rules give, clipped to the cell. With `droite` >= 0 the text is set right-aligned
// against that offset instead: the rules place such texts by a fixed width per character,
// which only a font of those widths would honour.
void Dessine_Contenu(QPainter& p, const QRect& cellule, const Contenu_Cellule& c, int droite = -1);
// Fills a widget (and its text fields) with a colour of the rules.
void Peint_Fond(QWidget* w, Couleur c);

} // namespace vantrel
