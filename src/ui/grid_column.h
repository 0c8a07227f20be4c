#pragma once

// One column of a data grid, defined at run time.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <Qt>
#include <functional>

namespace ui {

struct GridColumn {
    QString field = QString();
    QString title = QString(); // empty: the field's display label
    int width = 0;             // pixels; 0: the grid's default
    bool visible = true;
    Qt::Alignment alignment = {}; // none: right for numbers, left otherwise
    QStringList pickList = {};    // a drop-down of these texts in the cell editor
    bool ellipsis = false;        // a "..." button in the cell editor (DbGrid::ellipsisClicked)
    bool readOnly = false;
    // A value the screen computes instead of the stored one (a running sum and the like): asked
    // with the row's value of keyField; a text is shown as it is, a number through the column
    // field's display format. Null: the stored value.
    QString keyField = QString();
    std::function<QVariant(const QVariant& key)> value = {};
    bool bold = false;      // the cells in bold
    QColor tint = QColor(); // the cells' background; invalid: the grid's own
};

} // namespace ui
