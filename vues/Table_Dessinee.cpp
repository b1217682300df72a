/*
 * Pairs a table model that holds only a row count, a column count and an optional text function
 * with a QTableView whose delegate hands every cell to a painter function. Headers, grid lines,
 * selection and editing are switched off, so the painter alone decides how every cell looks.
 * silence_ marks the row changes the code makes itself, so that only changes and clicks made by
 * the user emit Ligne_Choisie.
 */
#include "vues/Table_Dessinee.h"
#include "store/Garde.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace vantrel {

int Modele_Dessine::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : lignes_;
}

int Modele_Dessine::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : colonnes_;
}

QVariant Modele_Dessine::data(const QModelIndex& index, int role) const {
    // Other roles, and a model with no Texte function, give an empty variant.
    if (role != Qt::DisplayRole || !Texte || !index.isValid())
        return {};
    return Texte(index.row(), index.column());
}

void Modele_Dessine::Definit(int lignes, int colonnes) {
    // A full reset makes views drop their cached rows, and with them the current index, which
    // Definit_Lignes restores.
    beginResetModel();
    lignes_ = lignes;
    colonnes_ = colonnes;
    endResetModel();
}

namespace {

class Delegue : public QStyledItemDelegate {
public:
    explicit Delegue(Table_Dessinee* t) : QStyledItemDelegate(t), table_(t) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        // Only the option's rect is used. The style's state and selection drawing are skipped
        // entirely.
        table_->Peint(*p, o.rect, i.row(), i.column());
    }

private:
    Table_Dessinee* table_;
};

} // namespace

Table_Dessinee::Table_Dessinee(int colonnes, QWidget* parent)
    : QTableView(parent), modele_(new Modele_Dessine(this)) {
    modele_->Definit(0, colonnes);
    setModel(modele_);
    setItemDelegate(new Delegue(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Fixed sections with minimum sizes of 0 and 1 let Largeurs set any width, even zero, and let
    // Hauteur_Lignes set rows as low as one pixel.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setAutoScroll(false);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) {
                // Row changes made by code under silence_ emit nothing. The click handler below
                // covers clicking the current row again, which changes no index.
                if (!silence_ && now.isValid())
                    emit Ligne_Choisie(now.row());
            });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            emit Ligne_Choisie(i.row());
    });
}

void Table_Dessinee::Definit_Lignes(int n) {
    // The current and top rows are read before the reset and clamped into the new count. With 10
    // rows, current row 7 and top row 5, a call with n = 4 makes row 3 both current and top. With
    // n = 0 nothing is restored.
    const int courante = Ligne_Courante();
    const int haut = Ligne_Haut();
    {
        const Garde muet(silence_, true);
        const int colonnes = modele_->columnCount();
        modele_->Definit(n, colonnes);
        // A reset forgets the current row; the platform's grid keeps it within the new count.
        if (n > 0) {
            // Column 1 carries the current index, as in Place_Courante.
            selectionModel()->setCurrentIndex(modele_->index(std::clamp(courante, 0, n - 1), 1),
                                              QItemSelectionModel::NoUpdate);
            Place_Haut(std::clamp(haut, 0, n - 1));
        }
    }
    // A repaint is asked for even when the count is unchanged, since the painter draws every row.
    viewport()->update();
}

void Table_Dessinee::Hauteur_Lignes(int h) {
    verticalHeader()->setDefaultSectionSize(h);
}

int Table_Dessinee::Hauteur_Ligne() const {
    return verticalHeader()->defaultSectionSize();
}

void Table_Dessinee::Largeurs(std::initializer_list<int> l) {
    // Widths go to the columns from 0 onward in list order; columns past the list keep their
    // width.
    int c = 0;
    for (int w : l)
        setColumnWidth(c++, w);
}

int Table_Dessinee::Ligne_Courante() const {
    const QModelIndex i = currentIndex();
    // Row 0 stands in when there is no current index.
    return i.isValid() ? i.row() : 0;
}

void Table_Dessinee::Place_Courante(int r) {
    // Rows outside the model are ignored, and no signal is emitted.
    if (r < 0 || r >= modele_->rowCount())
        return;
    const Garde muet(silence_, true);
    selectionModel()->setCurrentIndex(modele_->index(r, 1), QItemSelectionModel::NoUpdate);
}

int Table_Dessinee::Ligne_Haut() const {
    // With ScrollPerItem, the scroll bar's value is the index of the top visible row.
    return verticalScrollBar()->value();
}

void Table_Dessinee::Place_Haut(int r) {
    verticalScrollBar()->setValue(r);
}

void Table_Dessinee::Redessine() {
    viewport()->update();
}

void Table_Dessinee::Peint(QPainter& p, const QRect& cellule, int r, int c) const {
    if (peintre_)
        peintre_(p, cellule, r, c);
}

} // namespace vantrel
