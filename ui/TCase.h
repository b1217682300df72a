#pragma once
// A check box whose caption wraps to the width it is given, so that long captions in any
// language stay inside their column instead of widening the page.
#include <QCheckBox>

namespace vantrel {

class TCase : public QCheckBox {
    Q_OBJECT
public:
    explicit TCase(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& p) const override;

private:
    int marge_texte() const;
    QRect zone_texte(int largeur) const;
};

} // namespace vantrel
