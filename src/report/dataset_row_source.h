#pragma once

// The rows of a view or query of the table layer for a report: the view as it stands (its filter,
// range, master link and index order), walked from its first row. Field texts are the fields' display
// texts (display formats, Boolean display words); a field the view does not have throws the table
// layer's "<view>: Field 'X' not found".
//
// While the adapter walks, the view's controls are held back (no grid follows every row); they are
// given back when the adapter goes. The view is left where the walk ended, on its last row.

#include <QHash>
#include <memory>

#include "report/row_source.h"

namespace db {
class DataSet;
}

namespace report {

class DataSetRowSource : public RowSource {
public:
    explicit DataSetRowSource(db::DataSet& dataSet);
    ~DataSetRowSource() override;
    DataSetRowSource(const DataSetRowSource&) = delete;
    DataSetRowSource& operator=(const DataSetRowSource&) = delete;

    // A detail view linked to this one (db::Table::setMasterSource): child(name) gives its rows for
    // the current row. Returns the child's adapter (for its own children).
    DataSetRowSource& addChild(const QString& name, db::DataSet& detail);

    void first() override;
    void next() override;
    bool eof() const override;
    QString displayText(const QString& field) const override;
    QVariant value(const QString& field) const override;
    RowSource* child(const QString& name) override;

private:
    void holdControls();

    db::DataSet& dataSet_;
    bool holding_ = false;
    QHash<QString, std::shared_ptr<DataSetRowSource>> children_;
};

} // namespace report
