#pragma once
// A small pie used as a countdown indicator (search pace, news refresh): the slice from
// the start angle counterclockwise to the end angle, drawn with the control's pen and brush.
#include <QBrush>
#include <QPen>
#include <QWidget>
#include <memory>

namespace vantrel {

class TAngles;

class TPie2 : public QWidget {
    Q_OBJECT
public:
    // 100 x 100, start angle 180, end angle 90.
    explicit TPie2(QWidget* parent = nullptr);
    ~TPie2() override;

    const QPen& Pen() const { return pen_; }
    void setPen(const QPen& p);
    const QBrush& Brush() const { return brush_; }
    void setBrush(const QBrush& b);

    // Angles in degrees; any change repaints. Include stats' Cartes.h to use TAngles.
    TAngles& Angles() { return *angles_; }
    int StartAngle() const;
    int EndAngle() const;
    void setStartAngle(int a);
    void setEndAngle(int a);
    void setAngles(int start, int end);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPen pen_;
    QBrush brush_;
    std::unique_ptr<TAngles> angles_;
};

// The search run's countdown pie: 24 x 24, sky blue under a blue-grey pen, start -500 and
// end -270, hidden until a wait shows it.
TPie2* Pie_Compte_A_Rebours(QWidget* parent);

} // namespace vantrel
