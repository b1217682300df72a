#pragma once
// The keyword grid: an owner-drawn table over `Tableau_Stats` that also reports typed
// characters (first-letter search) and mouse moves (floating URL panel).
#include "vues/Table_Dessinee.h"

namespace vantrel {

class GridStat : public Table_Dessinee {
    Q_OBJECT
public:
    explicit GridStat(QWidget* parent = nullptr);

signals:
    // A printable character typed in the grid.
    void Touche(const QString& texte);
    // The mouse moved over the cells (viewport coordinates), or left them.
    void Survol(int x, int y);
    void Quitte();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool viewportEvent(QEvent* e) override;
};

} // namespace vantrel
