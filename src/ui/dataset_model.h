#pragma once

// A table model over the dataset behind a data source, for DbGrid. Rows are read on demand through
// the dataset's random access (valueAt), so a view of a million rows opens at once and only the
// rows on screen are read; the current record shows its edit buffer, and a record being inserted
// shows as an extra row where the cursor stood. Editing a cell moves the cursor to its row, puts
// the dataset into edit and assigns the field; refusals are reported (ui::reportError).

#include <QAbstractTableModel>
#include <QMetaObject>
#include <QPointer>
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

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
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

private:
    void connectSource();
    void disconnectSource();
    void sourceEvent();
    void stateChanged();
    void recordChanged(db::Field* field);
    void scrolled();
    void refreshRows();
    void takeDefaultColumns();
    int recNoOfRow(int row) const;
    bool inserting() const;

    QPointer<db::DataSource> source_;
    std::vector<QMetaObject::Connection> connections_;
    std::vector<GridColumn> columns_;
    bool defined_ = false;
    bool readOnly_ = true;
    int rows_ = 0;
    int insertRow_ = -1;  // the row shown for a record being inserted
    int lastRow_ = 0;     // the cursor's last row outside insert state
};

} // namespace ui
