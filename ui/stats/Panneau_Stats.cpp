/*
 * Draws a framed panel whose bevel state follows the mouse and, for a toggle, its on flag, and
 * emits clique on a completed left click. repos() gives the resting bevel for the panel's kind and
 * toggle state. Hover sets Espace, a left press sets Creux, and release or leave returns to
 * repos(). Every bevel change goes through setBiseau, which repaints; paintEvent reads only the
 * bevel, image, text and enabled state.
 */
#include "Panneau_Stats.h"

#include <QMouseEvent>
#include <QPainter>

namespace vantrel {

Panneau_Stats::Panneau_Stats(const QString& texte, QWidget* parent, Genre genre)
    : QFrame(parent), texte_(texte), genre_(genre) {
    biseau_ = repos();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

// Survol rests with no frame, a Bascule that is on rests sunk, and Commande or a Bascule that is
// off rests raised.
Panneau_Stats::Biseau Panneau_Stats::repos() const {
    if (genre_ == Genre::Survol)
        return Biseau::Aucun;
    if (genre_ == Genre::Bascule && actif_)
        return Biseau::Creux;
    return Biseau::Releve;
}

void Panneau_Stats::setTexte(const QString& t) {
    texte_ = t;
    update();
}

void Panneau_Stats::setBiseau(Biseau b) {
    biseau_ = b;
    update();
}

void Panneau_Stats::setActif(bool on) {
    actif_ = on;
    // Recomputing the resting bevel makes the frame follow the new state at once; nothing is
    // emitted here, unlike clic.
    setBiseau(repos());
}

void Panneau_Stats::setImage(const QPixmap& p) {
    image_ = p;
    update();
}

void Panneau_Stats::clic() {
    // Disabled panels also ignore programmatic clicks. A toggle flips before clique is emitted, so
    // slots already see the new actif().
    if (!isEnabled())
        return;
    if (genre_ == Genre::Bascule)
        setActif(!actif_);
    emit clique();
}

void Panneau_Stats::enterEvent(QEnterEvent*) {
    // An active toggle stays sunk under the cursor, and Commande panels get no hover frame.
    if (genre_ == Genre::Survol || (genre_ == Genre::Bascule && !actif_))
        setBiseau(Biseau::Espace);
}

void Panneau_Stats::leaveEvent(QEvent*) {
    // Clearing presse_ makes mouseReleaseEvent ignore the release that ends this press.
    presse_ = false;
    setBiseau(repos());
}

void Panneau_Stats::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    presse_ = true;
    setBiseau(Biseau::Creux);
}

void Panneau_Stats::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !presse_)
        return;
    presse_ = false;
    // A release counts as a click only inside the widget. A Survol panel still under the cursor
    // keeps its hover frame instead of its bare rest state.
    const bool dedans = rect().contains(e->position().toPoint());
    setBiseau(genre_ == Genre::Survol && dedans ? Biseau::Espace : repos());
    if (dedans)
        clic();
}

void Panneau_Stats::paintEvent(QPaintEvent*) {
    QPainter g(this);
    const QRect r = rect();
    const QColor fond = palette().color(backgroundRole());
    if (biseau_ == Biseau::Espace) {
        g.setPen(fond.darker(130));
        g.drawRect(r.adjusted(0, 0, -1, -1));
    } else if (biseau_ != Biseau::Aucun) {
        // Raised gets a light top and left edge with a dark bottom and right edge; sunk swaps the
        // two colours.
        const bool haut = biseau_ == Biseau::Releve;
        g.setPen(haut ? fond.lighter(150) : fond.darker(160));
        g.drawLine(r.topLeft(), r.topRight());
        g.drawLine(r.topLeft(), r.bottomLeft());
        g.setPen(haut ? fond.darker(160) : fond.lighter(150));
        g.drawLine(r.bottomLeft(), r.bottomRight());
        g.drawLine(r.topRight(), r.bottomRight());
    }
    const int d = biseau_ == Biseau::Creux ? 1 : 0;
    // When sunk, the content shifts one pixel right and down. For a 100x20 widget, zone is
    // (2,1)-(97,18) at rest and (3,2)-(98,19) when sunk.
    const QRect zone = r.adjusted(2 + d, 1 + d, -2 + d, -1 + d);
    if (!image_.isNull())
        g.drawPixmap(zone.center().x() - image_.width() / 2 + 1,
                     zone.center().y() - image_.height() / 2 + 1, image_);
    g.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    g.drawText(zone, Qt::AlignCenter | Qt::TextSingleLine, texte_);
}

} // namespace vantrel
