/*
 * Implements the handle on a folder's SQLite file. An operation takes the shared connection
 * through checked(), finds the table in the connection's catalogue by its name without extension,
 * and builds and runs the SQL. Schema changes then call schemaChanged(), after the commit where
 * several statements share a transaction, so the connection learns of a change only once it is
 * made. Emptying a table reports a write to that table instead.
 */
#include "db/database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <sqlite3.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "db/connection.h"
#include "db/errors.h"
#include "db/schema_sql.h"
#include "db/transaction.h"

namespace db {

using detail::Connection;
using detail::quoteIdentifier;

Database::Database() = default;

Database::Database(std::shared_ptr<detail::Connection> connection) : connection_(std::move(connection))
{
}

bool Database::configureLibrary()
{
    return Connection::configureLibrary();
}

Database Database::open(const QString& folder)
{
    // The flag says whether a missing database file may be created; here it may not.
    return Database(Connection::forFolder(folder, false));
}

Database Database::create(const QString& folder)
{
    return Database(Connection::forFolder(folder, true));
}

// The gate for operations that need a connection: a handle without a folder gets an error here
// instead of a null dereference. folder() and filePath() do not pass through it and return an
// empty string for such a handle.
detail::Connection& Database::checked() const
{
    if (!connection_)
        throw Error(QStringLiteral("No database folder is set"));
    return *connection_;
}

QString Database::folder() const
{
    return connection_ ? connection_->folder() : QString();
}

QString Database::filePath() const
{
    return connection_ ? connection_->filePath() : QString();
}

sqlite3* Database::handle() const
{
    return checked().handle();
}

void Database::releaseCachedPages() const
{
    sqlite3_db_release_memory(checked().handle());
#ifdef __GLIBC__
    // The pages were taken one by one from the heap, whose freed memory glibc keeps unless asked.
    malloc_trim(0);
#endif
}

// Holds its own share of the connection, so the size can be put back even if the Database it was
// made from is gone by then. A handle without a folder throws in the body, and the destructor then
// does not run.
Database::PageCacheLimit::PageCacheLimit(const Database& database, int kib) : connection_(database.connection_)
{
    detail::Connection& connection = database.checked();
    detail::Statement size = connection.prepare(QStringLiteral("PRAGMA cache_size"));
    previous_ = size.step() ? size.int64(0) : 0;
    // SQLite reads a negative cache_size as KiB and a positive one as pages, hence the minus sign:
    // a kib of 2048 is sent as -2048.
    connection.execute(QStringLiteral("PRAGMA cache_size=-%1").arg(kib));
}

Database::PageCacheLimit::~PageCacheLimit()
{
    try {
        // The old value goes back with its sign, so a size given in KiB stays in KiB: a previous
        // -2000 is written as -2000.
        connection_->execute(QStringLiteral("PRAGMA cache_size=%1").arg(previous_));
    } catch (const Error&) {
        // The pragma does not fail on an open connection; a cache left small only reads more.
    }
}

QString Database::tableNameOf(const QString& fileOrTableName)
{
    // Only the part after the last dot is cut: "a.b.db" gives "a.b", a name without a dot is
    // returned as it is, and ".db" gives an empty name, which renameTable refuses.
    const qsizetype dot = fileOrTableName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileOrTableName : fileOrTableName.left(dot);
}

bool Database::hasTable(const QString& name) const
{
    return !checked().tableName(tableNameOf(name)).isEmpty();
}

QStringList Database::tables() const
{
    return checked().tableNames();
}

QStringList Database::tables(const QString& pattern) const
{
    // The converted pattern is anchored at both ends, so "*tmp" finds "xtmp" but not "tmp1".
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    QStringList result;
    for (const QString& name : tables())
        if (re.match(name).hasMatch())
            result << name;
    return result;
}

std::vector<ColumnDef> Database::columns(const QString& table) const
{
    const auto info = checked().tableInfo(tableNameOf(table));
    std::vector<ColumnDef> result;
    for (const detail::ColumnInfo& column : info->columns)
        result.push_back(ColumnDef{column.name, column.type, column.size});
    return result;
}

namespace {

// Leaves out the physical name, the one the index has in the SQLite file. renameTable relies on
// this: the SQL that makes the index again gets the new table name and this definition, with
// nothing of the old physical name.
IndexDef toIndexDef(const detail::IndexInfo& info)
{
    IndexDef def;
    def.name = info.name;
    for (const detail::IndexColumn& column : info.columns)
        def.fields << column.name;
    def.caseInsensitive = info.caseInsensitive;
    def.descending = info.descending;
    def.unique = info.unique;
    return def;
}

} // namespace

std::vector<IndexDef> Database::indexes(const QString& table) const
{
    const auto info = checked().tableInfo(tableNameOf(table));
    std::vector<IndexDef> result;
    for (const detail::IndexInfo& index : info->indexes)
        result.push_back(toIndexDef(index));
    return result;
}

QStringList Database::primaryKey(const QString& table) const
{
    const auto info = checked().tableInfo(tableNameOf(table));
    QStringList key;
    // A table without a primary key gives an empty list; otherwise the columns come in key order.
    if (info->primary)
        for (const detail::IndexColumn& column : info->primary->columns)
            key << column.name;
    return key;
}

TableDef Database::tableDef(const QString& table) const
{
    const auto info = checked().tableInfo(tableNameOf(table));
    TableDef def;
    def.fileName = info->name;
    // The parts are read by the catalogue's spelling of the name, not by the caller's, which may
    // differ in case or carry an extension.
    def.columns = columns(info->name);
    def.primaryKey = primaryKey(info->name);
    def.indexes = indexes(info->name);
    return def;
}

void Database::createTable(const TableDef& table)
{
    Connection& connection = checked();
    const QString name = table.name();
    if (!connection.tableName(name).isEmpty())
        throw Error(QStringLiteral("Table '%1' already exists in folder '%2'")
                        .arg(name, QDir::toNativeSeparators(connection.folder())));
    const QStringList statements = createTableStatements(table);
    // The table and its indexes are made in one transaction, and commit is reached only when every
    // statement has run. The statements are built beforehand, so an error in building them comes
    // before anything is begun.
    Transaction transaction(*this);
    for (const QString& statement : statements)
        connection.execute(statement);
    transaction.commit();
    connection.schemaChanged();
}

void Database::addColumn(const QString& table, const ColumnDef& column)
{
    Connection& connection = checked();
    const auto info = connection.tableInfo(tableNameOf(table));
    // columnIndex is negative for an unknown column, so zero or more means the name is taken. The
    // single ALTER statement after this needs no transaction of its own.
    if (info->columnIndex(column.name) >= 0)
        throw Error(QStringLiteral("Column '%1' already exists in table '%2'").arg(column.name, info->name));
    connection.execute(detail::addColumnSql(info->name, column));
    connection.schemaChanged();
}

void Database::createIndex(const QString& table, const IndexDef& index)
{
    Connection& connection = checked();
    const auto info = connection.tableInfo(tableNameOf(table));
    if (index.name.isEmpty())
        throw Error(QStringLiteral("An index of table '%1' needs a name").arg(info->name));
    // Gives the SQL builder the type of an index field. An unknown field throws while the text is
    // still being built, so nothing has been run by then.
    auto typeOf = [&info](const QString& field) {
        const int column = info->columnIndex(field);
        if (column < 0)
            throw Error(QStringLiteral("Index field '%1' is not a column of table '%2'").arg(field, info->name));
        return info->columns[std::size_t(column)].type;
    };
    connection.execute(detail::createIndexSql(info->name, index, typeOf));
    connection.schemaChanged();
}

void Database::dropIndex(const QString& table, const QString& index)
{
    Connection& connection = checked();
    const auto info = connection.tableInfo(tableNameOf(table));
    const detail::IndexInfo* found = info->index(index);
    if (!found)
        throw Error(QStringLiteral("Index does not exist. Index: %1. Table: %2").arg(index, info->name));
    // The caller gives the index's name within the table, while SQLite knows it by its physical
    // name, so the DROP must use the latter.
    connection.execute(QStringLiteral("DROP INDEX ") + quoteIdentifier(found->physicalName));
    connection.schemaChanged();
}

void Database::dropTable(const QString& table)
{
    Connection& connection = checked();
    const auto info = connection.tableInfo(tableNameOf(table));
    // SQLite drops the table's indexes along with it, so they need no statements here.
    connection.execute(QStringLiteral("DROP TABLE ") + quoteIdentifier(info->name));
    connection.schemaChanged();
}

void Database::renameTable(const QString& from, const QString& to)
{
    Connection& connection = checked();
    const auto info = connection.tableInfo(tableNameOf(from));
    const QString newName = tableNameOf(to);
    if (newName.isEmpty())
        throw Error(QStringLiteral("A table needs a name"));
    const QString existing = connection.tableName(newName);
    if (!existing.isEmpty() && existing.compare(info->name, Qt::CaseInsensitive) != 0)
        throw Error(QStringLiteral("Table '%1' already exists in folder '%2'")
                        .arg(newName, QDir::toNativeSeparators(connection.folder())));
    // Index names carry the table name: every index is made again under the new name.
    std::vector<detail::IndexInfo> indexes = info->indexes;
    // The primary key's index is kept apart from the named ones and has to be added to the list. A
    // key without a physical name is left out, as there is no index to name in a DROP.
    if (info->primary && !info->primary->physicalName.isEmpty())
        indexes.push_back(*info->primary);
    // No check for an unknown field, unlike in createIndex: the fields come from the table's own
    // indexes, so their columns are expected in the same info.
    auto typeOf = [&info](const QString& field) { return info->columns[std::size_t(info->columnIndex(field))].type; };
    Transaction transaction(*this);
    // The drops come before the rename because ALTER TABLE keeps a table's indexes under their old
    // names; making them again without dropping would leave each one twice. One transaction covers
    // the drops, the rename and the new indexes.
    for (const detail::IndexInfo& index : indexes)
        connection.execute(QStringLiteral("DROP INDEX ") + quoteIdentifier(index.physicalName));
    connection.execute(
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdentifier(info->name), quoteIdentifier(newName)));
    for (const detail::IndexInfo& index : indexes)
        connection.execute(detail::createIndexSql(newName, toIndexDef(index), typeOf));
    transaction.commit();
    connection.schemaChanged();
}

void Database::emptyTable(const QString& table)
{
    Connection& connection = checked();
    const auto info = connection.tableInfo(tableNameOf(table));
    detail::Statement statement = connection.prepare(QStringLiteral("DELETE FROM ") + quoteIdentifier(info->name));
    statement.run();
    // Only rows have gone while columns and indexes stand, so the connection is told of a write to
    // this table and not of a schema change.
    connection.tableWritten(detail::tableKey(info->name));
}

void Database::backupTo(const QString& filePath) const
{
    Connection& connection = checked();
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(filePath.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // Without one the message stays empty, and closing null does nothing.
        const QString message = target ? QString::fromUtf8(sqlite3_errmsg(target)) : QString();
        sqlite3_close(target);
        throw Error(QStringLiteral("Cannot create backup '%1': %2").arg(QDir::toNativeSeparators(filePath), message));
    }
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", connection.handle(), "main");
    // When the backup cannot be started, SQLite leaves the error on the target connection, not on
    // the source. That code then takes the failure path below.
    int rc = backup ? SQLITE_OK : sqlite3_errcode(target);
    if (backup) {
        do {
            // Asks for all remaining pages in one step. Busy and locked are passing states, so the
            // step is tried again after 50 ms; the loop ends on done or on any other error.
            rc = sqlite3_backup_step(backup, -1);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(50);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(backup);
    }
    // Read before the close, which ends the life of the handle that owns the text. Finishing the
    // backup has by now put a copying error on the target.
    const QString message = QString::fromUtf8(sqlite3_errmsg(target));
    sqlite3_close(target);
    // Only SQLITE_DONE means a whole copy. After anything else the target file is removed, so that
    // no half-made backup is left behind.
    if (rc != SQLITE_DONE) {
        QFile::remove(filePath);
        throw Error(QStringLiteral("Backup to '%1' failed: %2").arg(QDir::toNativeSeparators(filePath), message));
    }
}

void Database::execute(const QString& sql)
{
    Connection& connection = checked();
    connection.execute(sql);
    // The text is not examined, so any script is taken as one that may have changed the schema,
    // even if it only touched rows.
    connection.schemaChanged();
}

bool Database::inUseMark() const
{
    detail::Statement statement = checked().prepare(QStringLiteral("PRAGMA user_version"));
    // Any value other than zero counts as set, and no row counts as not set.
    return statement.step() && statement.int64(0) != 0;
}

void Database::setInUseMark(bool set)
{
    // One statement: its own transaction outside a level, part of the running one inside.
    checked().execute(set ? QStringLiteral("PRAGMA user_version = 1") : QStringLiteral("PRAGMA user_version = 0"));
}

} // namespace db
