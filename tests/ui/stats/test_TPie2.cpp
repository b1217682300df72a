// The countdown pie draws the slice from the start angle counterclockwise to the end angle.
#include "stats/Cartes.h"
#include "vues/TPie2.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

QImage Rendu(TPie2& pie) {
    QImage im(pie.size(), QImage::Format_ARGB32);
    im.fill(Qt::white);
    pie.render(&im);
    return im;
}

bool Rempli(const QImage& im, int x, int y) {
    return im.pixelColor(x, y) == QColor(Qt::red);
}

TEST(TPie2, DefaultsDrawThreeQuartersFromTheLeftRadialCounterclockwise) {
    TPie2 pie;
    EXPECT_EQ(pie.size(), QSize(100, 100));
    EXPECT_EQ(pie.StartAngle(), 180);
    EXPECT_EQ(pie.EndAngle(), 90);
    pie.setPen(Qt::NoPen);
    pie.setBrush(Qt::red);
    const QImage im = Rendu(pie);
    EXPECT_TRUE(Rempli(im, 25, 75));  // bottom left
    EXPECT_TRUE(Rempli(im, 75, 75));  // bottom right
    EXPECT_TRUE(Rempli(im, 75, 25));  // top right
    EXPECT_FALSE(Rempli(im, 25, 25)); // top left stays empty
}

TEST(TPie2, AngleChangesRepaintTheSlice) {
    TPie2 pie;
    pie.setPen(Qt::NoPen);
    pie.setBrush(Qt::red);
    int changes = 0;
    auto repeint = pie.Angles().OnChange;
    pie.Angles().OnChange = [&] {
        ++changes;
        repeint();
    };
    pie.setAngles(0, 90); // the top right quarter only; the end angle was 90 already
    EXPECT_EQ(changes, 1);
    const QImage im = Rendu(pie);
    EXPECT_TRUE(Rempli(im, 75, 25));
    EXPECT_FALSE(Rempli(im, 25, 75));
    EXPECT_FALSE(Rempli(im, 75, 75));
    pie.setStartAngle(0); // unchanged value: no notification
    EXPECT_EQ(changes, 1);
}

} // namespace
