/*
 * Lays out and paints a check box whose caption wraps: zone_texte measures the caption in a given
 * width after the indicator's margin, and heightForWidth, both size hints and paintEvent all
 * measure through it, so layout and painting agree.
 */
#include "ui/TCase.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace vantrel {

namespace {
// The widest a caption is laid out before it wraps, when no width is imposed.
constexpr int Largeur_Naturelle = 420;
// The narrowest width minimumSizeHint offers, so a layout can squeeze a caption down to this and
// let it wrap.
constexpr int Largeur_Minimale = 160;
} // namespace

TCase::TCase(QWidget* parent) : QCheckBox(parent) {
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

int TCase::marge_texte() const {
    QStyleOptionButton o;
    initStyleOption(&o);
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &o, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &o, this) + 2;
}

QRect TCase::zone_texte(int largeur) const {
    const int x = marge_texte();
    // A 10000 px tall box keeps the measured height uncut; the width loses 2 px on the right and
    // stays at least 1.
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, std::max(1, largeur - x - 2), 10000),
                                               Qt::TextWordWrap, text());
    return {x, 2, r.width(), r.height()};
}

int TCase::heightForWidth(int largeur) const {
    QStyleOptionButton o;
    initStyleOption(&o);
    const int indicateur = style()->pixelMetric(QStyle::PM_IndicatorHeight, &o, this);
    // Plus 2 px above and below; for example a 13 px indicator beside two 15 px lines gives
    // max(13, 30) + 4 = 34.
    return std::max(indicateur, zone_texte(largeur).height()) + 4;
}

QSize TCase::sizeHint() const {
    const int naturelle = marge_texte() + fontMetrics().horizontalAdvance(text()) + 6;
    // Short captions keep their one-line width; longer ones are held to 420 px and wrap.
    const int l = std::min(naturelle, Largeur_Naturelle);
    return {l, heightForWidth(l)};
}

QSize TCase::minimumSizeHint() const {
    const int l = std::min(sizeHint().width(), Largeur_Minimale);
    return {l, heightForWidth(l)};
}

bool TCase::hitButton(const QPoint& p) const {
    // The whole widget, wrapped lines included, toggles the box on a click.
    return rect().contains(p);
}

void TCase::paintEvent(QPaintEvent*) {
    QPainter g(this);
    QStyleOptionButton o;
    initStyleOption(&o);
    const int h_ind = style()->pixelMetric(QStyle::PM_IndicatorHeight, &o, this);
    const int l_ind = style()->pixelMetric(QStyle::PM_IndicatorWidth, &o, this);
    const int ligne = fontMetrics().height();
    o.rect = QRect(0, 2 + std::max(0, (ligne - h_ind) / 2), l_ind, h_ind);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &g, this);
    const QRect t = zone_texte(width());
    g.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    g.drawText(QRect(t.x(), t.y(), width() - t.x(), height() - t.y()),
               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
    if (hasFocus()) {
        QStyleOptionFocusRect f;
        f.initFrom(this);
        f.rect = t.adjusted(-1, 0, 1, 1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &g, this);
    }
}

} // namespace vantrel
