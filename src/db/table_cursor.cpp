// db::Table: reading rows in keyset blocks, the cursor window, navigation, counts, grid access.
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sqlite3.h>
#include <string_view>

#include "db/civil_date.h"
#include "db/connection.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "db/table.h"
#include "db/utf8_text.h"

namespace db {

namespace {

constexpr int kMaxFetch = 256;
constexpr std::size_t kMaxWindow = 512;
constexpr int kGridBlock = 64;
constexpr std::size_t kMaxGridBlocks = 64;

// A date stored in its usual form "yyyy-MM-dd", read from the bytes; an invalid date for anything
// else (which the general reading then takes).
QDate isoDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return {};
    const auto digit = [&text](std::size_t i) { return unsigned(static_cast<unsigned char>(text[i]) - '0'); };
    const unsigned digits[8] = {digit(0), digit(1), digit(2), digit(3), digit(5), digit(6), digit(8), digit(9)};
    for (const unsigned d : digits)
        if (d > 9)
            return {};
    return detail::civilDate(int(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3]),
                             int(digits[4] * 10 + digits[5]), int(digits[6] * 10 + digits[7]));
}

// A time stored in its usual form "HH:mm:ss", read from the bytes; an invalid time for anything
// else (which the general reading then takes).
QTime isoTime(std::string_view text)
{
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return {};
    int parts[3] = {0, 0, 0};
    for (int p = 0; p < 3; ++p)
        for (std::size_t i = std::size_t(p) * 3; i < std::size_t(p) * 3 + 2; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return {};
            parts[p] = parts[p] * 10 + (text[i] - '0');
        }
    return QTime(parts[0], parts[1], parts[2]);
}

// The stored value of a field, read through a source that gives a column's SQLite value (a
// statement's column, a function's argument).
template <class Source> detail::Value fromStored(const Source& source, FieldType type)
{
    using detail::Value;
    if (source.isNull())
        return {};
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo: {
        QString text = source.text();
        return text.isEmpty() ? Value() : Value(std::move(text));
    }
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Bcd: return Value(source.real());
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: return Value(qint64(source.int64()));
    case FieldType::Logical: return Value(source.int64() != 0);
    case FieldType::Date: {
        if (const QDate date = isoDate(source.utf8()); date.isValid())
            return Value(QVariant(date));
        const QString text = source.text();
        QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            date = format::parseDate(text).value_or(QDate());
        return date.isValid() ? Value(QVariant(date)) : Value();
    }
    case FieldType::Time: {
        if (const QTime time = isoTime(source.utf8()); time.isValid())
            return Value(QVariant(time));
        const QString text = source.text();
        QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            time = format::parseTime(text).value_or(QTime());
        return time.isValid() ? Value(QVariant(time)) : Value();
    }
    case FieldType::Timestamp: {
        const QString text = source.text();
        QDateTime dateTime = QDateTime::fromString(text, Qt::ISODate);
        if (!dateTime.isValid())
            dateTime = format::parseDateTime(text).value_or(QDateTime());
        return dateTime.isValid() ? Value(QVariant(dateTime)) : Value();
    }
    case FieldType::Graphic:
    case FieldType::Binary: return Value(QVariant(source.blob()));
    }
    return Value(source.value());
}

// A column's value as SQLite holds it: a function's argument, a statement's column.
struct ValueSource {
    sqlite3_value* value_;
    bool isNull() const { return sqlite3_value_type(value_) == SQLITE_NULL; }
    QString text() const
    {
        const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value_));
        return QString::fromUtf8(data, sqlite3_value_bytes(value_));
    }
    std::string_view utf8() const
    {
        const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value_));
        return data ? std::string_view(data, std::size_t(sqlite3_value_bytes(value_))) : std::string_view();
    }
    double real() const { return sqlite3_value_double(value_); }
    qint64 int64() const { return sqlite3_value_int64(value_); }
    QByteArray blob() const
    {
        const auto* data = static_cast<const char*>(sqlite3_value_blob(value_));
        return QByteArray(data, sqlite3_value_bytes(value_));
    }
    QVariant value() const
    {
        switch (sqlite3_value_type(value_)) {
        case SQLITE_INTEGER: return int64();
        case SQLITE_FLOAT: return real();
        case SQLITE_BLOB: return blob();
        default: return text();
        }
    }
};

// A stored value into a buffer slot that held the same field of another row, as fromStored reads
// it. A number or a date goes over the slot's, a text into the slot's own text when nothing else
// shares it: a record check is handed a row at a time, a walk reads its rows into the records the
// window let go of, and their numbers and texts then cost no allocation per row.
template <class Source> void storeInto(detail::Value& slot, const Source& source, FieldType type)
{
    if (type == FieldType::Number || type == FieldType::Money || type == FieldType::Bcd) {
        // A null reads as 0 (and stays a null for the type test): only a 0 is tested.
        if (const double number = source.real(); number != 0 || !source.isNull()) {
            slot.setNumber(number);
            return;
        }
    }
    if (type == FieldType::Logical && !source.isNull()) {
        slot.setBoolean(source.int64() != 0);
        return;
    }
    // A text or a date is read from its bytes, which are none for a null (a blank field either way).
    if (type == FieldType::Date) {
        if (const QDate date = isoDate(source.utf8()); date.isValid()) {
            slot.setDate(date);
            return;
        }
    }
    if ((type == FieldType::Alpha || type == FieldType::Memo) && slot.text() && slot.text()->isDetached()) {
        const std::string_view bytes = source.utf8();
        if (bytes.empty()) {
            slot.clear();
            return;
        }
        QString& text = *slot.text();
        detail::overwriteUtf8(text, bytes.data(), int(bytes.size()));
        if (text.isEmpty())
            slot.clear(); // an empty text is a blank field
        return;
    }
    slot = fromStored(source, type);
}

void storeArgument(detail::Value& slot, sqlite3_value* value, FieldType type)
{
    storeInto(slot, ValueSource{value}, type);
}

// An order key as Statement::value gives it, written over the key a record held before: a text
// into the old key's text when nothing else shares it (a kept position holds its keys).
void storeKey(QVariant& key, const detail::Statement& statement, int column)
{
    if (key.typeId() == QMetaType::QString && key.isDetached()) {
        const ValueSource source{sqlite3_column_value(statement.handle(), column)};
        if (sqlite3_value_type(source.value_) == SQLITE_TEXT) {
            const std::string_view bytes = source.utf8();
            QString& text = *const_cast<QString*>(static_cast<const QString*>(key.constData()));
            if (!bytes.empty() && text.isDetached()) {
                detail::overwriteUtf8(text, bytes.data(), int(bytes.size()));
                return;
            }
        }
    }
    key = statement.value(column);
}

// Runs a state and an active record for a handler, and puts both back afterwards.
class TemporaryState {
public:
    TemporaryState(DataSetState& state, const detail::Record*& record, DataSetState temporary,
                   const detail::Record* active)
        : state_(state), record_(record), oldState_(state), oldRecord_(record)
    {
        state_ = temporary;
        record_ = active;
    }
    ~TemporaryState()
    {
        state_ = oldState_;
        record_ = oldRecord_;
    }
    TemporaryState(const TemporaryState&) = delete;
    TemporaryState& operator=(const TemporaryState&) = delete;

private:
    DataSetState& state_;
    const detail::Record*& record_;
    DataSetState oldState_;
    const detail::Record* oldRecord_;
};

// SQLite finds the first row of this statement only by reading every row its condition lets
// through and sorting them (no index gives the order): its plan holds a temporary sort.
bool firstRowSortsAll(detail::Connection& connection, const QString& selectSql)
{
    detail::Statement plan = connection.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + selectSql);
    while (plan.step())
        if (plan.text(3).contains(QLatin1String("TEMP B-TREE FOR ORDER BY")))
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Reading rows

Table::Record Table::readRecord(detail::Statement& statement, const NarrowRead* narrow) const
{
    Record record;
    readRecordInto(statement, record, narrow);
    return record;
}

void Table::readRecordInto(detail::Statement& statement, Record& record, const NarrowRead* narrow) const
{
    record.rowid = statement.int64(0);
    int column = 1;
    const qsizetype keys = qsizetype(sql_.keys.size());
    if (record.keys.size() == keys && record.keys.isDetached()) {
        for (QVariant& key : record.keys)
            storeKey(key, statement, column++);
    } else {
        record.keys.clear();
        record.keys.reserve(keys);
        for (qsizetype i = 0; i < keys; ++i)
            record.keys.append(statement.value(column++));
    }
    // The record's slots hold the same fields of its last row when it was read the same way (the
    // same width and the same fields read); else it starts blank. The fields a narrow row does not
    // read are blank; derived fields are computed afresh on every row read.
    const std::size_t width = narrow ? narrow->width : fields_.size();
    static const std::shared_ptr<const std::vector<char>> whole;
    const std::shared_ptr<const std::vector<char>>& mask = narrow ? narrow->mask : whole;
    if (record.values.size() != width || record.readOnly != mask) {
        record.values.clear();
        record.values.resize(width);
        record.readOnly = mask;
    } else if (mask) {
        for (const std::size_t i : narrow->unread)
            if (!record.values[i].isNull())
                record.values[i].clear();
    }
    // Each column read as its value once, not through the statement's reads of a column (which
    // find the column again for every read of its type, text or length).
    sqlite3_stmt* const handle = statement.handle();
    for (const SelectedColumn& selected : narrow ? narrow->selected : selected_)
        storeInto(record.values[selected.field], ValueSource{sqlite3_column_value(handle, column++)}, selected.type);
}

void Table::completeRecord(Record& record)
{
    // The row as stored now, as any other row read; gone meanwhile: its unread fields are blank.
    std::optional<Record> whole = readRow(record.rowid, false);
    if (whole)
        record.values = std::move(whole->values);
    record.readOnly.reset();
    // A row read narrow for counting had no derived fields computed: they follow the whole row.
    computeDerived(record);
}

bool Table::holdsDerived(const Record& record) const
{
    if (!record.readOnly)
        return true;
    for (const auto& field : fields_)
        if (field->kind() != FieldKind::Data)
            return (*record.readOnly)[std::size_t(field->index())] != 0;
    return false;
}

void Table::computeDerived(Record& record)
{
    if (!hasDerived_)
        return;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        Field& field = *fields_[i];
        if (field.kind() == FieldKind::Data)
            continue;
        record.values[i].clear();
        if (field.kind() != FieldKind::Lookup)
            continue;
        const FieldDef& def = field.definition();
        Table* source = def.lookupDataSet;
        if (!source || !source->isActive())
            continue;
        if (lookupMemos_.size() < fields_.size())
            lookupMemos_.resize(fields_.size());
        LookupMemo& memo = lookupMemos_[i];
        // The key fields are found once while the view reads the same rows.
        if (!memo.keysFound) {
            memo.keyFields.clear();
            for (const QString& name : def.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                memo.keyFields.push_back(std::size_t(fieldByName(name.trimmed()).index()));
            memo.keysFound = true;
        }
        QVariantList keys;
        keys.reserve(qsizetype(memo.keyFields.size()));
        for (const std::size_t key : memo.keyFields)
            keys << record.values[key].toVariant();
        // Rows in a run with the same keys (most often none: a movement without an invoice) take
        // the value looked up for the first of them, while nothing was written and the view has
        // not read its rows again.
        const quint64 written = source->version();
        if (memo.valid && memo.version == written && memo.keys == keys) {
            record.values[i] = memo.value;
            continue;
        }
        try {
            record.values[i] =
                detail::Value(field.normalized(source->lookup(def.lookupKeyFields, keys, def.lookupResultField)));
            memo.keys = std::move(keys);
            memo.version = written;
            memo.value = record.values[i];
            memo.valid = true;
        } catch (const Error&) {
            record.values[i].clear();
            memo.valid = false;
        }
    }
    if (onCalcFields) {
        TemporaryState guard(state_, calcRecord_, DataSetState::CalcFields, &record);
        onCalcFields(*this);
    }
}

bool Table::acceptStoredRow(qint64 rowid, int argc, sqlite3_value** argv)
{
    if (!onFilterRecord_)
        return true;
    // One buffer for the rows of a statement; a check that makes this view check rows again
    // (a search of its own) gets a buffer of its own there.
    Record local;
    Record& record = checkDepth_ == 0 ? checkRecord_ : local;
    ++checkDepth_;
    struct Depth {
        int& depth;
        ~Depth() { --depth; }
    } depth{checkDepth_};
    // A buffer whose unread fields were read in (completed) holds the last row's values there.
    if (record.values.size() != fields_.size() || record.readOnly != checkMask_)
        record.values.assign(fields_.size(), detail::Value());
    record.rowid = rowid;
    if (record.readOnly != checkMask_)
        record.readOnly = checkMask_;
    const int given = std::min(argc, int(checkColumns_.size()));
    for (int i = 0; i < given; ++i) {
        const SelectedColumn& column = checkColumns_[std::size_t(i)];
        storeArgument(record.values[column.field], argv[i], column.type);
    }
    // Handed the named data fields only, the derived fields are computed when the check reads a
    // field it did not name (completeRecord reads and calculates the whole row).
    if (!record.readOnly)
        computeDerived(record);
    TemporaryState guard(state_, calcRecord_, DataSetState::Filter, &record);
    return onFilterRecord_(*this);
}

int Table::keepDerived(std::vector<Record>& raw, std::vector<Record>& out)
{
    for (Record& record : raw) {
        computeDerived(record);
        out.push_back(std::move(record));
    }
    return int(raw.size());
}

int Table::readFollowing(const QVariantList& anchorKeys, std::optional<qint64> rowid, bool backward, bool inclusive,
                         int limit, const std::function<Record&()>& next, const detail::SqlPart* extra,
                         const NarrowRead* narrow)
{
    if (limit <= 0)
        return 0;
    const std::vector<detail::SqlPart> parts = sql_.following(anchorKeys, rowid, backward, inclusive);
    // The rows of every level in one read transaction; handlers run only after it (the record
    // check is part of the SQL).
    int n = 0;
    detail::Connection::ReadScope scope(*connection_);
    for (const detail::SqlPart& part : parts) {
        const int need = limit - n;
        if (need <= 0)
            break;
        QString condition = part.sql;
        QVariantList binds = part.binds;
        if (extra) {
            condition += QLatin1String(") AND (") + extra->sql;
            binds += extra->binds;
        }
        binds += sql_.base.binds;
        detail::Statement statement =
            connection_->prepare(sql_.selectSql(condition, backward, narrow ? narrow->selectList : QString()));
        statement.bindAll(binds);
        statement.bindInt(int(binds.size()) + 1, need);
        while (statement.step()) {
            readRecordInto(statement, next(), narrow);
            ++n;
        }
    }
    return n;
}

int Table::fetch(const QVariantList& anchorKeys, std::optional<qint64> rowid, bool backward, bool inclusive, int limit,
                 std::vector<Record>& out, const detail::SqlPart* extra, const NarrowRead* narrow)
{
    if (limit <= 0)
        return 0;
    // Without derived fields the rows go straight to `out`; else they are computed after the
    // read transaction.
    std::vector<Record> raw;
    std::vector<Record>& read = hasDerived_ ? raw : out;
    read.reserve(read.size() + std::size_t(std::min(limit, kMaxFetch)));
    const int n = readFollowing(
        anchorKeys, rowid, backward, inclusive, limit, [&read]() -> Record& { return read.emplace_back(); }, extra,
        narrow);
    return hasDerived_ ? keepDerived(raw, out) : n;
}

int Table::fetchIntoWindow(bool backward, int limit, const NarrowRead* narrow)
{
    // The anchor's keys are read before the first row is added (which may move the window's rows).
    const Record& anchor = backward ? window_.front() : window_.back();
    int added = 0;
    try {
        const int n = readFollowing(
            anchor.keys, anchor.rowid, backward, false, limit,
            [this, backward, &added]() -> Record& {
                ++added;
                return backward ? window_.grow_front() : window_.grow_back();
            },
            nullptr, narrow);
        // Derived fields after the read transaction, in the order the rows were read.
        if (hasDerived_)
            for (int i = 0; i < n; ++i)
                computeDerived(backward ? window_[std::size_t(n - 1 - i)] : window_[window_.size() - std::size_t(n - i)]);
        return n;
    } catch (...) {
        // The rows added give their slots back; the window stands as it was.
        for (; added > 0; --added) {
            if (backward)
                window_.drop_front();
            else
                window_.drop_back();
        }
        throw;
    }
}

int Table::fetchFromEnd(bool backward, int limit, std::vector<Record>& out)
{
    return fetch({}, std::nullopt, backward, true, limit, out);
}

int Table::fetchSkipping(const QVariantList& anchorKeys, std::optional<qint64> rowid, bool backward, bool inclusive,
                         int skip, int limit, std::vector<Record>& out)
{
    if (skip <= 0)
        return fetch(anchorKeys, rowid, backward, inclusive, limit, out);
    if (limit <= 0)
        return 0;
    const std::vector<detail::SqlPart> parts = sql_.following(anchorKeys, rowid, backward, inclusive);
    std::vector<Record> raw;
    {
        detail::Connection::ReadScope scope(*connection_);
        for (const detail::SqlPart& part : parts) {
            const int need = limit - int(raw.size());
            if (need <= 0)
                break;
            const QVariantList binds = sql_.binds(part);
            const int before = int(raw.size());
            {
                detail::Statement statement = connection_->prepare(skip > 0 ? sql_.selectSkippingSql(part.sql, backward)
                                                                            : sql_.selectSql(part.sql, backward));
                statement.bindAll(binds);
                statement.bindInt(int(binds.size()) + 1, need);
                if (skip > 0)
                    statement.bindInt(int(binds.size()) + 2, skip);
                while (statement.step())
                    raw.push_back(readRecord(statement));
            }
            if (skip == 0)
                continue;
            if (int(raw.size()) > before) {
                skip = 0;
                continue;
            }
            // This level holds no more rows than are skipped: how many it holds.
            detail::Statement statement = connection_->prepare(sql_.countUpToSql(part.sql));
            statement.bindAll(binds);
            statement.bindInt(int(binds.size()) + 1, skip);
            if (statement.step())
                skip -= int(statement.int64(0));
        }
    }
    return keepDerived(raw, out);
}

std::optional<Table::Record> Table::readRow(qint64 rowid, bool visibleOnly)
{
    std::optional<Record> result;
    {
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(sql_.selectList, sql_.from);
        if (visibleOnly)
            sql += QStringLiteral(" AND (%1)").arg(sql_.base.sql);
        detail::Statement statement = connection_->prepare(sql);
        statement.bindInt(1, rowid);
        if (visibleOnly)
            statement.bindAll(sql_.base.binds, 2);
        if (statement.step())
            result = readRecord(statement);
    }
    if (result)
        computeDerived(*result);
    return result;
}

std::optional<Table::Record> Table::recordAtOffset(int index)
{
    if (index < 0 || (isCountKnown() && index >= count_))
        return std::nullopt;
    // Through the grid's block of that row: a grid that moves to a row it shows reads nothing, and
    // a jump reads the block the grid then shows in the same statement.
    syncGridCache();
    const int block = index / kGridBlock;
    if (gridBlocks_.find(block) == gridBlocks_.end())
        loadBlock(block);
    const std::vector<Record>& rows = gridBlocks_[block];
    const std::size_t row = std::size_t(index % kGridBlock);
    if (row >= rows.size())
        return std::nullopt;
    return rows[row];
}

// ---------------------------------------------------------------------------------------------
// The window of rows around the cursor

void Table::standOn(Record record)
{
    if (!window_.empty())
        keepSpareBuffers(window_.front());
    window_.clear();
    window_.push_back(std::move(record));
    current_ = 0;
    windowStart_ = windowEnd_ = false;
    windowVersion_ = version();
    fetchSize_ = 4;
    recNo_ = 0;
}

void Table::keepSpareBuffers(Record& record)
{
    // The largest buffers are kept, emptied: a new record of this view fits them without
    // allocating. Keys another record still shares (an anchor) stay where they are.
    if (record.values.capacity() > spareValues_.capacity()) {
        record.values.clear();
        std::swap(record.values, spareValues_);
    }
    if (record.keys.capacity() > spareKeys_.capacity() && record.keys.isDetached()) {
        record.keys.clear();
        record.keys.swap(spareKeys_);
    }
}

void Table::standEmpty()
{
    window_.clear();
    current_ = -1;
    windowStart_ = windowEnd_ = true;
    windowVersion_ = version();
    eof_ = bof_ = true;
    recNo_ = 0;
}

void Table::loadFirst()
{
    // One row to stand on; the window grows in blocks as the cursor moves on.
    std::vector<Record> rows;
    const int wanted = 1;
    int n = 0;
    // In rowid order under a condition that no index orders, SQLite reads every row the condition
    // lets through to find the first: the count is taken in that same pass (the grid asks it next)
    // and the first row read by its rowid.
    const bool rowidOrder = sql_.keys.empty() || (sql_.keys.size() == 1 && sql_.lastKeyIsRowid);
    if (rowidOrder && sql_.base.sql != QLatin1String("1") && !(count_ >= 0 && countVersion_ == version())
        && firstRowSortsAll(*connection_, sql_.selectSql(QStringLiteral("1"), false))) {
        std::optional<qint64> first;
        int count = 0;
        {
            detail::Connection::ReadScope scope(*connection_);
            const detail::SqlPart condition = countingBase();
            detail::Statement statement = connection_->prepare(
                QStringLiteral("SELECT COUNT(*), MIN(rowid) FROM %1 WHERE %2").arg(sql_.from, condition.sql));
            statement.bindAll(condition.binds);
            if (statement.step()) {
                count = int(statement.int64(0));
                if (!statement.isNull(1))
                    first = statement.int64(1);
            }
        }
        if (first) {
            const detail::SqlPart byRowid{QStringLiteral("rowid = ?"), {*first}};
            n = fetch({}, std::nullopt, false, true, wanted, rows, &byRowid);
        }
        if (n == (count > 0 ? 1 : 0)) { // else the table changed in between: counted again when asked
            count_ = count;
            countVersion_ = version();
        }
    } else {
        n = fetchFromEnd(false, wanted, rows);
    }
    window_.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    current_ = n > 0 ? 0 : -1;
    windowStart_ = true;
    windowEnd_ = n < wanted;
    windowVersion_ = version();
    fetchSize_ = 4;
    bof_ = true;
    eof_ = n == 0;
    recNo_ = n > 0 ? 1 : 0;
    recNoVersion_ = windowVersion_;
}

void Table::loadLast()
{
    std::vector<Record> rows;
    const int wanted = 1;
    const int n = fetchFromEnd(true, wanted, rows);
    window_.clear();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        window_.push_back(std::move(*it));
    current_ = n - 1;
    windowEnd_ = true;
    windowStart_ = n < wanted;
    windowVersion_ = version();
    fetchSize_ = 4;
    eof_ = true;
    bof_ = n == 0;
    recNo_ = windowStart_ ? n : 0;
    recNoVersion_ = windowVersion_;
}

void Table::ensureFresh()
{
    if (windowVersion_ == version())
        return;
    if (const Record* record = current()) {
        Record keep = *record;
        window_.clear();
        window_.push_back(std::move(keep));
        current_ = 0;
    } else {
        window_.clear();
        current_ = -1;
    }
    windowStart_ = windowEnd_ = false;
    windowVersion_ = version();
    fetchSize_ = 4;
}

void Table::trimWindow()
{
    while (window_.size() > kMaxWindow) {
        // The row let go of keeps its buffers for the next row read.
        if (current_ > int(window_.size() / 2)) {
            window_.drop_front();
            --current_;
            windowStart_ = false;
        } else {
            window_.drop_back();
            windowEnd_ = false;
        }
    }
}

bool Table::stepForward()
{
    ensureFresh();
    if (current_ + 1 < int(window_.size())) {
        ++current_;
        return true;
    }
    if (windowEnd_)
        return false;
    const int wanted = fetchSize_;
    const bool wasEmpty = window_.empty();
    int n = 0;
    if (wasEmpty) {
        std::vector<Record> rows;
        n = fetchFromEnd(false, wanted, rows);
        for (Record& record : rows)
            window_.push_back(std::move(record));
    } else {
        // A walk forward reads the chosen fields only (setReadFields), into the slots of the rows
        // the window let go of.
        n = fetchIntoWindow(false, wanted, narrow_.mask ? &narrow_ : nullptr);
    }
    fetchSize_ = std::min(kMaxFetch, fetchSize_ * 2);
    if (n < wanted)
        windowEnd_ = true;
    if (wasEmpty)
        windowStart_ = true;
    trimWindow();
    if (current_ + 1 < int(window_.size())) {
        ++current_;
        return true;
    }
    return false;
}

bool Table::stepBackward()
{
    ensureFresh();
    if (current_ > 0) {
        --current_;
        return true;
    }
    if (windowStart_ || window_.empty())
        return false;
    const int wanted = fetchSize_;
    const int n = fetchIntoWindow(true, wanted, nullptr);
    current_ += n;
    fetchSize_ = std::min(kMaxFetch, fetchSize_ * 2);
    if (n < wanted)
        windowStart_ = true;
    trimWindow();
    if (current_ > 0) {
        --current_;
        return true;
    }
    return false;
}

void Table::positionNear(const Record& anchor, bool inclusive, int wanted)
{
    // The rows after the anchor come as moving forward brings them: only the chosen fields while
    // a walk chose some (setReadFields).
    std::vector<Record> rows;
    if (const int n = fetch(anchor.keys, anchor.rowid, false, inclusive, wanted, rows, nullptr,
                            narrow_.mask ? &narrow_ : nullptr);
        n > 0) {
        standOn(std::move(rows.front()));
        for (int i = 1; i < n; ++i)
            window_.push_back(std::move(rows[std::size_t(i)]));
        windowEnd_ = n < wanted;
        eof_ = bof_ = false;
        return;
    }
    if (fetchFromEnd(true, 1, rows) > 0) {
        standOn(std::move(rows.front()));
        windowEnd_ = true;
        eof_ = bof_ = false;
        return;
    }
    standEmpty();
}

void Table::repositionOn(qint64 rowid)
{
    if (auto row = readRow(rowid, true)) {
        standOn(std::move(*row));
        eof_ = bof_ = false;
    } else if (auto stored = readRow(rowid, false)) {
        positionNear(*stored, false);
    } else if (const Record* record = current()) {
        const Record anchor = *record;
        positionNear(anchor, false);
    } else {
        loadFirst();
    }
}

void Table::afterScrollEvents()
{
    notify(DataEvent::Scrolled);
    if (afterScroll)
        afterScroll(*this);
}

// ---------------------------------------------------------------------------------------------
// Navigation

void Table::first()
{
    checkActive();
    ensureLinked();
    checkBrowseMode();
    if (beforeScroll)
        beforeScroll(*this);
    loadFirst();
    notify(DataEvent::DataSetChanged);
    if (afterScroll)
        afterScroll(*this);
}

void Table::last()
{
    checkActive();
    ensureLinked();
    checkBrowseMode();
    if (beforeScroll)
        beforeScroll(*this);
    loadLast();
    notify(DataEvent::DataSetChanged);
    if (afterScroll)
        afterScroll(*this);
}

void Table::next()
{
    moveBy(1);
}

void Table::prior()
{
    moveBy(-1);
}

int Table::moveBy(int distance)
{
    checkActive();
    ensureLinked();
    checkBrowseMode();
    if (beforeScroll)
        beforeScroll(*this);
    if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_))
        return 0;
    const bool recNoKnown = recNo_ > 0 && recNoVersion_ == version();
    int moved = 0;
    if (distance > 0) {
        while (moved < distance) {
            if (!stepForward()) {
                eof_ = true;
                break;
            }
            ++moved;
            bof_ = false;
        }
    } else {
        while (moved > distance) {
            if (!stepBackward()) {
                bof_ = true;
                break;
            }
            --moved;
            eof_ = false;
        }
    }
    if (recNoKnown && recNoVersion_ == version()) {
        recNo_ += moved;
    } else {
        recNo_ = 0;
    }
    afterScrollEvents();
    return moved;
}

bool Table::isEmpty()
{
    checkActive();
    ensureLinked();
    if (isEditing())
        return false;
    return current() == nullptr;
}

int Table::recordCount()
{
    checkActive();
    ensureLinked();
    if (count_ >= 0 && countVersion_ == version())
        return count_;
    int count = 0;
    syncGridCache();
    // The same rows, with the filter's terms that an index serves alone read from their indexes.
    detail::ViewSql counting = sql_;
    counting.base = countingBase();
    if (sql_.base.sql != QLatin1String("1") && !anchors_.empty()) {
        // Counted on from the farthest row whose place is known (a grid block's, or where an
        // earlier count in steps stopped): the rows before it are not read again.
        const auto& [position, anchor] = *anchors_.rbegin();
        count = position + 1;
        detail::Connection::ReadScope scope(*connection_);
        for (const detail::SqlPart& part : counting.following(anchor.keys, anchor.rowid, false, false)) {
            detail::Statement statement = connection_->prepare(counting.countSql(part.sql));
            statement.bindAll(counting.binds(part));
            if (statement.step())
                count += int(statement.int64(0));
        }
    } else {
        detail::Statement statement = connection_->prepare(counting.countSql(QStringLiteral("1")));
        statement.bindAll(counting.base.binds);
        if (statement.step())
            count = int(statement.int64(0));
    }
    count_ = count;
    countVersion_ = version();
    return count_;
}

int Table::countUpTo(int limit)
{
    checkActive();
    ensureLinked();
    if (count_ >= 0 && countVersion_ == version())
        return std::min(count_, limit);
    if (limit <= 0)
        return 0;
    // Counted on from the farthest row below the limit whose place is known: one a grid block has
    // read (a grid that grows as it is scrolled counts only its new rows) or the cursor's when
    // numbered (a grid refreshed after a post there); else from the start.
    syncGridCache();
    int count = 0;
    const Anchor* from = nullptr;
    Anchor cursor;
    auto anchor = anchors_.lower_bound(limit);
    if (anchor != anchors_.begin()) {
        --anchor;
        count = anchor->first + 1;
        from = &anchor->second;
    }
    const Record* record = state_ == DataSetState::Browse ? current() : nullptr;
    if (record && recNo_ > count && recNo_ <= limit && recNoVersion_ == version()) {
        cursor = Anchor{record->keys, record->rowid};
        count = recNo_;
        from = &cursor;
    }
    if (count < limit) {
        // The row at the limit's place, found by OFFSET from the known row (the rows between are
        // stepped over, never read whole): when there is one, its place and keys are kept, so that
        // a count in steps goes on from it and a jump or a row number near it starts there. Only
        // a view with fewer rows is counted.
        std::vector<Record> rows;
        if (from)
            fetchSkipping(from->keys, from->rowid, false, false, limit - count - 1, 1, rows);
        else
            fetchSkipping({}, std::nullopt, false, true, limit - 1, 1, rows);
        if (!rows.empty()) {
            keepAnchor(limit - 1, rows.front());
            return limit;
        }
    }
    if (from) {
        detail::Connection::ReadScope scope(*connection_);
        for (const detail::SqlPart& part : sql_.following(from->keys, from->rowid, false, false)) {
            if (count >= limit)
                break;
            detail::Statement statement = connection_->prepare(sql_.countUpToSql(part.sql));
            const QVariantList binds = sql_.binds(part);
            statement.bindAll(binds);
            statement.bindInt(int(binds.size()) + 1, limit - count);
            if (statement.step())
                count += int(statement.int64(0));
        }
    } else {
        detail::Statement statement = connection_->prepare(sql_.countUpToSql(QStringLiteral("1")));
        statement.bindAll(sql_.base.binds);
        statement.bindInt(int(sql_.base.binds.size()) + 1, limit);
        if (statement.step())
            count = int(statement.int64(0));
    }
    if (count < limit) {
        count_ = count;
        countVersion_ = version();
    }
    return count;
}

bool Table::isCountKnown()
{
    checkActive();
    ensureLinked();
    return count_ >= 0 && countVersion_ == version();
}

int Table::countBefore(const Record& record)
{
    int count = 0;
    syncGridCache();
    detail::Connection::ReadScope scope(*connection_);
    if (!anchors_.empty()) {
        // The farthest known row at or before the record (the kept places halved, each row tried
        // by its rowid against the record's keyset); only the rows between it and the record are
        // counted.
        const std::vector<detail::SqlPart> upTo = sql_.following(record.keys, record.rowid, true, true);
        const auto atOrBefore = [&](const Anchor& anchor) {
            for (const detail::SqlPart& part : upTo) {
                detail::Statement statement = connection_->prepare(
                    QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ? AND (%2)").arg(sql_.from, part.sql));
                statement.bindInt(1, anchor.rowid);
                statement.bindAll(part.binds, 2);
                if (statement.step())
                    return true;
            }
            return false;
        };
        std::vector<std::map<int, Anchor>::const_iterator> known;
        known.reserve(anchors_.size());
        for (auto it = anchors_.cbegin(); it != anchors_.cend(); ++it)
            known.push_back(it);
        std::size_t low = 0, high = known.size(); // known[0, low) at or before; known[high, end) after
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (atOrBefore(known[middle]->second))
                low = middle + 1;
            else
                high = middle;
        }
        if (low > 0) {
            const auto& [position, anchor] = *known[low - 1];
            if (anchor.rowid == record.rowid)
                return position;
            count = position + 1;
            const std::vector<detail::SqlPart> before = sql_.following(record.keys, record.rowid, true, false);
            for (const detail::SqlPart& after : sql_.following(anchor.keys, anchor.rowid, false, false)) {
                for (const detail::SqlPart& part : before) {
                    detail::Statement statement =
                        connection_->prepare(sql_.countSql(after.sql + QLatin1String(") AND (") + part.sql));
                    statement.bindAll(after.binds + part.binds + sql_.base.binds);
                    if (statement.step())
                        count += int(statement.int64(0));
                }
            }
            return count;
        }
    }
    for (const detail::SqlPart& part : sql_.following(record.keys, record.rowid, true, false)) {
        detail::Statement statement = connection_->prepare(sql_.countSql(part.sql));
        statement.bindAll(sql_.binds(part));
        if (statement.step())
            count += int(statement.int64(0));
    }
    return count;
}

int Table::recNo()
{
    checkActive();
    if (state_ == DataSetState::Insert)
        return -1;
    ensureLinked();
    const Record* record = current();
    if (!record)
        return 0;
    if (recNo_ > 0 && recNoVersion_ == version())
        return recNo_;
    if (windowVersion_ == version() && windowEnd_ && current_ == int(window_.size()) - 1) {
        // The last record: its number is the count (kept for the grid that shows it).
        recNo_ = recordCount();
        recNoVersion_ = version();
        return recNo_;
    }
    recNo_ = countBefore(*record) + 1;
    recNoVersion_ = version();
    return recNo_;
}

void Table::moveTo(int target)
{
    checkActive();
    ensureLinked();
    checkBrowseMode();
    // The row is read through its grid block; the view is counted only when the target lies
    // beyond its last row (or the count is kept anyway).
    if (!current() && recordCount() == 0)
        return;
    target = std::max(target, 1);
    if (isCountKnown()) {
        if (count_ == 0)
            return;
        target = std::min(target, count_);
    }
    // A near target is reached by steps, forward only when it is known to exist (counted, or
    // within the rows the cursor has read), so that a move never stops on the end marker.
    if (current() && recNo_ > 0 && recNoVersion_ == version() && std::abs(target - recNo_) <= 256
        && (isCountKnown() || target <= recNo_ || current_ + (target - recNo_) < int(window_.size()))) {
        moveBy(target - recNo_);
        return;
    }
    if (beforeScroll)
        beforeScroll(*this);
    std::optional<Record> record = recordAtOffset(target - 1);
    if (!record && !isCountKnown() && recordCount() > 0) {
        target = count_;
        record = recordAtOffset(target - 1);
    }
    if (!record) {
        loadLast();
    } else {
        standOn(std::move(*record));
        recNo_ = target;
        recNoVersion_ = version();
        bof_ = false;
        eof_ = false;
    }
    afterScrollEvents();
}

void Table::syncGridCache()
{
    if (gridVersion_ == version())
        return;
    gridBlocks_.clear();
    anchors_.clear();
    gridVersion_ = version();
}

void Table::keepAnchor(int index, const Record& record)
{
    constexpr std::size_t kMaxAnchors = 4096;
    anchors_[index] = Anchor{record.keys, record.rowid};
    while (anchors_.size() > kMaxAnchors) {
        // The one farthest from this position goes.
        if (index - anchors_.begin()->first > std::prev(anchors_.end())->first - index)
            anchors_.erase(anchors_.begin());
        else
            anchors_.erase(std::prev(anchors_.end()));
    }
}

void Table::loadBlock(int block)
{
    std::vector<Record> rows;
    auto previous = gridBlocks_.find(block - 1);
    auto following = gridBlocks_.find(block + 1);
    if (previous != gridBlocks_.end() && int(previous->second.size()) == kGridBlock) {
        const Record& anchor = previous->second.back();
        fetch(anchor.keys, anchor.rowid, false, false, kGridBlock, rows);
    } else if (following != gridBlocks_.end() && !following->second.empty()) {
        const Record& anchor = following->second.front();
        fetch(anchor.keys, anchor.rowid, true, false, kGridBlock, rows);
        std::reverse(rows.begin(), rows.end());
    } else {
        // A far block: read from the nearest known row (a row a block has read, the start, or the
        // end when the count is kept), skipping the rows between by OFFSET.
        const int first = block * kGridBlock;
        int skip = first; // from the start
        const Anchor* from = nullptr;
        bool backward = false;
        auto after = anchors_.upper_bound(first);
        if (after != anchors_.begin()) {
            auto before = std::prev(after);
            if (first - before->first < skip) {
                skip = first - before->first;
                from = &before->second;
            }
        }
        for (; after != anchors_.end(); ++after) {
            // A row after the block: read backward from it, excluding it.
            if (after->first < first + kGridBlock)
                continue;
            if (after->first - (first + kGridBlock) < skip) {
                skip = after->first - (first + kGridBlock);
                from = &after->second;
                backward = true;
            }
            break;
        }
        int count = kGridBlock;
        bool fromEnd = false;
        if (isCountKnown()) {
            if (first >= count_)
                count = 0;
            count = std::min(count, count_ - first);
            if (count > 0 && count_ - (first + count) < skip) {
                skip = count_ - (first + count);
                fromEnd = true;
                backward = true;
                from = nullptr;
            }
        }
        if (count > 0) {
            if (fromEnd)
                fetchSkipping({}, std::nullopt, true, true, skip, count, rows);
            else if (from)
                fetchSkipping(from->keys, from->rowid, backward, !backward, skip, count, rows);
            else
                fetchSkipping({}, std::nullopt, false, true, skip, count, rows);
            if (backward)
                std::reverse(rows.begin(), rows.end());
        }
    }
    if (!rows.empty()) {
        keepAnchor(block * kGridBlock, rows.front());
        keepAnchor(block * kGridBlock + int(rows.size()) - 1, rows.back());
    }
    while (gridBlocks_.size() >= kMaxGridBlocks) {
        auto farthest = gridBlocks_.begin();
        for (auto it = gridBlocks_.begin(); it != gridBlocks_.end(); ++it)
            if (std::abs(it->first - block) > std::abs(farthest->first - block))
                farthest = it;
        gridBlocks_.erase(farthest);
    }
    gridBlocks_[block] = std::move(rows);
}

QVariant Table::valueAt(int target, int fieldIndex)
{
    checkActive();
    ensureLinked();
    if (fieldIndex < 0 || fieldIndex >= fieldCount() || target < 1)
        return {};
    if (state_ == DataSetState::Edit && target == recNo())
        return edit_.values[std::size_t(fieldIndex)].toVariant();
    syncGridCache();
    const int block = (target - 1) / kGridBlock;
    if (gridBlocks_.find(block) == gridBlocks_.end())
        loadBlock(block);
    const std::vector<Record>& rows = gridBlocks_[block];
    const std::size_t row = std::size_t((target - 1) % kGridBlock);
    if (row >= rows.size())
        return {};
    return rows[row].values[std::size_t(fieldIndex)].toVariant();
}

// ---------------------------------------------------------------------------------------------
// Bookmarks

Bookmark Table::bookmark() const
{
    if (state_ == DataSetState::Insert)
        return {};
    settleStale();
    if (const Record* record = current())
        return {record->rowid, true};
    return {};
}

bool Table::bookmarkValid(const Bookmark& bookmark)
{
    checkActive();
    return bookmark.valid && readRow(bookmark.rowid, true).has_value();
}

void Table::gotoBookmark(const Bookmark& bookmark)
{
    checkActive();
    ensureLinked();
    checkBrowseMode();
    if (beforeScroll)
        beforeScroll(*this);
    std::optional<Record> record = bookmark.valid ? readRow(bookmark.rowid, true) : std::nullopt;
    if (!record)
        fail(QStringLiteral("Record not found"));
    moveToRecord(std::move(*record));
}

void Table::moveToRecord(Record record)
{
    standOn(std::move(record));
    bof_ = eof_ = false;
    afterScrollEvents();
}

} // namespace db
