#pragma once

// The rows of a view or query of the table layer for a report: the view as it stands (its filter,
// range, master link and index order), walked from its first row. Field texts are the fields' display
// texts (display formats, Boolean display words); a field the view does not have throws the table
// layer's "<view>: Field 'X' not found".
//
// While the adapter walks, the view's controls are held back (no grid follows every row); they are
// given back when the adapter goes. The view is left where the walk ended, on its last row.
//
// Told the fields a report reads (willRead), a view of the table layer reads only those columns
// (and the fields of alsoRead) while the adapter lives; any other field read on a row — by a hook,
// a grid — costs that row a second read but is always right. Not told, the adapter tells the view
// the fields the walk's first row read (and any read later, as it is first asked for), unless the
// view already reads only some fields: a walk whose reader names no fields does not read whole rows.

#include <QHash>
#include <memory>
#include <vector>

#include "report/row_source.h"

namespace db {
class DataSet;
class Field;
} // namespace db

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
    // Fields the report's hooks read from the rows, read together with the layout's own.
    void alsoRead(const QStringList& fields);

    void willRead(const QStringList& fields) override;
    void first() override;
    void next() override;
    bool eof() const override;
    QString displayText(const QString& field) const override;
    QVariant value(const QString& field) const override;
    RowSource* child(const QString& name) override;

private:
    void holdControls();
    void readOnlyAsked() const;
    db::Field& field(const QString& name) const;
    db::Field& findField(const QString& name) const;

    db::DataSet& dataSet_;
    bool holding_ = false;
    mutable bool narrowed_ = false;
    bool told_ = false; // willRead was called: the fields are not learnt from the walk
    QStringList alsoRead_;
    // The fields of the walk by the name as asked (a short list: a layout reads a few fields).
    struct Known {
        QString name;
        db::Field* field;
    };
    static constexpr std::size_t kKnownFields = 64;
    mutable std::vector<Known> fields_;
    mutable std::size_t nextKnown_ = 0; // the one after the field last asked for
    QHash<QString, std::shared_ptr<DataSetRowSource>> children_;
};

} // namespace report
