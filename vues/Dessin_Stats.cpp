/*
 * Turns the statistics rules' cell descriptions into Qt drawing. Colour values become palettes,
 * picture codes become the shared pixmaps of `Images`, and point sizes become pixel fonts.
 * `Dessine_Contenu` uses these helpers to paint one cell inside a painter state it saves and
 * restores.
 */
#include "vues/Dessin_Stats.h"

#include "vues/Images.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QWidget>

namespace vantrel {

void Peint_Fond(QWidget* w, Couleur c) {
    // Without automatic filling, the Window colour set below would not be painted behind the
    // widget.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Vers_QColor(c));
    pal.setColor(QPalette::Base, Vers_QColor(c));
    w->setPalette(pal);
}

const QPixmap* Image_De(Image_Cellule i) {
    switch (i) {
    case Image_Cellule::Aucune:
        return nullptr;
    case Image_Cellule::Star:
        return &Images::star();
    case Image_Cellule::Silver_Star:
        return &Images::silver_star();
    case Image_Cellule::PetitUp:
        return &Images::PetitUp();
    case Image_Cellule::PetitDown:
        return &Images::PetitDown();
    case Image_Cellule::PetitEgal:
        return &Images::PetitEgal();
    default:
        // Every value not named above is read as a link marker counted from `Link0`, and
        // `Images::link` turns an index outside 0 to 9 into marker 0.
        return &Images::link(static_cast<int>(i) - static_cast<int>(Image_Cellule::Link0));
    }
}

// Rounds points × 4/3 to the nearest pixel: 8 points give (32 + 1) / 3 = 11 pixels, and 9 points
// give 37 / 3 = 12.
QFont Police_Stats(int points, bool gras) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    // The design's point sizes are meant at 96 dots per inch.
    f.setPixelSize((points * 4 + 1) / 3);
    f.setBold(gras);
    return f;
}

void Dessine_Contenu(QPainter& p, const QRect& cellule, const Contenu_Cellule& c, int droite) {
    // Saving first keeps this cell's clip, font and pen from reaching the next cell painted with
    // the same painter.
    p.save();
    p.setClipRect(cellule);
    if (!c.texte.isEmpty()) {
        QFont f = Police_Stats(c.taille_police);
        // A text set against a right edge must not lose its first characters: the face
        // shrinks until the text fits (twelve digits and their separators in a result count).
        while (droite >= 0 && f.pixelSize() > 7 &&
               QFontMetrics(f).horizontalAdvance(c.texte) > droite - 2)
            f.setPixelSize(f.pixelSize() - 1);
        // The shrinking stops at 7 pixels, so a text that still does not fit is cut by the cell's
        // clip.
        p.setFont(f);
        p.setPen(Vers_QColor(c.couleur_texte));
        if (droite >= 0) {
            const QRect r(cellule.left(), cellule.top() + 2, droite, cellule.height());
            p.drawText(r, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, c.texte);
        } else {
            // The 10000-pixel-wide box only keeps a long text on one line from `x_texte`; the clip
            // set above cuts it at the cell's edge.
            const QRect r(cellule.left() + c.x_texte, cellule.top() + 2, 10000, cellule.height());
            p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, c.texte);
        }
    }
    if (const QPixmap* im = Image_De(c.image))
        p.drawPixmap(cellule.left() + c.x_image, cellule.top() + 1, *im);
    p.restore();
}

} // namespace vantrel
