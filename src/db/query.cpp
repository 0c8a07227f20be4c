/*
 * Runs one SQL text and, for a statement that reads, keeps its whole result in memory as a
 * read-only dataset. open() prepares, binds, reads all rows, settles the column types and only
 * then replaces the fields and rows; from there on, moving means changing the index current_ over
 * rows_, with bof_ and eof_ kept beside it. exec() is the path for statements that write, and
 * leaves a row count and last row id instead of rows. Values are held until one of the two binds
 * them, and setSql drops them, so the text is set first.
 */
#include "db/query.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <sqlite3.h>

#include "db/connection.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "db/schema_sql.h"

namespace db {

namespace {

// Declared types of result columns name our column types; expressions take the type of their
// first value.
FieldType resultType(sqlite3_stmt* statement, int column, int storageClass)
{
    // SQLite gives a declared type only for a result column that comes straight from a table
    // column; for an expression it is null and the storage class decides.
    if (const char* declared = sqlite3_column_decltype(statement, column)) {
        const ColumnDef def = detail::columnFromDeclaredType(QString(), QString::fromUtf8(declared), false);
        return def.type == FieldType::Alpha ? FieldType::Memo : def.type;
    }
    switch (storageClass) {
    case SQLITE_INTEGER: return FieldType::Long;
    case SQLITE_FLOAT: return FieldType::Number;
    case SQLITE_BLOB: return FieldType::Binary;
    // Text lands here, and so does a column without a single non-null value, including one of a
    // result with no rows.
    default: return FieldType::Memo;
    }
}

QVariant typedValue(const QVariant& raw, FieldType type)
{
    if (!raw.isValid() || raw.isNull())
        return {};
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo: {
        const QString text = raw.toString();
        // Empty text reads as null, so callers cannot tell the two apart in a query's result.
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Bcd: return raw.toDouble();
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        // SQLite types each value, not the column, so a column taken as Long from its first value
        // may later hold 2.5; that stays a double and keeps its fraction.
        return raw.typeId() == QMetaType::Double ? QVariant(raw.toDouble()) : QVariant(raw.toLongLong());
    case FieldType::Logical: return raw.toLongLong() != 0;
    case FieldType::Date: {
        // Text that does not parse and a date that is not valid both end as an invalid QDate, and
        // so as null.
        const QDate date = format::parseDate(raw.toString()).value_or(QDate());
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case FieldType::Time: {
        const QTime time = format::parseTime(raw.toString()).value_or(QTime());
        return time.isValid() ? QVariant(time) : QVariant();
    }
    case FieldType::Timestamp: {
        const QDateTime dateTime = format::parseDateTime(raw.toString()).value_or(QDateTime());
        return dateTime.isValid() ? QVariant(dateTime) : QVariant();
    }
    case FieldType::Graphic:
    case FieldType::Binary: return raw.toByteArray();
    }
    return raw;
}

} // namespace

// Lives only in an inner block of open() or exec(), so no statement is held while the rows are
// browsed.
class QueryStatement {
public:
    explicit QueryStatement(detail::Statement s) : statement(std::move(s)) { }
    detail::Statement statement;
};

Query::Query(const QString& name, QObject* parent) : DataSet(name, parent)
{
}

Query::Query(const Database& database, const QString& sql, const QString& name, QObject* parent)
    : DataSet(name, parent), database_(database), sql_(sql)
{
}

Query::~Query() = default;

// The rows came from the earlier database, so they go first. Bound values stay, unlike in setSql.
void Query::setDatabase(const Database& database)
{
    close();
    database_ = database;
}

void Query::setSql(const QString& sql)
{
    close();
    sql_ = sql;
    clearBindings();
}

// Appends at each call, even after the query has run; for a second run, use clearBindings() first
// or replace by position.
void Query::addBindValue(const QVariant& value)
{
    positional_ << value;
}

void Query::bindValue(int position, const QVariant& value)
{
    if (position < 0)
        fail(QStringLiteral("Parameter position %1 is not valid").arg(position));
    // Positions count from 0. A gap is filled with invalid values that count as given: binding
    // position 2 first leaves 0 and 1 present, and bindParameters does not report them.
    while (positional_.size() <= position)
        positional_ << QVariant();
    positional_[position] = value;
}

void Query::bindValue(const QString& name, const QVariant& value)
{
    QString key = name;
    // One leading marker is dropped and the case ignored, so ":Id", "@id" and "ID" set the same
    // value. bindParameters forms its keys the same way.
    if (!key.isEmpty()
        && (key.front() == QLatin1Char(':') || key.front() == QLatin1Char('@') || key.front() == QLatin1Char('$')))
        key.remove(0, 1);
    named_.insert(key.toLower(), value);
}

void Query::clearBindings()
{
    positional_.clear();
    named_.clear();
}

void Query::bindParameters(QueryStatement& query) const
{
    detail::Statement& statement = query.statement;
    const int count = statement.parameterCount();
    // Counted apart from SQLite's index, which starts at 1 and includes named parameters: in "a =
    // ? AND b = :b AND c = ?" the third parameter takes positional value 1.
    int nextPositional = 0;
    for (int i = 1; i <= count; ++i) {
        const char* rawName = sqlite3_bind_parameter_name(statement.handle(), i);
        if (rawName && rawName[0] != '?') {
            const QString key = QString::fromUtf8(rawName + 1).toLower();
            if (!named_.contains(key))
                fail(QStringLiteral("No value for parameter '%1'").arg(QString::fromUtf8(rawName)));
            statement.bind(i, named_.value(key));
        } else {
            if (nextPositional >= positional_.size())
                fail(QStringLiteral("No value for parameter %1").arg(i));
            statement.bind(i, positional_.at(nextPositional++));
        }
    }
}

void Query::open()
{
    // Opening an active query does nothing, so newly bound values take effect only after close().
    if (isActive())
        return;
    if (!database_.isValid())
        fail(QStringLiteral("No database folder is set"));
    auto connection = database_.connection();
    std::vector<std::vector<detail::Value>> rows;
    std::vector<FieldDef> defs;
    {
        QueryStatement query(connection->prepare(sql_));
        // Checked before the first step, so a refused statement has changed nothing.
        if (!sqlite3_stmt_readonly(query.statement.handle()))
            fail(QStringLiteral("Only a statement that reads can be opened; use exec()"));
        bindParameters(query);
        std::vector<std::vector<QVariant>> raw;
        // Keeps the class of the first non-null value of each column: NULL, NULL, 3 gives an
        // integer column. That value may come late, so the rows are read raw and converted in a
        // second pass.
        std::vector<int> classes(std::size_t(query.statement.columnCount()), SQLITE_NULL);
        while (query.statement.step()) {
            std::vector<QVariant> row;
            for (int c = 0; c < query.statement.columnCount(); ++c) {
                row.push_back(query.statement.value(c));
                if (classes[std::size_t(c)] == SQLITE_NULL)
                    classes[std::size_t(c)] = query.statement.columnType(c);
            }
            raw.push_back(std::move(row));
        }
        for (int c = 0; c < query.statement.columnCount(); ++c) {
            FieldDef def;
            def.name = query.statement.columnName(c);
            def.type = resultType(query.statement.handle(), c, classes[std::size_t(c)]);
            defs.push_back(def);
        }
        rows.reserve(raw.size());
        for (const auto& row : raw) {
            std::vector<detail::Value> typed;
            typed.reserve(row.size());
            for (std::size_t c = 0; c < row.size(); ++c)
                typed.emplace_back(typedValue(row[c], *defs[c].type));
            rows.push_back(std::move(typed));
        }
    }
    // Only locals were filled up to here, so an exception while preparing, binding or reading
    // leaves the dataset as it was.
    fields_.clear();
    for (std::size_t i = 0; i < defs.size(); ++i)
        fields_.push_back(std::make_unique<Field>(*this, int(i), defs[i]));
    fieldsRedefined();
    rows_ = std::move(rows);
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    setState(DataSetState::Browse);
    notify(DataEvent::DataSetChanged);
    if (afterOpen)
        afterOpen(*this);
    // Handlers run once all state is set. If afterOpen closes the query, rows_ is empty by now and
    // afterScroll is not called.
    if (!rows_.empty() && afterScroll)
        afterScroll(*this);
}

void Query::close()
{
    if (!isActive())
        return;
    rows_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    setState(DataSetState::Inactive);
    // Destroys the Field objects, so pointers to them must not be kept across a close. The SQL and
    // the bound values stay for the next open().
    fields_.clear();
    fieldsRedefined();
    notify(DataEvent::DataSetChanged);
}

qint64 Query::exec()
{
    close();
    if (!database_.isValid())
        fail(QStringLiteral("No database folder is set"));
    auto connection = database_.connection();
    {
        QueryStatement query(connection->prepare(sql_));
        bindParameters(query);
        query.statement.run();
    }
    // SQLite keeps both numbers per connection, so they are read before anything else uses it.
    rowsAffected_ = sqlite3_changes64(connection->handle());
    lastInsertId_ = sqlite3_last_insert_rowid(connection->handle());
    connection->everythingWritten();
    return rowsAffected_;
}

void Query::first()
{
    checkActive();
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    notify(DataEvent::Scrolled);
    if (afterScroll)
        afterScroll(*this);
}

void Query::last()
{
    checkActive();
    // Gives -1 for an empty result, the same "no row" index that open() and first() set.
    current_ = int(rows_.size()) - 1;
    eof_ = true;
    bof_ = rows_.empty();
    notify(DataEvent::Scrolled);
    if (afterScroll)
        afterScroll(*this);
}

void Query::next()
{
    moveBy(1);
}

void Query::prior()
{
    moveBy(-1);
}

int Query::moveBy(int distance)
{
    checkActive();
    // An empty result has both flags set, so it always returns here and the clamp below cannot
    // turn -1 into row 0.
    if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_))
        return 0;
    const int target = std::clamp(current_ + distance, 0, std::max(0, int(rows_.size()) - 1));
    const int moved = target - current_;
    if (distance > 0) {
        // eof_ is set by trying to pass the last row, not by reaching it. With 3 rows and current_
        // at 1, next() moves to 2 and leaves eof_ false; another moves 0 of 1 and sets it, so a
        // loop until eof_ still visits the last row.
        eof_ = moved < distance;
        if (moved > 0)
            bof_ = false;
    } else {
        // Both numbers are negative here: moving -3 from index 1 gives -1, which is greater than
        // -3, so the start was passed.
        bof_ = moved > distance;
        if (moved < 0)
            eof_ = false;
    }
    current_ = target;
    notify(DataEvent::Scrolled);
    if (afterScroll)
        afterScroll(*this);
    return moved;
}

bool Query::isEmpty()
{
    checkActive();
    return rows_.empty();
}

int Query::recordCount()
{
    checkActive();
    return int(rows_.size());
}

int Query::recNo()
{
    checkActive();
    return current_ + 1;
}

void Query::moveTo(int recNo)
{
    checkActive();
    if (rows_.empty())
        return;
    // The record number is clamped first, so the move never passes an end: in 10 rows, moveTo(25)
    // from index 3 moves 6 and eof_ stays false. Going to the current row is a move of 0, which
    // raises no event.
    moveBy(std::clamp(recNo, 1, int(rows_.size())) - 1 - current_);
}

// Reads any row without moving the current one, so no scroll event fires. A row (from 1) or field
// (from 0) out of range gives an invalid value.
QVariant Query::valueAt(int recNo, int fieldIndex)
{
    checkActive();
    if (recNo < 1 || recNo > int(rows_.size()) || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    return rows_[std::size_t(recNo - 1)][std::size_t(fieldIndex)].toVariant();
}

QVariant Query::readField(const Field& field) const
{
    const detail::Value* stored = storedValue(field);
    return stored ? stored->toVariant() : QVariant();
}

// The pointer leads into rows_ and holds only until the query is closed. With no current row it is
// null, which readField turns into an invalid value.
const detail::Value* Query::storedValue(const Field& field) const
{
    if (current_ < 0 || current_ >= int(rows_.size()))
        return nullptr;
    return &rows_[std::size_t(current_)][std::size_t(field.index())];
}

void Query::writeField(Field&, detail::Value)
{
    fail(QStringLiteral("Cannot modify a read-only dataset"));
}

} // namespace db
