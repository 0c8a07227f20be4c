/*
 * Runs single statements on a database's own connection, outside any dataset: walkRows streams the
 * rows of a read to a callback, and the other functions write. Each write goes through
 * prepareWrite and changedRows, and then what was kept of the old rows is told. runStatement tells
 * the connection that everything was written, while the two functions for one row tell just the
 * view they were given. That notice comes after the statement has gone out of scope, and is not
 * sent when the write throws.
 */
#include "db/row_walk.h"

#include <sqlite3.h>

#include "db/connection.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/table.h"

namespace db {

// SQLite reads NULL as 0 and as no text by itself.
bool RowReader::isNull(int column) const
{
    return statement_.isNull(column);
}
double RowReader::number(int column) const
{
    return sqlite3_column_double(statement_.handle(), column);
}
qint64 RowReader::integer(int column) const
{
    return sqlite3_column_int64(statement_.handle(), column);
}
bool RowReader::boolean(int column) const
{
    // Compared as a double, so 0.5 reads true; read as an integer it would be cut to 0.
    return sqlite3_column_double(statement_.handle(), column) != 0.0;
}
QString RowReader::text(int column) const
{
    return statement_.text(column);
}

QByteArrayView RowReader::utf8(int column) const
{
    sqlite3_stmt* s = statement_.handle();
    // The text is fetched before its length, since sqlite3_column_bytes counts the bytes of the
    // form the value was last converted to.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(s, column)) : QByteArrayView();
}

void walkRows(const Database& database, const QString& sql, const QVariantList& binds,
              const std::function<void(const RowReader&)>& row)
{
    if (!database.isValid())
        throw Error(QStringLiteral("walkRows: no database"));
    detail::Statement statement = database.connection()->prepare(sql);
    // Tested before the first step, so a refused statement has changed nothing.
    if (!sqlite3_stmt_readonly(statement.handle()))
        throw Error(QStringLiteral("walkRows: the statement would write: %1").arg(sql));
    statement.bindAll(binds);
    // One reader serves the whole walk: it refers to the statement and shows whichever row that
    // stands on, so a callback must not keep it.
    const RowReader reader(statement);
    while (statement.step())
        row(reader);
}

namespace {

detail::Statement prepareWrite(const Database& database, const QString& sql)
{
    if (!database.isValid())
        throw Error(QStringLiteral("runStatement: no database"));
    return database.connection()->prepare(sql);
}

// Runs the bound statement and returns the number of rows it changed.
int changedRows(const Database& database, detail::Statement& statement)
{
    statement.run();
    // The count belongs to the connection's latest write, so it is read before anything else can
    // run there; rows changed by triggers are not in it.
    return int(sqlite3_changes(database.connection()->handle()));
}

} // namespace

int runStatement(const Database& database, const QString& sql, const QVariantList& binds)
{
    int changed = 0;
    {
        detail::Statement statement = prepareWrite(database, sql);
        statement.bindAll(binds);
        changed = changedRows(database, statement);
    }
    // Its table is not known here: every view and kept read takes it as a write of everything, as
    // a query's write.
    if (changed > 0)
        database.connection()->everythingWritten();
    return changed;
}

void updateRowBeside(Table& view, const QString& sql, qint64 rowid,
                     std::span<const std::pair<const Field*, QVariant>> values)
{
    const Database& database = view.database();
    {
        // The statement goes back to the cache before the view hears of the write.
        detail::Statement statement = prepareWrite(database, sql);
        // SQLite numbers its marks from 1: with two values they take 1 and 2, and the rowid takes
        // 3.
        int position = 1;
        for (const auto& [field, value] : values)
            statement.bind(position++, value);
        statement.bindInt(position, rowid);
        // An UPDATE that matches no row succeeds with a count of 0, so the count is what shows
        // that the row is gone.
        if (changedRows(database, statement) != 1)
            throw Error(view.name() + QStringLiteral(": Record/Key deleted."));
    }
    view.rowWritten(rowid, values);
}

void deleteRowBeside(Table& view, const QString& sql, qint64 rowid)
{
    const Database& database = view.database();
    {
        detail::Statement statement = prepareWrite(database, sql);
        statement.bindInt(1, rowid);
        if (changedRows(database, statement) != 1)
            throw Error(view.name() + QStringLiteral(": Record/Key deleted."));
    }
    // Reached only after exactly one row was deleted; when the row was already gone, the throw
    // above leaves the view as it was.
    view.rowDeleted();
}

} // namespace db
