#pragma once
// The owner-drawn site list: numbered site slots, "Exemple" and "Tous". Only a choice made in
// the opened list counts (a click, or the arrows and Enter); keys on the closed box put the
// previous item back.
#include <QByteArrayList>
#include <QComboBox>

namespace vantrel {

class UrlBox : public QComboBox {
    Q_OBJECT
public:
    explicit UrlBox(QWidget* parent = nullptr);

    // Items in the files' code page (the sites store's list).
    void Remplit(const QByteArrayList& elements);
    QByteArray Texte(int i) const;
    QByteArray Texte_Courant() const { return Texte(currentIndex()); }
    bool Liste_Ouverte() const { return liste_ouverte_; }

    void showPopup() override;

signals:
    // A site chosen with the mouse in the opened list.
    void Choisi(int index);
    // The focus left the box.
    void Quitte();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void active(int index);
    bool liste_ouverte_ = false;
    int index_avant_touche_ = 0;
};

// Paints item i of the list in its rectangle.
void Dessine_Element_UrlBox(QPainter& p, const QRect& r, int i, QByteArrayView texte);

} // namespace vantrel
