/*
 * Hands printable keys typed without Ctrl or Alt to `Touche` instead of the table's own key
 * handling. It reports hover and leave on the viewport, and passes every viewport event on to
 * `Table_Dessinee`.
 */
#include "vues/GridStat.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace vantrel {

GridStat::GridStat(QWidget* parent) : Table_Dessinee(8, parent) {
    setMouseTracking(true);
    // Tracking on the viewport, where the cells are drawn, makes mouse moves arrive with no button
    // pressed.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void GridStat::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    if (!t.isEmpty() && t.at(0).isPrint() &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        emit Touche(t);
        e->accept();
        return;
    }
    Table_Dessinee::keyPressEvent(e);
}

bool GridStat::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::MouseMove) {
        const auto* m = static_cast<QMouseEvent*>(e);
        emit Survol(m->position().toPoint().x(), m->position().toPoint().y());
    } else if (e->type() == QEvent::Leave) {
        emit Quitte();
    }
    return Table_Dessinee::viewportEvent(e);
}

} // namespace vantrel
