/*
 * Turns the bevel state kept by TPanneau into a toggle's look. TPanneau decides the bevel from
 * hover, press and the on state. The paint step here fills the background, draws either a
 * one-pixel frame or a two-pixel bevel, and centres a one-line caption.
 */
#include "vues/TBascule.h"

#include "vues/Dessin_Stats.h"

#include <QPainter>

namespace vantrel {

namespace {

// Two-pixel bevels in the system's button shades, lit from the top left.
const QColor Lumiere(255, 255, 255);
const QColor Ombre(128, 128, 128);
const QColor Ombre_Foncee(64, 64, 64);

// The outer ring sits on the rectangle shrunk by one pixel at the right and bottom, so its lines
// land inside the widget. The inner ring sits one pixel further in. For a 20 x 10 rect, e runs
// from (0,0) to (18,8) and i from (1,1) to (17,7). Sunk moves the light to the bottom right.
void Biseau_Double(QPainter& g, const QRect& r, bool creux) {
    const QColor haut1 = creux ? Ombre : Lumiere;
    const QColor haut2 = creux ? Ombre_Foncee : Lumiere;
    const QColor bas1 = creux ? Lumiere : Ombre_Foncee;
    const QColor bas2 = creux ? Lumiere : Ombre;
    const QRect e = r.adjusted(0, 0, -1, -1);
    const QRect i = e.adjusted(1, 1, -1, -1);
    g.setPen(haut1);
    g.drawLine(e.topLeft(), e.topRight());
    g.drawLine(e.topLeft(), e.bottomLeft());
    g.setPen(bas1);
    g.drawLine(e.bottomLeft(), e.bottomRight());
    g.drawLine(e.topRight(), e.bottomRight());
    g.setPen(haut2);
    g.drawLine(i.topLeft(), i.topRight());
    g.drawLine(i.topLeft(), i.bottomLeft());
    g.setPen(bas2);
    g.drawLine(i.bottomLeft(), i.bottomRight());
    g.drawLine(i.topRight(), i.bottomRight());
}

} // namespace

TBascule::TBascule(const QString& texte, QWidget* parent)
    : TPanneau(texte, parent, TPanneau::Genre::Bascule) {
    // The paint event fills the whole rectangle itself, so the autofill that TPanneau's
    // constructor switches on is turned off again.
    setAutoFillBackground(false);
}

void TBascule::paintEvent(QPaintEvent*) {
    QPainter g(this);
    const QRect r = rect();
    const bool creux = biseau() == Biseau::Creux;
    // Being on tints the background with the selection colour whatever the bevel. Hovering an off
    // toggle gives Espace, which is drawn as a single grey frame.
    g.fillRect(r, Vers_QColor(actif() ? Couleur_Selection : Fond_Titres_Grille));
    if (biseau() == Biseau::Espace) {
        g.setPen(Ombre);
        g.drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        Biseau_Double(g, r, creux);
    }
    // While sunk, the caption moves one pixel right and down so that it looks pressed. The
    // two-pixel side insets keep it clear of the bevel.
    const int d = creux ? 1 : 0;
    g.setPen(isEnabled() ? Vers_QColor(Texte_Cellule)
                         : palette().color(QPalette::Disabled, QPalette::WindowText));
    g.setFont(font());
    g.drawText(r.adjusted(2 + d, d, -2 + d, d), Qt::AlignCenter | Qt::TextSingleLine,
               texte().trimmed());
}

} // namespace vantrel
