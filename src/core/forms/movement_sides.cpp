/*
 * Switches the own-currency and foreign-currency inputs between editable and read-only. Loose
 * widgets are enabled and recoloured through their palette, while grid columns are found by field
 * name.
 */
#include "core/forms/movement_sides.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

#include "platform/colors.h"
#include "ui/db_grid.h"

namespace core {

void paintBase(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Disabled, QPalette::Base, colour);
    widget->setPalette(p);
}

void setSideEntered(std::initializer_list<QWidget*> widgets, bool entered)
{
    // The shade of a side not entered (BGR 15134950).
    const QColor colour = entered ? QColor(Qt::white) : platform::colors::fromTColor(15134950);
    for (QWidget* w : widgets) {
        w->setEnabled(entered);
        paintBase(w, colour);
    }
}

// A column that belongs to neither side keeps its state. With ownEntered true, `ownField` becomes
// editable and the `foreignFields` columns read-only; false reverses both.
void setGridSides(ui::DbGrid& grid, bool ownEntered, const QString& ownField, const QStringList& foreignFields)
{
    for (int i = 0; i < int(grid.columns().size()); ++i) {
        const QString& name = grid.columns()[std::size_t(i)].field;
        if (name == ownField)
            grid.setColumnReadOnly(i, !ownEntered);
        else if (foreignFields.contains(name))
            grid.setColumnReadOnly(i, ownEntered);
    }
}

} // namespace core
