#pragma once

// The two sides of an amount (or a price) on the stock and the account movement screens: the own
// currency and the foreign one. The side being entered is editable, the other shows the counter-value.

#include <QStringList>
#include <initializer_list>

class QColor;
class QWidget;

namespace ui {
class DbGrid;
}

namespace core {

// Gives `widget` the base colour `colour`, also while it is disabled.
void paintBase(QWidget* widget, const QColor& colour);

// The controls of one side: enabled on white while it is entered, else disabled on light grey.
void setSideEntered(std::initializer_list<QWidget*> widgets, bool entered);

// In the grid the side that is not entered is read-only: the column `ownField` while the foreign
// side is entered, the columns `foreignFields` while the own one is.
void setGridSides(ui::DbGrid& grid, bool ownEntered, const QString& ownField, const QStringList& foreignFields);

} // namespace core
