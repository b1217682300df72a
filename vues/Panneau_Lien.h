#pragma once
// The floating URL panel `PanelLink`: shown over the grid while the mouse is on the URL
// column, with the URL found today, the previous one when it changed, their curve colours
// and the marker of the row.
#include "stats/Statistiques.h"
#include "stats/Textes_Stats.h"

#include <QFrame>

class QLabel;

namespace vantrel {

class Panneau_Lien : public QFrame {
    Q_OBJECT
public:
    explicit Panneau_Lien(QWidget* parent);

    // Shows the panel for grid row `ligne` under the mouse at (x, y) of the grid's cells;
    // `gauche_stats` is the left of the statistics area in the panel's parent.
    void Montre(const Ligne_Stat& l, int ligne, int x, int y, int gauche_stats,
                const Traduction& t);
    // Forgets the row last shown (its texts are rebuilt next time).
    void Oublie() { ligne_ = -1; }

private:
    QLabel* lablasturl_;
    QLabel* laprevurl_;
    QLabel* minicourbeV_;
    QLabel* minicourbeR_;
    QLabel* marqueur_;
    int ligne_ = -1;
};

} // namespace vantrel
