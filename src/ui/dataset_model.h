#pragma once

// A table model over the dataset behind a data source, for DbGrid. Rows are read on demand through
// the dataset's random access (valueAt), so a view of a million rows opens at once and only the
// rows on screen are read; the current record shows its edit buffer, and a record being inserted
// shows as an extra row where the cursor stood. Editing a cell moves the cursor to its row, puts
// the dataset into edit and assigns the field; refusals are reported (ui::reportError).
// A view whose count is not known yet is not counted before its first rows show: the model takes
// the first rows (counted no further than a screenful or two), offers more as the grid scrolls to
// its end (canFetchMore/fetchMore), and counts the whole view once the event loop runs again
// (after the first paint), in steps of about one turn of the event loop each when the count may run
// a record check or a filter over every row (countFinished() when done), or at once through
// countAll().

#include <QAbstractTableModel>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <vector>

#include "db/data_source.h"
#include "ui/grid_column.h"

namespace db {
class Field;
class Table;
} // namespace db

namespace ui {

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);
    ~DataSetModel() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }
    db::DataSet* dataSet() const;
    db::Table* table() const;
    bool isActive() const;

    // Empty: one column per field of the dataset (taken when it opens).
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    bool hasDefinedColumns() const { return defined_; }
    void setColumnTitle(int column, const QString& title);
    // Only the column's flag: the grid hides or shows its section itself.
    void setColumnVisible(int column, bool visible);
    void setColumnReadOnly(int column, bool readOnly);
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isReadOnly() const { return readOnly_; }

    // The field of a column while the dataset is open, else null.
    db::Field* fieldAt(int column) const;
    // The row of the dataset's current record; -1 when there is none.
    int currentRow() const;
    // Moves the dataset's cursor to a row; false when refused (reported).
    bool moveCursorTo(int row);
    // Moves to the row and puts the dataset into edit; false when it cannot (reported).
    bool beginEdit(int row, int column);

    // Whether the rows shown may be fewer than the view's (its count is still to come).
    bool isCounting() const { return counting_; }
    // Counts the whole view now and shows every row.
    void countAll();
    // Counts on (a bounded count, at once) until the row is shown or the view has no more rows.
    void countThrough(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The dataset's cursor moved (row -1: no current record).
    void cursorMoved(int row);
    // The columns were replaced (widths and visibility are to be applied again).
    void columnsReset();
    // A count in steps (or countAll) reached the view's end: every row is shown.
    void countFinished();

private:
    void connectSource();
    void disconnectSource();
    void sourceEvent();
    void stateChanged();
    void recordChanged(db::Field* field);
    void scrolled();
    void refreshRows();
    void showRows(int stored, bool counting);
    // Counts on from the rows shown for about one turn of the event loop and shows what it found.
    void countOn();
    // Counts the stored rows up to `wanted` into `stored`; whether rows remain beyond it. When none
    // do, or the count fails (the rows shown stay), the rows are shown and the count is over.
    bool countStep(int wanted, int& stored);
    void takeDefaultColumns();
    int recNoOfRow(int row) const;
    bool inserting() const;

    QPointer<db::DataSource> source_;
    std::vector<QMetaObject::Connection> connections_;
    std::vector<GridColumn> columns_;
    bool defined_ = false;
    bool readOnly_ = true;
    int rows_ = 0;
    int insertRow_ = -1;    // the row shown for a record being inserted
    int lastRow_ = 0;       // the cursor's last row outside insert state
    bool counting_ = false; // rows_ holds the rows counted so far; the count is due
    QTimer* countTimer_ = nullptr;
    int slice_ = 0; // the rows the next slice of a count in steps counts
};

} // namespace ui
