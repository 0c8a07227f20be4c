/*
 * Gives SQL text written elsewhere the store's own quoting, with file names first reduced to table
 * names by Database::tableNameOf.
 */
#include "db/sql_names.h"

#include "db/database.h"
#include "db/schema_sql.h"
#include "db/table.h"

namespace db {

QString quotedName(const QString& identifier)
{
    return detail::quoteIdentifier(identifier);
}

QString quotedTableName(const QString& fileOrTableName)
{
    return detail::quoteIdentifier(Database::tableNameOf(fileOrTableName));
}

QString quotedTableName(const Table& view)
{
    return quotedTableName(view.tableName());
}

} // namespace db
