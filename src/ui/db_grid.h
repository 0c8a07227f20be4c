#pragma once

// Data grid over the dataset behind a data source (QTableView over DataSetModel).
//   - Read-only (the default) or editable; row select; multi-select (selectedRows()).
//   - Columns defined at run time (GridColumn: field, title, width, visibility, alignment, pick list,
//     ellipsis button); without columns, one per field.
//   - The current cell follows the dataset's cursor; moving to another row moves the cursor (a
//     refused move is reported and the grid goes back to the cursor's row). Typed values of other
//     controls are written before the cursor moves.
//   - Rows are read lazily through the dataset's random access: a view of a million rows opens at
//     once and only the rows on screen are read.
//   - setEditAsked: a handler asked before a cell's editor opens (a typed key, F2, a double click,
//     BackSpace or Delete), which may refuse the edit or change what the grid shows first.
//   - Enter moves to the next visible column, back to the first after the last (also out of a
//     cell editor, after its value was written).
//   - columnLayouts()/applyColumnLayouts() give and take the stored layout (order, width, title,
//     visibility); attachLayout() registers it with a screen's layout storage.
//   - Wrapped titles (on unless setWrappedTitles(false)): a title wider than its column takes a
//     second (or third) line instead of being cut, and a column grows to hold the title's longest
//     word.

#include <QTableView>
#include <functional>
#include <vector>

#include "ui/dataset_model.h"
#include "ui/layout_store.h"

class QAction;

namespace ui {

class Screen;

class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return model_->dataSource(); }
    DataSetModel* dataModel() const { return model_; }

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return model_->columns(); }
    // The columns in the order the user sees them: a column dragged to a new place stands there,
    // whether the layout was saved or not. Exports that follow the grid take these.
    std::vector<GridColumn> shownColumns() const;
    void setColumnVisible(int column, bool visible);
    void setColumnTitle(int column, const QString& title);
    // Switches the cell editor of one column off or on (the screen's rules decide per record).
    void setColumnReadOnly(int column, bool readOnly);

    void setEditable(bool editable);
    bool isEditable() const { return !model_->isReadOnly(); }
    // Esc with no cell editor open cancels the edit of the current row (its table leaves the edit
    // back as it was) instead of reaching the screen; with no row in edit Esc goes on as usual.
    void setEscapeCancelsRowEdit(bool cancels) { escapeCancelsRowEdit_ = cancels; }
    // Asked with the row and column before a cell's editor opens. False: no editor opens (the
    // handler refused the edit or did something else instead). True: the edit goes on; where the
    // handler changed the dataset the grid shows, it goes on in the same column of that dataset's
    // current row, with the key or click that asked for it.
    void setEditAsked(std::function<bool(int row, int column)> asked) { editAsked_ = std::move(asked); }
    void setRowSelect(bool rowSelect);
    void setMultiSelect(bool multiSelect);
    // Record numbers (1-based, ascending) of the selected rows.
    std::vector<int> selectedRows() const;

    std::vector<ColumnLayout> columnLayouts() const;
    void applyColumnLayouts(const std::vector<ColumnLayout>& layouts);
    // Restores this grid's layout when the screen is shown and writes it on saveLayout().
    void attachLayout(Screen& screen, const QString& gridName);
    // The grid's context command "Izgara Şablonunu Kaydet" (object "IzgaraSablonunuKaydet1"): the
    // screen's stored layout is written (Screen::saveLayout); nothing else stores it.
    QAction* addLayoutSaveCommand(Screen& screen);

    // Moves to the next visible column of the current row, back to the first after the last.
    void moveToNextColumn();

    void setWrappedTitles(bool wrapped);

    // The grid's height follows its rows: every row in view without scrolling, at least `fewest`
    // rows high and at most `most` (more rows scroll), with its titles and a horizontal scroll bar
    // when one shows; rows as high as a line of text needs. For the small total grids under a
    // list.
    void fitHeightToRows(int fewest, int most);

signals:
    // The "..." button of a cell editor was pressed (column index).
    void ellipsisClicked(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The way to the last row while the view's count is still due: Ctrl+End leaves the current
    // cell where it is and goes to the last row once the count, which goes on in turns of the
    // event loop, has reached it (the grid answers meanwhile; Esc, another key or a click gives
    // the wish up). Page Down counts on only as far as the page it goes to.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void followCursor(int row);
    void goToLastRowCounted();
    // How the selection follows a current cell the grid moves to by itself.
    QItemSelectionModel::SelectionFlags followCommand() const;
    void applyColumnGeometry();
    void fitTitles();
    void refitHeight();

    // Whether an editor would open on the index for the trigger.
    bool opensEditor(const QModelIndex& index, EditTrigger trigger) const;

    DataSetModel* model_;
    std::function<bool(int row, int column)> editAsked_;
    bool following_ = false;
    bool lastRowWanted_ = false; // Ctrl+End pressed while the view was still being counted
    bool escapeCancelsRowEdit_ = false;
    bool rowSelect_ = false;
    bool multiSelect_ = false;
    bool wrappedTitles_ = false;
    int fewestRows_ = 0; // fitHeightToRows; 0: the height is the screen's
    int mostRows_ = 0;
};

} // namespace ui
