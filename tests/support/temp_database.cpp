/*
 * Makes a database in a fresh temporary folder and short forms for its table definitions.
 */
#include "temp_database.h"

#include <stdexcept>

namespace testsupport {

TempDatabase::TempDatabase()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    database_ = db::Database::create(dir_.path());
}

// The delegated constructor has made the folder and the database before the first table is
// created.
TempDatabase::TempDatabase(const std::vector<db::TableDef>& tables) : TempDatabase()
{
    for (const db::TableDef& table : tables)
        database_.createTable(table);
}

db::ColumnDef alpha(const QString& name, int size)
{
    return db::ColumnDef{name, db::FieldType::Alpha, size};
}

db::ColumnDef column(const QString& name, db::FieldType type)
{
    // The size is 0 here; alpha() is the form that takes a length.
    return db::ColumnDef{name, type, 0};
}

db::IndexDef index(const QString& name, const QStringList& fields, bool caseInsensitive, bool descending)
{
    db::IndexDef def;
    def.name = name;
    def.fields = fields;
    def.caseInsensitive = caseInsensitive;
    def.descending = descending;
    return def;
}

} // namespace testsupport
