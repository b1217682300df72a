/*
 * A combo box of URLs whose list rows and closed field are both painted by Dessine_Element_UrlBox
 * from the bytes stored in each item. Only a choice made in the opened list counts. showPopup sets
 * liste_ouverte_, and every key pressed on the box clears it. When an activation arrives while the
 * list is not marked open, active puts back index_avant_touche_. Keys other than those that open
 * the list or move focus are swallowed, and so is the wheel. Choisi reports an accepted choice,
 * and Quitte reports a loss of focus while the list is closed.
 */
#include "vues/UrlBox.h"

#include "stats/Selecteur.h"
#include "store/Texte.h"
#include "vues/Couleurs.h"
#include "vues/Dessin_Stats.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace vantrel {

namespace {

constexpr int Hauteur_Element = 15;
constexpr int Elements_Visibles = 23;
// This item data role holds the URL bytes as given, so painting and Texte read them without
// converting through a QString.
constexpr int Role_Octets = Qt::UserRole + 1;

class Delegue_UrlBox : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        // List rows are drawn by the same function as the closed field. A hovered row then gets a
        // thin blue frame on top; mouse tracking on the view keeps that state following the
        // pointer.
        Dessine_Element_UrlBox(*p, o.rect, i.row(), i.data(Role_Octets).toByteArray());
        if (o.state & QStyle::State_MouseOver) {
            p->setPen(Bleu_Survol);
            p->setBrush(Qt::NoBrush);
            p->drawRect(o.rect.adjusted(0, 0, -1, -1));
        }
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // Every row of the list is 15 pixels high.
        return {100, Hauteur_Element};
    }
};

// Styles that open a list over the box show every item and ignore the visible count: this
// one drops the list below the box with 23 items in view.
class Style_Liste : public QProxyStyle {
public:
    int styleHint(StyleHint h, const QStyleOption* o, const QWidget* w,
                  QStyleHintReturn* r) const override {
        if (h == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(h, o, w, r);
    }
};

} // namespace

void Dessine_Element_UrlBox(QPainter& p, const QRect& r, int i, QByteArrayView texte) {
    // Dessin_UrlBox decides the colours, offsets and whether the row is empty. The number, if any,
    // sits in a 30-pixel box one pixel lower than the URL, and the URL fills the rest of the row.
    // save and restore keep the caller's pen and font.
    const Dessin_Element d = Dessin_UrlBox(i, texte);
    p.save();
    p.fillRect(r, Vers_QColor(d.fond));
    if (!d.vide) {
        p.setFont(Police_Stats(8));
        if (!d.numero.isEmpty()) {
            p.setPen(Vers_QColor(d.couleur_numero));
            p.drawText(QRect(r.left() + d.x_numero, r.top() + 1, 30, r.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, d.numero);
        }
        p.setPen(Vers_QColor(d.couleur_site));
        p.drawText(QRect(r.left() + d.x_texte, r.top(), r.width() - d.x_texte, r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Vers_Unicode(texte));
    }
    p.restore();
}

UrlBox::UrlBox(QWidget* parent) : QComboBox(parent) {
    // The style is parented to the box so that it is deleted with it, since setStyle does not take
    // ownership.
    auto* style = new Style_Liste;
    style->setParent(this);
    setStyle(style);
    setItemDelegate(new Delegue_UrlBox(this));
    setMaxVisibleItems(Elements_Visibles);
    setFocusPolicy(Qt::StrongFocus);
    view()->installEventFilter(this);
    view()->setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Vers_QColor(Fond_Panneau));
    setPalette(pal);
    // Every activation goes through active, which decides whether the choice stands.
    connect(this, qOverload<int>(&QComboBox::activated), this, &UrlBox::active);
}

void UrlBox::Remplit(const QByteArrayList& elements) {
    // Signals are blocked while the box is refilled, so clearing it and selecting again emit
    // nothing.
    const QSignalBlocker b(this);
    const int avant = currentIndex();
    clear();
    for (const QByteArray& e : elements) {
        addItem(Vers_Unicode(e));
        setItemData(count() - 1, e, Role_Octets);
    }
    // The previous index stays if it is still in range; otherwise the first item is chosen, or -1
    // when the list is empty. Starting from index 5, a refill with 3 items selects 0.
    setCurrentIndex(avant >= 0 && avant < count() ? avant : (count() > 0 ? 0 : -1));
    // The restore point follows the refilled selection, so a later choice made by key returns to
    // it.
    index_avant_touche_ = currentIndex();
}

QByteArray UrlBox::Texte(int i) const {
    // Out-of-range indexes, -1 included, give empty bytes.
    if (i < 0 || i >= count())
        return {};
    return itemData(i, Role_Octets).toByteArray();
}

void UrlBox::showPopup() {
    // Marks the list as opened by the user and remembers the item to return to.
    liste_ouverte_ = true;
    index_avant_touche_ = currentIndex();
    QComboBox::showPopup();
}

void UrlBox::active(int index) {
    if (liste_ouverte_) {
        // An accepted choice becomes the new restore point before it is reported.
        index_avant_touche_ = index;
        emit Choisi(index);
        return;
    }
    // A choice made with keys: the previous item stands, nothing is recomputed.
    const QSignalBlocker b(this);
    setCurrentIndex(index_avant_touche_);
}

bool UrlBox::eventFilter(QObject* o, QEvent* e) {
    // In the opened list the arrows move and Enter chooses, as a click does: the list is
    // open, so the choice counts.
    return QComboBox::eventFilter(o, e);
}

void UrlBox::keyPressEvent(QKeyEvent* e) {
    // Each key pressed on the box clears the open mark, so an activation caused by a key on the
    // closed box is undone by active.
    liste_ouverte_ = false;
    const bool ouvre = e->key() == Qt::Key_F4 || e->key() == Qt::Key_Space ||
                       ((e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) &&
                        (e->modifiers() & Qt::AltModifier));
    if (ouvre) {
        QComboBox::keyPressEvent(e);
        return;
    }
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        // Tab and Backtab are ignored so that they pass on to the parent, rather than being
        // swallowed like the other keys.
        e->ignore();
        return;
    }
    // Arrows and letters on the closed box would change the site: keep it.
    e->accept();
}

void UrlBox::wheelEvent(QWheelEvent* e) {
    // Swallowed so that scrolling over the box never changes the site.
    e->accept();
}

void UrlBox::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    // Focus moving into the opened list is not counted as leaving, because the view is visible at
    // that moment.
    if (!view()->isVisible())
        emit Quitte();
}

void UrlBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionComboBox o;
    initStyleOption(&o);
    // The style draws only the frame and the arrow. The current item is then painted into the edit
    // field by the same function as the list rows, so the box and the list look alike.
    o.currentText.clear();
    o.currentIcon = {};
    p.drawComplexControl(QStyle::CC_ComboBox, o);
    const QRect champ =
        style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() >= 0)
        Dessine_Element_UrlBox(p, champ, currentIndex(), Texte_Courant());
}

} // namespace vantrel
