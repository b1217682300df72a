#pragma once
// The window's picture library, drawn once at run time (needs a QGuiApplication).
// Sizes in pixels: Petit* 9x9, Image_* 24x24, Class* 9x6, star/silver_star 14x14,
// link0..link9 12x12, Expand/Minimize 18x18, Rond 9x9, Image_check 14x14.
#include <QCursor>
#include <QPixmap>
#include <QRectF>
#include <functional>

class QPainter;

namespace vantrel {

// A transparent l x h picture drawn by f, antialiased.
QPixmap Dessine(int l, int h, const std::function<void(QPainter&)>& f);
// The program's picture: a white page in `page` with three bars (green, orange, red) standing
// on `bas`, the first at `x`, each 6 px right of the last and `pas` px taller, from `h`.
void Page_De_Barres(QPainter& g, QRectF page, double x, double bas, double h, double pas);

class Images {
public:
    // Evolution arrows of the grid and the averages table.
    static const QPixmap& PetitUp();
    static const QPixmap& PetitDown();
    static const QPixmap& PetitEgal();
    // Trend pictures of the graph cards.
    static const QPixmap& Image_Up();
    static const QPixmap& Image_Down();
    static const QPixmap& Image_Egal();
    // Sort arrows of the grid headers (ascending, descending).
    static const QPixmap& ClassUp();
    static const QPixmap& ClassDown();
    // Record pictures: record beaten (star) or equalled (silver_star).
    static const QPixmap& star();
    static const QPixmap& silver_star();
    // URL markers link0..link9; n outside 0..9 gives link0.
    static const QPixmap& link(int n);
    // Colour of marker n, for drawing curves or texts that match it.
    static QColor Couleur_Lien(int n);
    // The competitor switch pictures.
    static const QPixmap& Expand();
    static const QPixmap& Minimize();
    // The dot placed on a graph where a keyword entered the results.
    static const QPixmap& Rond();
    // The read mark of the news list.
    static const QPixmap& Image_check();
    // The program's own pointer, also used as the busy cursor.
    static const QCursor& Curseur();
};

} // namespace vantrel
