#pragma once
// The keyword grid `GridStat` with its header row (`Panel10` "+"/"-" and the seven sort
// headers), and the averages table `TabMoyenne` that the "+" switch shows in its place.
#include "stats/Grille.h"

#include <QObject>
#include <array>
#include <functional>

class QLabel;
class QPainter;
class QRect;
class QWidget;

namespace vantrel {

class GridStat;
class Libelles;
class TPanneau;
class Table_Dessinee;
struct Etat_Page;

class Grille_Entetes : public QObject {
    Q_OBJECT
public:
    // Built inside the statistics area `zone`.
    Grille_Entetes(QWidget* zone, Etat_Page& etat, Libelles& lib);

    TPanneau* panel10 = nullptr;
    std::array<TPanneau*, 7> entetes{}; // Panel5, Panel32, Panel6, Panel7, Panel8, Panel31, Panel9
    GridStat* grille = nullptr;
    Table_Dessinee* tabmoyenne = nullptr;

    // Whether the averages cannot be shown for the selected item (no site, "Exemple",
    // "Tous").
    std::function<bool()> Sans_Moyennes;

    // The averages table is shown in place of the grid (`Panel10`'s `Tag` is -1).
    bool Moyennes_Affichees() const { return tag_panel10_ == -1; }
    // `Panel10` clicked.
    void Clic_Panel10();
    // A header clicked: `Tag` sort of the rows, arrow of that header.
    void Clic_Entete(int e);
    // Row count after a computation (the grid keeps its count when it stopped at once).
    void Definit_Lignes(int lignes);
    // Grid size for the height of the page (after a computation or a resize), keeping
    // `reserve_bas` pixels free above the cards.
    void Dimensionne(int hauteur_page, int reserve_bas);
    void Redessine();

signals:
    // A keyword row was made current (click, keys, first-letter search).
    void Ligne_Choisie(int r);
    // An aggregate row was clicked: show card `carte`.
    void Agregat_Choisi(int carte);
    // The mouse moved over the grid's cells (their coordinates), or away from the URL.
    void Survol_Grille(int x, int y);
    void Quitte_Url();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The constructor's parts: the header panels, their captions, the keyword grid, the
    // averages table.
    void cree_entetes(QWidget* zone, Libelles& lib);
    void nomme_entetes(Libelles& lib);
    void cree_grille(QWidget* zone);
    void cree_moyennes(QWidget* zone);
    void Survol_Entete(TPanneau* sous);
    void Peint_Grille(QPainter& p, const QRect& r, int ligne, int col) const;
    void Peint_Moyenne(QPainter& p, const QRect& r, int ligne, int col) const;

    Etat_Page& etat_;
    std::array<QLabel*, 7> fleches_{};
    Etat_Tri tri_;
    int tag_panel10_ = 1;
};

} // namespace vantrel
