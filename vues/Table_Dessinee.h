#pragma once
// An owner-drawn grid in the manner of the statistics page's tables: no headers, no
// selection colours, every cell painted by a function over the row and column index.
#include <QAbstractTableModel>
#include <QTableView>
#include <functional>
#include <initializer_list>

namespace vantrel {

class Modele_Dessine : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void Definit(int lignes, int colonnes);
    // The texts given to accessibility (and tests); painting does not use them.
    std::function<QString(int r, int c)> Texte;

private:
    int lignes_ = 0;
    int colonnes_ = 0;
};

class Table_Dessinee : public QTableView {
    Q_OBJECT
public:
    Table_Dessinee(int colonnes, QWidget* parent = nullptr);

    using Peintre = std::function<void(QPainter& p, const QRect& cellule, int r, int c)>;
    void Definit_Peintre(Peintre f) { peintre_ = std::move(f); }
    void Definit_Texte(std::function<QString(int r, int c)> f) { modele_->Texte = std::move(f); }
    // Row count as the row count property of the platform's grid: rows beyond the data are
    // painted by the painter as well.
    void Definit_Lignes(int n);
    int Lignes() const { return modele_->rowCount(); }
    void Hauteur_Lignes(int h);
    int Hauteur_Ligne() const;
    // Widths of the columns, grid line included.
    void Largeurs(std::initializer_list<int> l);
    int Ligne_Courante() const;
    // Makes r the current row without emitting Ligne_Choisie.
    void Place_Courante(int r);
    int Ligne_Haut() const;
    void Place_Haut(int r);
    void Redessine();
    void Peint(QPainter& p, const QRect& cellule, int r, int c) const;

signals:
    // The user made a row current (click, arrow keys) or clicked the current one again.
    void Ligne_Choisie(int r);

private:
    Modele_Dessine* modele_;
    Peintre peintre_;
    bool silence_ = false;
};

} // namespace vantrel
