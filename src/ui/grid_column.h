#pragma once

// One column of a data grid, defined at run time.

#include <QString>
#include <QStringList>
#include <Qt>

namespace ui {

struct GridColumn {
    QString field = QString();
    QString title = QString();        // empty: the field's display label
    int width = 0;                    // pixels; 0: the grid's default
    bool visible = true;
    Qt::Alignment alignment = {};     // none: right for numbers, left otherwise
    QStringList pickList = {};        // a drop-down of these texts in the cell editor
    bool ellipsis = false;            // a "..." button in the cell editor (DbGrid::ellipsisClicked)
    bool readOnly = false;
};

} // namespace ui
