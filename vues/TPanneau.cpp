/*
 * Makes a frame behave as a button. Mouse events move biseau_ among the four bevels, paintEvent
 * draws that bevel with an optional picture and caption, and clic emits clique. repos() gives the
 * resting bevel for the panel's kind and on state. Each setter stores its value and asks for a
 * repaint, and those that change the size also call updateGeometry. A press counts as a click only
 * when the left button is released inside the panel.
 */
#include "vues/TPanneau.h"

#include <QMouseEvent>
#include <QPainter>

namespace vantrel {

TPanneau::TPanneau(const QString& texte, QWidget* parent, Genre genre)
    : QFrame(parent), texte_(texte), genre_(genre), biseau_(Biseau::Aucun) {
    // repos() reads genre_ and actif_, and both are set by the time the body runs, so the resting
    // bevel is computed here.
    biseau_ = repos();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

// Survol rests flat, Commande raised, and Bascule sunk while on and raised while off. The last
// return covers values outside the enum.
TPanneau::Biseau TPanneau::repos() const {
    switch (genre_) {
    case Genre::Survol:
        return Biseau::Aucun;
    case Genre::Commande:
        return Biseau::Releve;
    case Genre::Bascule:
        return actif_ ? Biseau::Creux : Biseau::Releve;
    }
    return Biseau::Aucun;
}

void TPanneau::setTexte(const QString& t) {
    texte_ = t;
    // A layout sizes the panel from its caption.
    updateGeometry();
    update();
}

void TPanneau::setAlignement(Qt::Alignment a) {
    alignement_ = a;
    update();
}

void TPanneau::setCouleurTexte(const QColor& c) {
    couleur_texte_ = c;
    update();
}

void TPanneau::setBiseau(Biseau b) {
    biseau_ = b;
    update();
}

// Derives the bevel again from the new state, so a toggle changed by code shows sunk or raised at
// once.
void TPanneau::setActif(bool on) {
    actif_ = on;
    biseau_ = repos();
    update();
}

void TPanneau::setImage(const QPixmap& p) {
    image_ = p;
    updateGeometry();
    update();
}

// A disabled panel does nothing. A toggle flips its state before clique is emitted, so a slot
// reading actif() sees the new value.
void TPanneau::clic() {
    if (!isEnabled())
        return;
    if (genre_ == Genre::Bascule)
        setActif(!actif_);
    emit clique();
}

void TPanneau::enterEvent(QEnterEvent*) {
    // A toggle that is on stays sunk under the mouse, and a Commande panel keeps its raised bevel.
    if (genre_ == Genre::Survol || (genre_ == Genre::Bascule && !actif_))
        setBiseau(Biseau::Espace);
}

void TPanneau::leaveEvent(QEvent*) {
    // Leaving cancels a pending press, so a later release outside clicks nothing, and the resting
    // bevel comes back.
    presse_ = false;
    setBiseau(repos());
}

void TPanneau::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    presse_ = true;
    setBiseau(Biseau::Creux);
}

void TPanneau::mouseReleaseEvent(QMouseEvent* e) {
    // A release without a matching left press is ignored.
    if (e->button() != Qt::LeftButton || !presse_)
        return;
    presse_ = false;
    const bool dedans = rect().contains(e->position().toPoint());
    // Inside, a Survol panel keeps its hover frame because the mouse is still over it. Other kinds
    // return to rest, and for a toggle, setActif inside clic then computes the bevel again.
    setBiseau(genre_ == Genre::Survol && dedans ? Biseau::Espace : repos());
    if (dedans)
        clic();
}

void TPanneau::changeEvent(QEvent* e) {
    QFrame::changeEvent(e);
    // A disabled panel paints its caption in the disabled text colour, so a change of enabled
    // state needs a repaint.
    if (e->type() == QEvent::EnabledChange)
        update();
}

QSize TPanneau::sizeHint() const {
    // The width is the caption's width plus 16 plus the picture's width; the height is the taller
    // of caption and picture plus 8. A 50 x 14 caption with no picture gives 66 x 22.
    const QSize t = fontMetrics().size(Qt::TextSingleLine, texte_);
    return {t.width() + 16 + image_.width(), std::max(t.height(), image_.height()) + 8};
}

void TPanneau::paintEvent(QPaintEvent*) {
    QPainter g(this);
    const QRect r = rect();
    const QColor fond = palette().color(backgroundRole());
    // The bevel shades come from the background colour: lighter for the lit edges, darker for the
    // shaded ones.
    const QColor clair = fond.lighter(150), sombre = fond.darker(160);
    switch (biseau_) {
    case Biseau::Aucun:
        break;
    case Biseau::Espace:
        g.setPen(fond.darker(130));
        g.drawRect(r.adjusted(0, 0, -1, -1));
        break;
    case Biseau::Releve:
    case Biseau::Creux: {
        const bool haut = biseau_ == Biseau::Releve;
        g.setPen(haut ? clair : sombre);
        g.drawLine(r.topLeft(), r.topRight());
        g.drawLine(r.topLeft(), r.bottomLeft());
        g.setPen(haut ? sombre : clair);
        g.drawLine(r.bottomLeft(), r.bottomRight());
        g.drawLine(r.topRight(), r.bottomRight());
        break;
    }
    }
    const int d = biseau_ == Biseau::Creux ? 1 : 0;
    // The text area is inset by 3 pixels at the sides and 2 at the top and bottom, and moves one
    // pixel right and down while sunk.
    QRect zone = r.adjusted(3 + d, 2 + d, -3 + d, -2 + d);
    if (!image_.isNull()) {
        // With no caption, the picture is centred both ways and nothing else is drawn. With a
        // caption, the picture sits at the top and is centred only when the alignment asks for
        // horizontal centring.
        const int y = texte_.isEmpty() ? zone.center().y() - image_.height() / 2 + 1 : zone.top();
        const int x = texte_.isEmpty() || alignement_ & Qt::AlignHCenter
                          ? zone.center().x() - image_.width() / 2 + 1
                          : zone.left();
        g.drawPixmap(x, y, image_);
        if (texte_.isEmpty())
            return;
        // The caption then goes below a centred picture, or to its right after a 4-pixel gap.
        if (alignement_ & Qt::AlignHCenter)
            zone.setTop(y + image_.height());
        else
            zone.setLeft(x + image_.width() + 4);
    }
    // An explicit caption colour wins over the palette's, but a disabled panel always uses the
    // disabled text colour.
    QColor c = couleur_texte_.isValid() ? couleur_texte_ : palette().color(QPalette::WindowText);
    if (!isEnabled())
        c = palette().color(QPalette::Disabled, QPalette::WindowText);
    g.setPen(c);
    g.setFont(font());
    g.drawText(zone, int(alignement_) | Qt::TextWordWrap, texte_);
}

} // namespace vantrel
