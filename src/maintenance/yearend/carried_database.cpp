/*
 * Fills a new SQLite file from an old one over a single connection, with the old file attached as
 * eski. Connection runs the statements and turns engine errors into db::Error.
 * buildCarriedDatabase reads the old schema, creates and fills table after table as the plan says,
 * then runs the snapshot query and sets the number counters. This happens in one transaction, so
 * the rows and the query's answer come from the same state of the old file.
 */
#include "maintenance/yearend/carried_database.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringList>
#include <sqlite3.h>

#include "db/errors.h"
#include "db/turkish.h"

namespace maintenance {

namespace {

QString quoted(const QString& identifier)
{
    QString text = identifier;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The new file's connection: closed (and the old database detached with it) on every way out.
class Connection {
public:
    explicit Connection(const QString& file)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &handle_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK)
            fail();
        sqlite3_extended_result_codes(handle_, 1);
        sqlite3_busy_timeout(handle_, 10000);
        if (!db::turkish::registerOnHandle(handle_))
            fail();
    }
    ~Connection() { sqlite3_close_v2(handle_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    [[noreturn]] void fail() const
    {
        // The message belongs to the handle's latest call, so this must run before any other call
        // on it. The handle is null only when SQLite had no memory for it.
        throw db::Error(handle_ ? QString::fromUtf8(sqlite3_errmsg(handle_))
                                : QStringLiteral("the new company's database cannot be made"));
    }

    // Runs one statement with `binds` for its numbered parameters; `row` sees each result row.
    template <typename Row>
    void run(const QString& sql, const QVariantList& binds, Row&& row)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle_, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            fail();
        const auto finish = qScopeGuard([statement] { sqlite3_finalize(statement); });
        const int parameters = sqlite3_bind_parameter_count(statement);
        // The count is the highest parameter number, not how many occur: a condition using only ?2
        // gives 2, so the first two values are bound and the rest left aside. Each statement can
        // therefore be given the plan's whole list.
        for (int i = 0; i < parameters && i < binds.size(); ++i) {
            const QVariant& value = binds.at(i);
            // Int, LongLong and Double values keep a numeric type, so the SQL calculates and
            // compares with numbers; other types go as text. SQLITE_TRANSIENT makes SQLite copy
            // that text, whose buffer is gone once the call returns.
            int rc = SQLITE_OK;
            if (value.isNull())
                rc = sqlite3_bind_null(statement, i + 1);
            else if (value.typeId() == QMetaType::Double)
                rc = sqlite3_bind_double(statement, i + 1, value.toDouble());
            else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
                rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
            else
                rc = sqlite3_bind_text(statement, i + 1, value.toString().toUtf8().constData(), -1,
                                       SQLITE_TRANSIENT);
            if (rc != SQLITE_OK)
                fail();
        }
        for (;;) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE)
                return;
            if (rc != SQLITE_ROW)
                fail();
            // Text pointers read from the statement hold only until the next step, so the callback
            // must copy what it keeps.
            row(statement);
        }
    }
    void run(const QString& sql, const QVariantList& binds = {})
    {
        run(sql, binds, [](sqlite3_stmt*) {});
    }
    QStringList texts(const QString& sql, const QVariantList& binds = {})
    {
        QStringList out;
        run(sql, binds, [&out](sqlite3_stmt* s) {
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        });
        return out;
    }

private:
    sqlite3* handle_ = nullptr;
};

QVariant columnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_NULL:
        return QVariant();
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
    }
}

struct SchemaEntry {
    QString type, name, table, sql;
};

} // namespace

std::vector<QVariantList> buildCarriedDatabase(const QString& oldFile, const QString& newFile,
                                               const CarriedDatabasePlan& plan)
{
    // Opening with CREATE would also accept an existing file, and the copy would then write into
    // it.
    if (QFile::exists(newFile))
        throw db::Error(QStringLiteral("the new company's database already exists"));
    Connection c(newFile);
    c.run(QStringLiteral("ATTACH DATABASE ? AS eski"), {oldFile});
    // The new file is of no use until it is whole, and a run that stops leaves it to be removed:
    // no journal while it is filled; its one commit is flushed to disk.
    QStringList pageSize = c.texts(QStringLiteral("PRAGMA eski.page_size"));
    if (!pageSize.isEmpty())
        c.run(QStringLiteral("PRAGMA main.page_size = %1").arg(pageSize.front().toInt()));
    c.run(QStringLiteral("PRAGMA main.journal_mode = OFF"));
    c.run(QStringLiteral("PRAGMA main.synchronous = FULL"));
    // A plain BEGIN: the old database is read in one snapshot and never locked for writing.
    c.run(QStringLiteral("BEGIN"));

    std::vector<SchemaEntry> schema;
    // Automatic indexes have no SQL and come with their table; names starting with sqlite_ are
    // reserved, so their CREATE would be refused. The escape makes the underscore literal: a table
    // named sqliteX is still carried. This first read starts the snapshot.
    c.run(QStringLiteral("SELECT type, name, tbl_name, sql FROM eski.sqlite_master WHERE sql IS NOT NULL "
                         "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
          {}, [&schema](sqlite3_stmt* s) {
              SchemaEntry e;
              for (int i = 0; i < 4; ++i)
                  (i == 0 ? e.type : i == 1 ? e.name : i == 2 ? e.table : e.sql) =
                      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
              schema.push_back(e);
          });
    auto indexesOf = [&schema](const QString& table) {
        QStringList sql;
        for (const SchemaEntry& e : schema)
            if (e.type == QLatin1String("index") && e.table.compare(table, Qt::CaseInsensitive) == 0)
                sql << e.sql;
        return sql;
    };

    QStringList restarted;
    for (const SchemaEntry& entry : schema) {
        if (entry.type != QLatin1String("table"))
            continue;
        // The stored text names no schema, so the table is created in main, the new file.
        c.run(entry.sql);
        const auto found = plan.tables.find(entry.name.toLower());
        const TableCarry whole;
        const TableCarry& carry = found == plan.tables.end() ? whole : found->second;
        if (!carry.rows) {
            // Without a restart an autoincrement table is empty but goes on counting: after a last
            // number of 812 its next row gets 813, with a restart 1.
            if (carry.restartNumbers)
                restarted << entry.name;
            for (const QString& index : indexesOf(entry.name))
                c.run(index);
            continue;
        }
        QStringList select;
        bool changed = false;
        // The INSERT names no columns, so the list needs one expression per column in table order.
        // With HRKT_GIREN mapped to 0, its place holds 0 and the unmapped columns stay quoted
        // names.
        c.run(QStringLiteral("SELECT name FROM pragma_table_info(?, 'eski')"), {entry.name}, [&](sqlite3_stmt* s) {
            const QString column = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            QString expression = quoted(column);
            for (const auto& [name, value] : carry.columns)
                if (name.compare(column, Qt::CaseInsensitive) == 0) {
                    expression = value;
                    changed = true;
                }
            select << expression;
        });
        const QString target = QStringLiteral("main.") + quoted(entry.name);
        const QString source = QStringLiteral(" FROM eski.") + quoted(entry.name);
        if (!changed && carry.keptRows.isEmpty()) {
            // The same schema on both sides: the engine copies the table and its indexes as they
            // are stored, without sorting anything again.
            for (const QString& index : indexesOf(entry.name))
                c.run(index);
            // The engine takes this short way only for a plain SELECT * between tables with
            // matching indexes, which is why they are created first here and after the rows below.
            c.run(QStringLiteral("INSERT INTO ") + target + QStringLiteral(" SELECT *") + source);
            continue;
        }
        QString insert = QStringLiteral("INSERT INTO ") + target + QStringLiteral(" SELECT ")
            + select.join(QStringLiteral(", ")) + source;
        if (!carry.keptRows.isEmpty())
            insert += QStringLiteral(" WHERE ") + carry.keptRows;
        c.run(insert, plan.binds);
        for (const QString& index : indexesOf(entry.name))
            c.run(index);
    }

    std::vector<QVariantList> snapshot;
    // The query's tables need the eski prefix: a bare name would find the table in main first,
    // already changed by the copy.
    if (!plan.snapshotQuery.isEmpty())
        c.run(plan.snapshotQuery, plan.binds, [&snapshot](sqlite3_stmt* s) {
            QVariantList row;
            for (int i = 0, n = sqlite3_column_count(s); i < n; ++i)
                row << columnValue(s, i);
            snapshot.push_back(row);
        });

    // The counters as they were, except those of the tables whose numbers start again.
    const auto hasCounters = [&c](const QString& schemaName) {
        return !c.texts(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE name = 'sqlite_sequence'")
                            .arg(schemaName))
                    .isEmpty();
    };
    if (hasCounters(QStringLiteral("main"))) {
        // Copying has already written counters here, and this table has no unique key, so the old
        // ones would become second rows. The old counter may exceed the last copied number: if row
        // 100 was deleted and 90 is the highest left, the next is 101, not 91.
        c.run(QStringLiteral("DELETE FROM main.sqlite_sequence"));
        if (hasCounters(QStringLiteral("eski")))
            c.run(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT name, seq FROM "
                                 "eski.sqlite_sequence"));
        for (const QString& table : restarted)
            c.run(QStringLiteral("DELETE FROM main.sqlite_sequence WHERE name = ? COLLATE NOCASE"), {table});
    }
    // Views and triggers come last: a trigger made earlier would fire for the copied rows.
    for (const SchemaEntry& entry : schema)
        if (entry.type != QLatin1String("table") && entry.type != QLatin1String("index"))
            c.run(entry.sql);
    c.run(QStringLiteral("COMMIT"));
    // SQLite refuses to detach a database that the open transaction has used, so this follows the
    // commit.
    c.run(QStringLiteral("DETACH DATABASE eski"));
    return snapshot;
}

} // namespace maintenance
