#pragma once

// Cell editors of DbGrid: a line edit limited to a text field's size, a drop-down of the column's
// pick list (typing allowed; the key that opens it replaces the value, as in a line edit), a line
// edit with a "..." button for an ellipsis column. Opening an
// editor moves the dataset's cursor to the row and puts it into edit; when that is refused no
// editor opens.

#include <QStyledItemDelegate>

namespace ui {

class DbGrid;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(DbGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    void ellipsisClicked(int column) const;

private:
    DbGrid* grid_;
};

} // namespace ui
