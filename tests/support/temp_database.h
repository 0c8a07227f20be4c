#pragma once

// A data folder in a temporary directory with its table store made from table definitions.
// The folder and the database go away with the fixture.

#include <QString>
#include <QTemporaryDir>
#include <vector>

#include "db/database.h"
#include "db/schema.h"

namespace testsupport {

class TempDatabase {
public:
    TempDatabase();
    explicit TempDatabase(const std::vector<db::TableDef>& tables);
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    const db::Database& database() const { return database_; }
    QString folder() const { return dir_.path(); }
    void createTable(const db::TableDef& table) { database_.createTable(table); }

private:
    QTemporaryDir dir_;
    db::Database database_;
};

// Column shorthands for table definitions in tests.
db::ColumnDef alpha(const QString& name, int size);
db::ColumnDef column(const QString& name, db::FieldType type);
db::IndexDef index(const QString& name, const QStringList& fields, bool caseInsensitive = false,
                   bool descending = false);

} // namespace testsupport
