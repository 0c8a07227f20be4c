#include "db/row_walk.h"

#include <sqlite3.h>

#include "db/connection.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/table.h"

namespace db {

// SQLite reads NULL as 0 and as no text by itself.
bool RowReader::isNull(int column) const { return statement_.isNull(column); }
double RowReader::number(int column) const { return sqlite3_column_double(statement_.handle(), column); }
qint64 RowReader::integer(int column) const { return sqlite3_column_int64(statement_.handle(), column); }
bool RowReader::boolean(int column) const { return sqlite3_column_double(statement_.handle(), column) != 0.0; }
QString RowReader::text(int column) const { return statement_.text(column); }

QByteArrayView RowReader::utf8(int column) const
{
    sqlite3_stmt* s = statement_.handle();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(s, column)) : QByteArrayView();
}

void walkRows(const Database& database, const QString& sql, const QVariantList& binds,
              const std::function<void(const RowReader&)>& row)
{
    if (!database.isValid())
        throw Error(QStringLiteral("walkRows: no database"));
    detail::Statement statement = database.connection()->prepare(sql);
    if (!sqlite3_stmt_readonly(statement.handle()))
        throw Error(QStringLiteral("walkRows: the statement would write: %1").arg(sql));
    statement.bindAll(binds);
    const RowReader reader(statement);
    while (statement.step())
        row(reader);
}

int runStatement(const Database& database, const QString& sql, const QVariantList& binds)
{
    if (!database.isValid())
        throw Error(QStringLiteral("runStatement: no database"));
    detail::Statement statement = database.connection()->prepare(sql);
    statement.bindAll(binds);
    statement.run();
    return int(sqlite3_changes(database.connection()->handle()));
}

void updateRowBeside(Table& view, const QString& sql, qint64 rowid,
                     std::span<const std::pair<const char*, QVariant>> values)
{
    QVariantList binds;
    std::vector<std::pair<const Field*, QVariant>> stored;
    for (const auto& [name, value] : values) {
        binds << value;
        if (view.isActive())
            if (const Field* f = view.findField(QLatin1String(name)))
                stored.emplace_back(f, value);
    }
    binds << rowid;
    if (runStatement(view.database(), sql, binds) != 1)
        throw Error(view.name() + QStringLiteral(": Record/Key deleted."));
    view.rowWritten(rowid, stored);
}

} // namespace db
