// db::Table: index switching, filters, ranges, key searches, Locate and Lookup.
#include <algorithm>
#include <cmath>

#include "db/connection.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "db/schema_sql.h"
#include "db/table.h"
#include "db/turkish.h"
#include "db/variant_number.h"

namespace db {

using detail::quoteIdentifier;

namespace {

// Dates, times and timestamps as the rows store them.
QString dateKey(const QDate& date)
{
    // Gives year, month and day, as in 2024-03-05, so four-digit years sort as text in date order.
    return date.toString(Qt::ISODate);
}

// Whole seconds only: 09:05:07.250 becomes 09:05:07, so milliseconds in a search value are lost
// before the comparison.
QString timeKey(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

// Carries neither milliseconds nor a zone offset: the clock reading of the value is written as it
// stands, as in 2024-03-05T09:05:07.
QString timestampKey(const QDateTime& dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

} // namespace

// Turns a search value into the form its column is compared in, for findKey, findNearest and
// matchCondition. An invalid QVariant as the result means blank, which matchCondition turns into
// IS NULL; a value that can't be read as the column's type fails instead of silently finding
// nothing.
QVariant Table::storageValue(const QVariant& value, FieldType type) const
{
    if (!value.isValid() || value.isNull())
        return {};
    const bool isString = value.typeId() == QMetaType::QString;
    // Declared to give a QVariant only so that it can stand in the conditional expressions and
    // returns below; it leaves through fail.
    auto invalid = [&]() -> QVariant {
        fail(QStringLiteral("'%1' is not a valid search value").arg(value.toString()));
    };
    // Text searched for in a number field: blank text is no value.
    const auto numberFromText = [&]() -> QVariant {
        if (value.toString().trimmed().isEmpty())
            return {};
        const auto number = format::parseNumber(value.toString());
        return number ? QVariant(*number) : invalid();
    };
    // Text searched for in a date, time or timestamp field, in the stored form.
    const auto storedFromText = [&](auto parse, auto stored) -> QVariant {
        // The parser reports blank text apart from text it can't read: the first is a search for
        // no value, the second an error.
        bool blank = false;
        const auto parsed = parse(value.toString(), &blank);
        if (blank)
            return {};
        return parsed ? QVariant(stored(*parsed)) : invalid();
    };
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo: {
        QString text;
        // Doubles and dates get their text from the format functions, other types from QVariant.
        // Only empty text counts as blank here: nothing is trimmed, so a text of spaces stays a
        // value, unlike in the number and logical cases.
        if (value.typeId() == QMetaType::Double)
            text = format::formatGeneral(value.toDouble());
        else if (value.typeId() == QMetaType::QDate)
            text = format::dateText(value.toDate());
        else
            text = value.toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Bcd:
        if (isString)
            return numberFromText();
        return detail::numberIn(value);
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        if (isString)
            return numberFromText();
        // A double keeps its fraction. Searching for 2.5 in a whole-number column must match
        // nothing, while toLongLong would round it to 3 and find the wrong row.
        if (value.typeId() == QMetaType::Double)
            return value.toDouble();
        return value.toLongLong();
    // Logical columns are compared as 1 and 0. Text is trimmed and folded first, so " 1 " gives 1,
    // blank text gives no value and "yes" fails; for a number, whatever isn't zero is 1, so 0.5
    // gives 1.
    case FieldType::Logical: {
        if (isString) {
            const QString folded = turkish::fold(value.toString().trimmed());
            if (folded.isEmpty())
                return {};
            if (folded == QLatin1String("TRUE") || folded == QLatin1String("1"))
                return 1;
            if (folded == QLatin1String("FALSE") || folded == QLatin1String("0"))
                return 0;
            return invalid();
        }
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? 1 : 0;
        return value.toDouble() != 0.0 ? 1 : 0;
    }
    case FieldType::Date:
        if (value.typeId() == QMetaType::QDate)
            return dateKey(value.toDate());
        // The time of day is dropped, so a timestamp finds the rows of its whole day.
        if (value.typeId() == QMetaType::QDateTime)
            return dateKey(value.toDateTime().date());
        if (isString)
            return storedFromText(&format::parseDate, &dateKey);
        return invalid();
    case FieldType::Time:
        if (value.typeId() == QMetaType::QTime)
            return timeKey(value.toTime());
        if (value.typeId() == QMetaType::QDateTime)
            return timeKey(value.toDateTime().time());
        if (isString)
            return storedFromText(&format::parseTime, &timeKey);
        return invalid();
    case FieldType::Timestamp:
        if (value.typeId() == QMetaType::QDateTime)
            return timestampKey(value.toDateTime());
        // A plain date stands for its midnight: it equals only a row stamped 00:00:00 that day,
        // not the other rows of the day.
        if (value.typeId() == QMetaType::QDate)
            return timestampKey(QDateTime(value.toDate(), QTime(0, 0)));
        if (isString)
            return storedFromText(&format::parseDateTime, &timestampKey);
        return invalid();
    case FieldType::Graphic:
    case FieldType::Binary: return value.toByteArray();
    }
    return value;
}

// ---------------------------------------------------------------------------------------------
// Index, filter, range

void Table::applyConditions()
{
    // The common end of each change of filter, range or master link. Callers set their members
    // first, because the base condition is built from them here, and it must be in place before
    // first() reads.
    sql_.base = buildBase();
    invalidateCaches();
    // The window is read anew under the new conditions: a re-read still owed to the old ones (a
    // write beside the view, refreshLater) would read rows only to drop them. A detail view whose
    // master moves after each of its writes paid one for every move.
    if (stale_) {
        // A move begins with ensureLinked, which would carry out the owed re-read. Clearing the
        // mark before first() avoids that, and the check for external changes that goes with a
        // re-read is made here in its place.
        stale_ = false;
        connection_->checkExternalChanges();
    }
    first();
}

void Table::setIndexName(const QString& index)
{
    // A name that differs only in case is the same index, so neither the range nor the rows are
    // touched.
    if (indexName_.compare(index, Qt::CaseInsensitive) == 0 && indexName_.size() == index.size())
        return;
    if (!isActive()) {
        indexName_ = index;
        range_.reset();
        return;
    }
    // The edit state is checked before anything changes, so a refusal leaves the old index fully
    // in force.
    checkBrowseMode();
    const QString old = indexName_;
    indexName_ = index;
    // Either step can throw: computeLink fails, for instance, when three master fields meet an
    // index of two. It clears linkActive_ and linkValues_ before it can fail, so restoring the
    // name alone isn't enough; the index and the link are both worked out again for the old name.
    try {
        resolveIndex();
        computeLink(linkActive_, linkValues_);
    } catch (...) {
        indexName_ = old;
        resolveIndex();
        computeLink(linkActive_, linkValues_);
        throw;
    }
    // The range's values belong to the key fields of the old index, so they mean nothing under the
    // new one. The rowid is copied out before the SQL is rebuilt, so the view can return to the
    // same row in the new order.
    range_.reset();
    const Record* record = current();
    const std::optional<qint64> rowid = record ? std::optional<qint64>(record->rowid) : std::nullopt;
    rebuildSql();
    if (rowid)
        repositionOn(*rowid);
    else
        loadFirst();
    notify(DataEvent::DataSetChanged);
}

void Table::setFilter(const QString& text)
{
    // Parsed into a local first: text that doesn't parse throws with the table's name in front and
    // leaves the present filter alone.
    Filter parsed;
    try {
        parsed = Filter::parse(text);
    } catch (const FilterError& e) {
        throw FilterError(QStringLiteral("%1: %2").arg(name(), QString::fromUtf8(e.what())).toStdString());
    }
    setFilter(parsed);
}

// With filtering on, the filter is compiled to SQL before any member changes, so a filter naming
// an unknown field throws and the old one stays in force. Otherwise it is only stored, and on an
// open table setFiltered(true) compiles it later. An empty filter gives an empty condition, which
// lets all rows through this part.
void Table::setFilter(const Filter& filter)
{
    if (isActive() && filtered_) {
        SqlCondition condition;
        if (!filter.isEmpty()) {
            try {
                condition = filter.toSql(filterResolver(), filterCaseInsensitive_);
            } catch (const FilterError& e) {
                throw FilterError(QStringLiteral("%1: %2").arg(name(), QString::fromUtf8(e.what())).toStdString());
            }
        }
        checkBrowseMode();
        filter_ = filter;
        filterText_ = filter.text();
        filterSql_ = condition;
        applyConditions();
        return;
    }
    filter_ = filter;
    filterText_ = filter.text();
}

void Table::setFiltered(bool filtered)
{
    if (filtered_ == filtered)
        return;
    if (!isActive()) {
        filtered_ = filtered;
        return;
    }
    // Stays empty when filtering is turned off or the filter is empty. The filter itself is kept,
    // so turning filtering on again brings it back.
    SqlCondition condition;
    if (filtered && !filter_.isEmpty()) {
        try {
            condition = filter_.toSql(filterResolver(), filterCaseInsensitive_);
        } catch (const FilterError& e) {
            throw FilterError(QStringLiteral("%1: %2").arg(name(), QString::fromUtf8(e.what())).toStdString());
        }
    }
    checkBrowseMode();
    filtered_ = filtered;
    filterSql_ = condition;
    applyConditions();
}

void Table::setFilterCaseInsensitive(bool caseInsensitive)
{
    if (filterCaseInsensitive_ == caseInsensitive)
        return;
    // With no filter in force the setting changes no row, so it is only remembered for the next
    // compilation, and the view keeps its position.
    if (!isActive() || !filtered_ || filter_.isEmpty()) {
        filterCaseInsensitive_ = caseInsensitive;
        return;
    }
    SqlCondition condition;
    try {
        // Compiled with the new setting before that is stored, so a failure leaves the setting and
        // the SQL agreeing with each other.
        condition = filter_.toSql(filterResolver(), caseInsensitive);
    } catch (const FilterError& e) {
        throw FilterError(QStringLiteral("%1: %2").arg(name(), QString::fromUtf8(e.what())).toStdString());
    }
    checkBrowseMode();
    filterCaseInsensitive_ = caseInsensitive;
    filterSql_ = condition;
    applyConditions();
}

void Table::setOnFilterRecord(std::function<bool(Table&)> acceptRecord, const QStringList& readFields)
{
    // The empty condition replaces one given earlier through setRecordCheck: the two calls set the
    // same check and don't add up.
    setRecordCheck(Filter(), std::move(acceptRecord), readFields);
}

void Table::setRecordCheck(const Filter& condition, std::function<bool(Table&)> acceptRecord,
                           const QStringList& readFields)
{
    SqlCondition conditionSql;
    // Compiled on an open table even while filtering is off, because setFiltered compiles only
    // filter_ and would not make up for it. Case sensitivity is fixed at false here, so
    // setFilterCaseInsensitive doesn't affect this condition.
    if (isActive() && !condition.isEmpty()) {
        try {
            conditionSql = condition.toSql(filterResolver(), false);
        } catch (const FilterError& e) {
            throw FilterError(QStringLiteral("%1: %2").arg(name(), QString::fromUtf8(e.what())).toStdString());
        }
    }
    if (isActive() && filtered_)
        checkBrowseMode();
    checkCondition_ = condition;
    checkConditionSql_ = std::move(conditionSql);
    onFilterRecord_ = std::move(acceptRecord);
    // The field list describes what the function reads, so without a function it is dropped.
    filterReadFieldNames_ = onFilterRecord_ ? readFields : QStringList();
    buildCheckColumns();
    if (isActive() && filtered_)
        applyConditions();
}

// Choose the index before the range: a change of index drops the range. On a closed table the
// values are stored unchecked; on an open one an index is required, and the view goes to the first
// row of the range.
void Table::setRange(const QVariantList& start, const QVariantList& end)
{
    if (isActive()) {
        if (sql_.keys.empty())
            fail(QStringLiteral("No index is set for a range"));
        checkBrowseMode();
    }
    range_ = Range{start, end};
    if (isActive())
        applyConditions();
}

void Table::cancelRange()
{
    if (!range_)
        return;
    if (!isActive()) {
        range_.reset();
        return;
    }
    checkBrowseMode();
    range_.reset();
    // Unlike setRange, which goes to the first row, this keeps the row the view stood on. Its
    // rowid is taken before the caches are invalidated and looked up again under the wider
    // condition.
    const Record* record = current();
    const std::optional<qint64> rowid = record ? std::optional<qint64>(record->rowid) : std::nullopt;
    sql_.base = buildBase();
    invalidateCaches();
    if (rowid)
        repositionOn(*rowid);
    else
        loadFirst();
    notify(DataEvent::DataSetChanged);
}

// ---------------------------------------------------------------------------------------------
// Searches

std::optional<Table::Record> Table::findFirst(const detail::SqlPart& condition)
{
    // Asks for a single row that meets the condition and hands it to the caller. findKey and
    // locate then move to it, while lookup only takes values from it.
    std::vector<Record> rows;
    if (fetch({}, std::nullopt, false, true, 1, rows, &condition) == 0)
        return std::nullopt;
    return std::move(rows.front());
}

// Searches by the leading fields of the current index: with three key fields, two values compare
// the first two. When nothing matches it returns false without moving, though the before-scroll
// handler has already run.
bool Table::findKey(const QVariantList& values)
{
    checkActive();
    ensureLinked();
    checkBrowseMode();
    if (sql_.keys.empty())
        fail(QStringLiteral("No index is set for a key search"));
    if (values.isEmpty() || std::size_t(values.size()) > sql_.keys.size())
        fail(QStringLiteral("A key search needs one to %1 values").arg(sql_.keys.size()));
    detail::SqlPart condition;
    QStringList terms;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const std::size_t key = std::size_t(i);
        const detail::SqlPart eq = sql_.keyEquals(key, storageValue(values.at(i), sql_.keys[key].type));
        terms << eq.sql;
        // Binds are added in the order of the terms, since each placeholder takes the next value.
        condition.binds += eq.binds;
    }
    condition.sql = terms.join(QLatin1String(" AND "));
    if (beforeScroll)
        beforeScroll(*this);
    std::optional<Record> record = findFirst(condition);
    if (!record)
        return false;
    moveToRecord(std::move(*record));
    return true;
}

void Table::findNearest(const QVariantList& values)
{
    checkActive();
    ensureLinked();
    checkBrowseMode();
    if (sql_.keys.empty())
        fail(QStringLiteral("No index is set for a key search"));
    // No values at all are allowed here, unlike in findKey: the anchor is then empty and the
    // search starts without a key.
    if (std::size_t(values.size()) > sql_.keys.size())
        fail(QStringLiteral("A key search needs at most %1 values").arg(sql_.keys.size()));
    QVariantList anchor;
    for (qsizetype i = 0; i < values.size(); ++i)
        anchor << storageValue(values.at(i), sql_.keys[std::size_t(i)].type);
    if (beforeScroll)
        beforeScroll(*this);
    std::vector<Record> rows;
    // Falls back to the last row when nothing lies from the anchor on. With ascending keys 10, 20
    // and 30, a search for 25 stands on 30, and so does one for 35. Only a view without rows ends
    // up empty, and the after-scroll events run in all three cases.
    if (fetch(anchor, std::nullopt, false, true, 1, rows) > 0) {
        standOn(std::move(rows.front()));
        eof_ = bof_ = false;
    } else if (fetchFromEnd(true, 1, rows) > 0) {
        standOn(std::move(rows.front()));
        // The row came from the end of the view, so the window is known to have nothing after it.
        windowEnd_ = true;
        eof_ = bof_ = false;
    } else {
        standEmpty();
    }
    afterScrollEvents();
}

detail::SqlPart Table::matchCondition(const QString& fields, const QVariantList& values, LocateOptions options)
{
    // Rules search by the same few field lists again and again: the columns a list names and the
    // text of its last condition are kept, and only the values are bound anew. The text depends
    // on the list, the options and which values are blank.
    MatchMemo& memo = matchMemo_;
    if (!memo.made || memo.fields != fields) {
        memo = {};
        const QStringList names = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        memo.names = int(names.size());
        for (const QString& name : names) {
            const QString trimmed = name.trimmed();
            const int column = info_->columnIndex(trimmed);
            memo.columns.push_back(column);
            // An unknown name is remembered rather than raised here, so the memo is complete and
            // each later call with the same list raises the same error below.
            memo.unknown.push_back(column < 0 ? trimmed : QString());
        }
        memo.fields = fields;
        memo.made = true;
        memo.sqlMade = false;
    }
    if (memo.names == 0 || memo.names != values.size())
        fail(QStringLiteral("A search needs one value for each of its fields"));
    const bool caseInsensitive = options.testFlag(LocateOption::CaseInsensitive);
    const bool partial = options.testFlag(LocateOption::PartialKey);
    detail::SqlPart condition;
    // Kept apart from memo.blanks, which belongs to the stored text: if a value below fails to
    // convert, the stored text and its blanks still match. Being a member, it also reuses its
    // memory from call to call.
    std::vector<char>& blanks = memo.blanksNow;
    blanks.assign(std::size_t(memo.names), 0);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const int column = memo.columns[std::size_t(i)];
        if (column < 0)
            throw FieldNotFoundError(this->name(), memo.unknown[std::size_t(i)]);
        const detail::ColumnInfo& c = info_->columns[std::size_t(column)];
        const QVariant value = storageValue(values.at(i), c.type);
        // A blank value becomes IS NULL, which has no placeholder, so nothing may be bound for it.
        if (!value.isValid()) {
            blanks[std::size_t(i)] = 1;
            continue;
        }
        if (!detail::isTextType(c.type)) {
            condition.binds << value;
            continue;
        }
        const QString text = value.toString();
        // A partial match has two placeholders, first the length and then the text: "Ab" binds 2
        // and "Ab".
        if (partial)
            condition.binds << qint64(text.size()) << (caseInsensitive ? turkish::fold(text) : text);
        else
            condition.binds << (caseInsensitive ? turkish::fold(text) : text);
    }
    // The list is already known to be the same here. Blanks must match as well, because the values
    // 5 and blank need different text from 5 and 6.
    if (memo.sqlMade && memo.options == options && memo.blanks == blanks) {
        condition.sql = memo.sql;
        return condition;
    }
    QStringList terms;
    // Walks the fields in the same order as the loop that bound the values, and the two must
    // branch alike. A number field No with 7 and a text field Name with "Ab", searched partially,
    // give No = ? AND substr(Name, 1, ?) = ? with the binds 7, 2 and "Ab".
    for (qsizetype i = 0; i < values.size(); ++i) {
        const detail::ColumnInfo& c = info_->columns[std::size_t(memo.columns[std::size_t(i)])];
        const QString sqlName = quoteIdentifier(c.name);
        if (blanks[std::size_t(i)]) {
            terms << sqlName + QLatin1String(" IS NULL");
            continue;
        }
        if (!detail::isTextType(c.type)) {
            terms << sqlName + QLatin1String(" = ?");
            continue;
        }
        if (partial) {
            terms << (caseInsensitive ? QStringLiteral("TR_FOLD(substr(%1, 1, ?)) = ?")
                                      : QStringLiteral("substr(%1, 1, ?) = ?"))
                         .arg(sqlName);
        } else if (caseInsensitive) {
            terms << QStringLiteral("TR_FOLD(%1) = ?").arg(sqlName);
        } else {
            // The case-sensitive Turkish order never holds two distinct texts equal, so equality
            // under it is exact equality; comparing under it lets the text indexes, all built
            // with a Turkish collation, serve the search instead of a scan of the table.
            terms << QStringLiteral("%1 COLLATE %2 = ?").arg(sqlName, QLatin1String(turkish::kCollation));
        }
    }
    condition.sql = terms.join(QLatin1String(" AND "));
    memo.sql = condition.sql;
    memo.options = options;
    memo.blanks = blanks;
    memo.sqlMade = true;
    return condition;
}

namespace {

// Text doesn't count, even "5", which storageValue would accept for a number column: such a value
// takes the ordinary search instead of the shortcuts.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

bool isNumber(const detail::Value& value)
{
    if (value.number() || value.whole())
        return true;
    const QVariant* other = value.other();
    return other && isNumber(*other);
}

bool isNumberType(FieldType type)
{
    switch (type) {
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Bcd:
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: return true;
    default: return false;
    }
}

} // namespace

// Only answers and never reads or follows the master: while the link is stale the rows may belong
// to the former master, so the answer is no.
bool Table::standsOn(const QString& fields, const QVariantList& values)
{
    checkActive();
    return !linkStale_ && standsOnOnlyMatch(fields, values);
}

bool Table::standsOnOnlyMatch(const QString& fields, const QVariantList& values)
{
    // The view stands on a whole row read since the table was last written, the values name
    // numbers of a key that allows one row only (the AutoInc column, or every column of a unique
    // index), and the row holds them: no other row can be the first match. A record check may
    // read the program's state, so a view with one always searches.
    const Record* record = current();
    if (state_ != DataSetState::Browse || stale_ || !record || record->readOnly || recordFiltered()
        || windowVersion_ != version())
        return false;
    // The order matters: isOneRowKey fills locateKey_ for this field list, and holdsOneRowKey
    // compares by the field indexes left there.
    return isOneRowKey(fields) && holdsOneRowKey(*record, values);
}

bool Table::isOneRowKey(const QString& fields)
{
    if (!locateKey_.parsed || locateKey_.fields != fields) {
        // Rules locate by the same few field lists again and again: what a list names is kept.
        locateKey_ = {fields, {}, false, true};
        std::vector<int> columns;
        for (const QString& name : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const int column = info_->columnIndex(name.trimmed());
            const Field* field = column < 0 ? nullptr : fieldOfColumn(column);
            // The list was marked as parsed before this loop, so a rejected one is remembered and
            // answered at once next time. An unknown name is no error here; the search that
            // follows raises it in matchCondition.
            if (!field || !isNumberType(info_->columns[std::size_t(column)].type)) {
                locateKey_.fieldIndexes.clear();
                return false;
            }
            columns.push_back(column);
            locateKey_.fieldIndexes.push_back(field->index());
        }
        const auto named = [&columns](int column) {
            return std::find(columns.begin(), columns.end(), column) != columns.end();
        };
        // Each column of the index must be named, while order and extra names don't matter. For a
        // unique index on A and B, the list "B;A;C" qualifies and "A" alone does not.
        const auto coversUnique = [&named](const detail::IndexInfo& index) {
            if (!index.unique || index.columns.empty())
                return false;
            for (const detail::IndexColumn& column : index.columns)
                if (!named(column.column))
                    return false;
            return true;
        };
        locateKey_.unique = !columns.empty()
            && ((info_->autoIncColumn >= 0 && named(info_->autoIncColumn))
                || (info_->primary && coversUnique(*info_->primary))
                || std::any_of(info_->indexes.begin(), info_->indexes.end(), coversUnique));
    }
    return locateKey_.unique;
}

bool Table::holdsOneRowKey(const Record& record, const QVariantList& values) const
{
    // A wrong number of values just means no match here, and matchCondition then reports it.
    if (std::size_t(values.size()) != locateKey_.fieldIndexes.size())
        return false;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const detail::Value& held = record.values[std::size_t(locateKey_.fieldIndexes[std::size_t(i)])];
        // Both sides must be numbers. A blank therefore goes to the search, which matters because
        // a unique index can hold several rows with blanks. The comparison goes through numberIn,
        // so a whole 5 and a double 5 aren't told apart by their types.
        if (!isNumber(values.at(i)) || !isNumber(held) || detail::numberIn(held) != detail::numberIn(values.at(i)))
            return false;
    }
    return true;
}

// Decides whether locate may reuse rows it found earlier. A base condition other than the plain 1
// rules it out, and so does working outside a transaction.
bool Table::keepsLocatedRows() const
{
    // A derived field may follow other tables, and a condition or a record check what the row is
    // compared with: their rows are read at every locate.
    return !hasDerived_ && !recordFiltered() && sql_.base.sql == QLatin1String("1")
        && connection_->transactionDepth() > 0;
}

void Table::keepLocatedRow(const Record& record)
{
    constexpr std::size_t kKeptRows = 16;
    if (record.readOnly)
        return;
    const quint64 now = version();
    // Rows kept under another version may no longer be as stored, so they are all dropped
    // together.
    if (keptRowsVersion_ != now) {
        keptRows_.clear();
        keptRowsVersion_ = now;
    }
    // A row found again replaces its earlier copy and goes to the end. The front is thus the row
    // kept longest ago, the one to give way when a seventeenth arrives.
    std::erase_if(keptRows_, [&record](const Record& kept) { return kept.rowid == record.rowid; });
    if (keptRows_.size() >= kKeptRows)
        keptRows_.erase(keptRows_.begin());
    keptRows_.push_back(record);
}

// Call only after isOneRowKey has accepted the field list, since the comparison uses the indexes
// in locateKey_. Rows aren't tied to the list they were found by: one found by its AutoInc number
// can also answer a search by another unique key.
std::optional<Table::Record> Table::keptRowOf(const QVariantList& values) const
{
    if (keptRows_.empty() || keptRowsVersion_ != version())
        return std::nullopt;
    for (const Record& kept : keptRows_)
        if (holdsOneRowKey(kept, values))
            return kept;
    return std::nullopt;
}

// Reaches the row in one of three ways: the view already stands on it, a copy was kept, or it is
// searched for. The first two need a one-row key of numbers, where the options, which concern text
// columns only, make no difference.
bool Table::locate(const QString& fields, const QVariantList& values, LocateOptions options)
{
    checkActive();
    if (linkStale_)
        syncLink();
    // A view that would read only to stand on its first row (stale and empty: a detail that
    // followed its master's move, see syncLink) reads just the row the search finds.
    const bool owed = stale_ && window_.empty();
    if (owed)
        connection_->checkExternalChanges(); // what the skipped re-read would have asked first
    else
        settleStale();
    checkBrowseMode();
    // Already on the one row the values can name: the events run as for a move, nothing is read.
    if (standsOnOnlyMatch(fields, values)) {
        // A before-scroll handler may move the view: it is asked again only after one ran.
        bool stillOn = true;
        if (beforeScroll) {
            beforeScroll(*this);
            stillOn = standsOnOnlyMatch(fields, values);
        }
        if (stillOn) {
            eof_ = bof_ = false;
            afterScrollEvents();
            return true;
        }
        std::optional<Record> record = findFirst(matchCondition(fields, values, options));
        if (!record)
            return false;
        moveToRecord(std::move(*record));
        return true;
    }
    // Built before the handler runs, so an unknown field or an unreadable value throws before any
    // event is seen.
    const detail::SqlPart condition = matchCondition(fields, values, options);
    if (beforeScroll)
        beforeScroll(*this);
    // A one-row key found before in this transaction, the table not written since but beside the
    // view (rowWritten): the row kept is the row as stored.
    const bool byOneRowKey = !owed && keepsLocatedRows() && isOneRowKey(fields);
    if (byOneRowKey) {
        if (std::optional<Record> kept = keptRowOf(values)) {
            moveToRecord(std::move(*kept));
            return true;
        }
    }
    std::optional<Record> record = findFirst(condition);
    if (!record)
        return false;
    // Tested again because the before-scroll handler may have read or moved the view in the
    // meantime, and then it no longer is the empty one that owed a read.
    if (owed && stale_ && window_.empty()) {
        // The row found is the view's only row, read now: what the re-read would have left.
        invalidateCaches();
        stale_ = false;
    }
    // The copy is taken before the record is moved from below.
    if (byOneRowKey)
        keepLocatedRow(*record);
    moveToRecord(std::move(*record));
    return true;
}

// Reads from the first matching row without moving: no scroll events run and browse mode isn't
// required, so it can be used in the middle of an edit. No match gives an invalid QVariant, one
// result field its value, and several a list in the order they were named.
QVariant Table::lookup(const QString& keyFields, const QVariantList& keyValues, const QString& resultFields)
{
    checkActive();
    ensureLinked();
    const std::vector<Field*> results = fieldList(resultFields);
    if (results.empty())
        fail(QStringLiteral("A lookup needs a result field"));
    // No options are passed, so text must match in full and in case.
    const detail::SqlPart condition = matchCondition(keyFields, keyValues, {});
    std::optional<Record> record = findFirst(condition);
    if (!record)
        return {};
    if (results.size() == 1)
        return record->values[std::size_t(results.front()->index())].toVariant();
    QVariantList list;
    for (const Field* field : results)
        list << record->values[std::size_t(field->index())].toVariant();
    return list;
}

} // namespace db
