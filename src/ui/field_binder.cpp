/*
 * Ties a control to its field; a second control on one field replaces the first's table entry.
 */
#include "ui/field_binder.h"

#include <QWidget>

#include "ui/field_control.h"

namespace ui {

void FieldBinder::bind(QWidget* widget, FieldControl& control, const QString& field)
{
    widget->setObjectName(field);
    control.bind(source_, field);
    controls_.insert(field, widget);
}

} // namespace ui
