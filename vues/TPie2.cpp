#include "vues/TPie2.h"

#include "stats/Cartes.h"
#include "vues/Dessin_Stats.h"

#include <QPainter>
#include <cmath>

namespace vantrel {

TPie2::TPie2(QWidget* parent)
    : QWidget(parent), pen_(Qt::black), brush_(Qt::white), angles_(std::make_unique<TAngles>()) {
    resize(100, 100);
    angles_->OnChange = [this] { update(); };
}

TPie2::~TPie2() = default;

void TPie2::setPen(const QPen& p) {
    pen_ = p;
    update();
}

void TPie2::setBrush(const QBrush& b) {
    brush_ = b;
    update();
}

int TPie2::StartAngle() const {
    return angles_->StartAngle();
}

int TPie2::EndAngle() const {
    return angles_->EndAngle();
}

void TPie2::setStartAngle(int a) {
    angles_->SetStartAngle(a);
}

void TPie2::setEndAngle(int a) {
    angles_->SetEndAngle(a);
}

void TPie2::setAngles(int start, int end) {
    angles_->SetStartAngle(start);
    angles_->SetEndAngle(end);
}

TPie2* Pie_Compte_A_Rebours(QWidget* parent) {
    auto* p = new TPie2(parent);
    p->resize(24, 24);
    p->setPen(QPen(Vers_QColor(Pen_Compte_A_Rebours)));
    p->setBrush(Vers_QColor(Bleu_Ciel));
    p->setAngles(-500, -270);
    p->hide();
    return p;
}

void TPie2::paintEvent(QPaintEvent*) {
    const int w = width();
    const int h = height();
    const Geometrie_Pie g = Geometrie_Pie2(w, h, angles_->StartAngle(), angles_->EndAngle());
    // The slice runs between the radials through the two points, as the system's pie does;
    // Qt wants the angles themselves, taken from the centre of the bounding box.
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    const double debut = std::atan2(cy - g.y3, g.x3 - cx) * 180.0 / M_PI;
    const double fin = std::atan2(cy - g.y4, g.x4 - cx) * 180.0 / M_PI;
    double etendue = std::fmod(fin - debut, 360.0);
    if (etendue <= 0)
        etendue += 360.0;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen_);
    p.setBrush(brush_);
    // Keep the pen inside the control, as the system's pie stays inside its box.
    const qreal m = pen_.style() == Qt::NoPen ? 0 : std::max<qreal>(pen_.widthF(), 1) / 2;
    const QRectF boite(m, m, w - 2 * m, h - 2 * m);
    p.drawPie(boite, qRound(debut * 16), qRound(etendue * 16));
}

} // namespace vantrel
