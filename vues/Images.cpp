/*
 * Draws the program's icons in code as antialiased pictures on transparent pixmaps. Each `Images`
 * accessor builds its picture in a function-local static on its first call and then returns that
 * same object. The link markers are ten pixmaps built together and indexed by colour number, and
 * the cursor is a pixmap whose hot spot is at its tip.
 */
#include "vues/Images.h"

#include "vues/Couleurs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace vantrel {

QPixmap Dessine(int l, int h, const std::function<void(QPainter&)>& f) {
    QPixmap p(l, h);
    // The transparent fill keeps every pixel the callback does not draw clear.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    f(g);
    return p;
}

// Three bars 4 pixels wide, 6 apart (x, x + 6, x + 12), standing on `bas` in green, orange and
// red. With h = 5 and pas = 3 their heights are 5, 8 and 11.
void Page_De_Barres(QPainter& g, QRectF page, double x, double bas, double h, double pas) {
    g.setPen(QPen(Bleu_Nuit, 1.5));
    g.setBrush(Qt::white);
    g.drawRect(page);
    g.setPen(Qt::NoPen);
    const QColor barres[] = {Vert_Franc, Orange_Barre, Rouge_Franc};
    for (int i = 0; i < 3; ++i) {
        g.setBrush(barres[i]);
        const double hauteur = h + i * pas;
        g.drawRect(QRectF(x + i * 6, bas - hauteur, 4, hauteur));
    }
}

namespace {

// Triangle in a w x h box, pointing up or down.
QPixmap triangle(int w, int h, bool haut, QColor c) {
    // The half-pixel insets keep the one-pixel outline inside the box.
    return Dessine(w, h, [&](QPainter& g) {
        QPolygonF t;
        if (haut)
            t << QPointF(w / 2.0, 0.5) << QPointF(w - 0.5, h - 0.5) << QPointF(0.5, h - 0.5);
        else
            t << QPointF(0.5, 0.5) << QPointF(w - 0.5, 0.5) << QPointF(w / 2.0, h - 0.5);
        g.setPen(QPen(c.darker(130), 0.8));
        g.setBrush(c);
        g.drawPolygon(t);
    });
}

// Thick arrow across a 24x24 box: angle 0 points right, positive angles upwards.
QPixmap fleche(double degres, QColor c) {
    return Dessine(24, 24, [&](QPainter& g) {
        g.translate(12, 12);
        // Qt's y axis points down, so rotating by minus the angle turns positive angles upward on
        // screen: 45 points the arrow up and right.
        g.rotate(-degres);
        QPainterPath p;
        p.moveTo(-9, -2.5);
        p.lineTo(2, -2.5);
        p.lineTo(2, -7);
        p.lineTo(10, 0);
        p.lineTo(2, 7);
        p.lineTo(2, 2.5);
        p.lineTo(-9, 2.5);
        p.closeSubpath();
        g.setPen(QPen(c.darker(150), 1));
        g.setBrush(c);
        g.drawPath(p);
    });
}

QPixmap etoile(QColor plein, QColor bord) {
    return Dessine(14, 14, [&](QPainter& g) {
        QPolygonF e;
        // Ten points at 36° steps alternate between an outer radius of 6.6 and an inner one of
        // 2.8, starting straight up. The centre at y 7.4 puts the top tip at 0.8 and the lower
        // tips near 12.7, both inside the 14-pixel box.
        for (int i = 0; i < 10; ++i) {
            const double r = (i % 2 == 0) ? 6.6 : 2.8;
            const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            e << QPointF(7 + r * std::cos(a), 7.4 + r * std::sin(a));
        }
        g.setPen(QPen(bord, 1));
        g.setBrush(plein);
        g.drawPolygon(e);
    });
}

// The horizontal bar is always drawn and the vertical one only for `plus`, so `Expand` gets "+"
// and `Minimize` gets "−".
QPixmap bouton(bool plus) {
    return Dessine(18, 18, [&](QPainter& g) {
        g.setPen(QPen(Bleu_Nuit, 1.2));
        g.setBrush(Fond_Bouton_Carte);
        g.drawRoundedRect(QRectF(1.5, 1.5, 15, 15), 3, 3);
        g.setPen(QPen(Bleu_Nuit, 2, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(5, 9), QPointF(13, 9));
        if (plus)
            g.drawLine(QPointF(9, 5), QPointF(9, 13));
    });
}

} // namespace

// Static locals are initialised once, on the first call, so each picture is drawn at most once.
#define VANTREL_IMAGE(nom, expr)                                                                   \
    const QPixmap& Images::nom() {                                                                 \
        static const QPixmap p = (expr);                                                           \
        return p;                                                                                  \
    }

VANTREL_IMAGE(PetitUp, triangle(9, 9, true, Vert_Franc))
VANTREL_IMAGE(PetitDown, triangle(9, 9, false, Rouge_Franc))
VANTREL_IMAGE(PetitEgal, Dessine(9, 9, [](QPainter& g) {
                  g.setPen(Qt::NoPen);
                  g.setBrush(Bleu_Egal);
                  g.drawRect(QRectF(1, 2, 7, 2));
                  g.drawRect(QRectF(1, 5.5, 7, 2));
              }))
VANTREL_IMAGE(Image_Up, fleche(45, Vert_Fleche))
VANTREL_IMAGE(Image_Down, fleche(-45, Rouge_Fleche))
VANTREL_IMAGE(Image_Egal, fleche(0, Bleu_Fleche))
VANTREL_IMAGE(ClassUp, triangle(9, 6, true, Gris_Tri))
VANTREL_IMAGE(ClassDown, triangle(9, 6, false, Gris_Tri))
VANTREL_IMAGE(star, etoile(Or_Etoile, Bord_Or_Etoile))
VANTREL_IMAGE(silver_star, etoile(Argent_Etoile, Bord_Argent_Etoile))
VANTREL_IMAGE(Expand, bouton(true))
VANTREL_IMAGE(Minimize, bouton(false))
VANTREL_IMAGE(Rond, Dessine(9, 9, [](QPainter& g) {
                  g.setPen(QPen(Bord_Rouge_Rond, 1));
                  g.setBrush(Rouge_Rond);
                  g.drawEllipse(QRectF(0.5, 0.5, 8, 8));
              }))
VANTREL_IMAGE(Image_check, Dessine(14, 14, [](QPainter& g) {
                  g.setPen(QPen(Vert_Franc, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                  g.drawPolyline(QPolygonF()
                                 << QPointF(2, 7.5) << QPointF(5.5, 11) << QPointF(12, 3));
              }))
#undef VANTREL_IMAGE

QColor Images::Couleur_Lien(int n) {
    // An index outside 0 to 9 falls back to colour 0, as `link` does.
    if (n < 0 || n > 9)
        n = 0;
    return QColor(Couleurs_Liens[static_cast<size_t>(n)]);
}

const QPixmap& Images::link(int n) {
    // All ten markers are drawn on the first call, whatever index it asks for.
    static const std::array<QPixmap, 10> liens = [] {
        std::array<QPixmap, 10> a;
        for (int i = 0; i < 10; ++i) {
            const QColor c = Couleur_Lien(i);
            a[static_cast<size_t>(i)] = Dessine(12, 12, [&](QPainter& g) {
                g.setPen(QPen(c.darker(140), 1));
                g.setBrush(c);
                g.drawRoundedRect(QRectF(0.5, 0.5, 11, 11), 3, 3);
                // A white link shape keeps the markers readable without colour.
                g.setPen(QPen(Qt::white, 1.3));
                g.setBrush(Qt::NoBrush);
                g.drawRoundedRect(QRectF(2.5, 4, 4, 3.5), 1.7, 1.7);
                g.drawRoundedRect(QRectF(5.5, 4.5, 4, 3.5), 1.7, 1.7);
            });
        }
        return a;
    }();
    if (n < 0 || n > 9)
        n = 0;
    return liens[static_cast<size_t>(n)];
}

const QCursor& Images::Curseur() {
    static const QCursor c = [] {
        const QPixmap p = Dessine(20, 24, [](QPainter& g) {
            QPolygonF f;
            f << QPointF(1, 1) << QPointF(1, 18) << QPointF(5.5, 14) << QPointF(9, 21.5)
              << QPointF(12, 20) << QPointF(8.5, 13) << QPointF(14.5, 13);
            // Repeating the first point closes the outline at the tip.
            f << QPointF(1, 1);
            g.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            g.setBrush(Bleu_Nuit);
            g.drawPolygon(f);
        });
        // The hot spot (1, 1) is the arrow's tip, the polygon's first point.
        return QCursor(p, 1, 1);
    }();
    return c;
}

} // namespace vantrel
