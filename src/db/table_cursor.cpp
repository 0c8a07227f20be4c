// db::Table: reading rows in keyset blocks, the cursor window, navigation, counts, grid access.
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cstdlib>

#include "db/connection.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "db/table.h"

namespace db {

namespace {

constexpr int kMaxFetch = 256;
constexpr std::size_t kMaxWindow = 512;
constexpr int kGridBlock = 64;
constexpr std::size_t kMaxGridBlocks = 64;

QVariant fromStorage(const detail::Statement& statement, int column, FieldType type)
{
    if (statement.isNull(column))
        return {};
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo: {
        QString text = statement.text(column);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Bcd: return statement.real(column);
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: return statement.int64(column);
    case FieldType::Logical: return statement.int64(column) != 0;
    case FieldType::Date: {
        const QString text = statement.text(column);
        QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            date = format::parseDate(text).value_or(QDate());
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case FieldType::Time: {
        const QString text = statement.text(column);
        QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            time = format::parseTime(text).value_or(QTime());
        return time.isValid() ? QVariant(time) : QVariant();
    }
    case FieldType::Timestamp: {
        const QString text = statement.text(column);
        QDateTime dateTime = QDateTime::fromString(text, Qt::ISODate);
        if (!dateTime.isValid())
            dateTime = format::parseDateTime(text).value_or(QDateTime());
        return dateTime.isValid() ? QVariant(dateTime) : QVariant();
    }
    case FieldType::Graphic:
    case FieldType::Binary: return statement.blob(column);
    }
    return statement.value(column);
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

} // namespace

// ---------------------------------------------------------------------------------------------
// Reading rows

Table::Record Table::readRecord(detail::Statement& statement, const NarrowRead* narrow) const
{
    Record record;
    record.rowid = statement.int64(0);
    int column = 1;
    record.keys.reserve(qsizetype(sql_.keys.size()));
    for (std::size_t i = 0; i < sql_.keys.size(); ++i)
        record.keys.append(statement.value(column++));
    record.values.resize(narrow ? narrow->width : fields_.size());
    for (const SelectedColumn& selected : narrow ? narrow->selected : selected_)
        record.values[selected.field] = fromStorage(statement, column++, selected.type);
    if (narrow)
        record.readOnly = narrow->mask;
    return record;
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

void Table::computeDerived(Record& record)
{
    if (!hasDerived_)
        return;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        Field& field = *fields_[i];
        if (field.kind() == FieldKind::Data)
            continue;
        record.values[i] = QVariant();
        if (field.kind() != FieldKind::Lookup)
            continue;
        const FieldDef& def = field.definition();
        Table* source = def.lookupDataSet;
        if (!source || !source->isActive())
            continue;
        QVariantList keys;
        for (const QString& name : def.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            keys << record.values[std::size_t(fieldByName(name.trimmed()).index())];
        try {
            record.values[i] = field.normalized(source->lookup(def.lookupKeyFields, keys, def.lookupResultField));
        } catch (const Error&) {
            record.values[i] = QVariant();
        }
    }
    if (onCalcFields) {
        TemporaryState guard(state_, calcRecord_, DataSetState::CalcFields, &record);
        onCalcFields(*this);
    }
}

bool Table::accept(Record& record)
{
    // A row read narrow (only counted) gets its derived fields when the check reads a field it
    // did not name (completeRecord).
    if (!record.readOnly)
        computeDerived(record);
    if (!recordFiltered())
        return true;
    TemporaryState guard(state_, calcRecord_, DataSetState::Filter, &record);
    return onFilterRecord_(*this);
}

int Table::fetch(const QVariantList& anchorKeys, std::optional<qint64> rowid, bool backward, bool inclusive,
                 int limit, std::vector<Record>& out, const detail::SqlPart* extra, const NarrowRead* narrow)
{
    if (limit <= 0)
        return 0;
    const bool filterRows = recordFiltered();
    QVariantList keys = anchorKeys;
    std::optional<qint64> anchorRowid = rowid;
    bool include = inclusive;
    int accepted = 0;
    // Under a record check every round that comes back short reads twice as many rows as the one
    // before, so a check that lets few rows through walks the table in few statements.
    int batch = 32;
    for (;;) {
        const std::vector<detail::SqlPart> parts = sql_.following(keys, anchorRowid, backward, include);
        const int wanted = filterRows ? std::max(2 * (limit - accepted), batch) : limit - accepted;
        batch = std::min(batch * 2, 4096);
        // The rows of every level in one read transaction; handlers run only after it.
        std::vector<Record> raw;
        {
            detail::Connection::ReadScope scope(*connection_);
            for (const detail::SqlPart& part : parts) {
                const int need = wanted - int(raw.size());
                if (need <= 0)
                    break;
                QString condition = part.sql;
                QVariantList binds = sql_.base.binds + part.binds;
                if (extra) {
                    condition += QLatin1String(") AND (") + extra->sql;
                    binds += extra->binds;
                }
                detail::Statement statement =
                    connection_->prepare(sql_.selectSql(condition, backward, narrow ? narrow->selectList : QString()));
                statement.bindAll(binds);
                statement.bindInt(int(binds.size()) + 1, need);
                while (statement.step())
                    raw.push_back(readRecord(statement, narrow));
            }
        }
        const int rawCount = int(raw.size());
        if (rawCount > 0) {
            keys = raw.back().keys;
            anchorRowid = raw.back().rowid;
        }
        for (Record& record : raw) {
            if (!accept(record))
                continue;
            out.push_back(std::move(record));
            if (++accepted == limit)
                return accepted;
        }
        if (!filterRows || rawCount < wanted)
            return accepted;
        include = false;
    }
}

int Table::fetchFromEnd(bool backward, int limit, std::vector<Record>& out)
{
    return fetch({}, std::nullopt, backward, true, limit, out);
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
    if (!result)
        return result;
    if (visibleOnly) {
        if (!accept(*result))
            return std::nullopt;
    } else {
        computeDerived(*result);
    }
    return result;
}

std::optional<Table::Record> Table::recordAtOffset(int index)
{
    if (index < 0)
        return std::nullopt;
    if (recordFiltered()) {
        std::vector<Record> rows;
        int skipped = 0;
        std::optional<Record> anchor;
        for (;;) {
            rows.clear();
            const int n = anchor ? fetch(anchor->keys, anchor->rowid, false, false, 256, rows)
                                 : fetchFromEnd(false, 256, rows);
            if (index - skipped < n)
                return rows[std::size_t(index - skipped)];
            if (n < 256)
                return std::nullopt;
            skipped += n;
            anchor = rows.back();
        }
    }
    const int total = recordCount();
    if (index >= total)
        return std::nullopt;
    const bool backward = index >= total / 2;
    std::optional<Record> result;
    {
        detail::Statement statement = connection_->prepare(sql_.selectPageSql(backward));
        statement.bindAll(sql_.base.binds);
        statement.bindInt(int(sql_.base.binds.size()) + 1, 1);
        statement.bindInt(int(sql_.base.binds.size()) + 2, backward ? total - 1 - index : index);
        if (statement.step())
            result = readRecord(statement);
    }
    if (result)
        computeDerived(*result);
    return result;
}

// ---------------------------------------------------------------------------------------------
// The window of rows around the cursor

void Table::standOn(Record record)
{
    window_.clear();
    window_.push_back(std::move(record));
    current_ = 0;
    windowStart_ = windowEnd_ = false;
    windowVersion_ = version();
    fetchSize_ = 4;
    recNo_ = 0;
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
    const int n = fetchFromEnd(false, wanted, rows);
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
        if (current_ > int(window_.size() / 2)) {
            window_.pop_front();
            --current_;
            windowStart_ = false;
        } else {
            window_.pop_back();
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
    std::vector<Record> rows;
    const int wanted = fetchSize_;
    // A walk forward reads the chosen fields only (setReadFields).
    const NarrowRead* narrow = narrow_.mask && !recordFiltered() ? &narrow_ : nullptr;
    const int n = window_.empty() ? fetchFromEnd(false, wanted, rows)
                                  : fetch(window_.back().keys, window_.back().rowid, false, false, wanted, rows,
                                          nullptr, narrow);
    fetchSize_ = std::min(kMaxFetch, fetchSize_ * 2);
    if (n < wanted)
        windowEnd_ = true;
    if (window_.empty())
        windowStart_ = true;
    for (Record& record : rows)
        window_.push_back(std::move(record));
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
    std::vector<Record> rows;
    const int wanted = fetchSize_;
    const int n = fetch(window_.front().keys, window_.front().rowid, true, false, wanted, rows);
    fetchSize_ = std::min(kMaxFetch, fetchSize_ * 2);
    if (n < wanted)
        windowStart_ = true;
    for (Record& record : rows) {
        window_.push_front(std::move(record));
        ++current_;
    }
    trimWindow();
    if (current_ > 0) {
        --current_;
        return true;
    }
    return false;
}

void Table::positionNear(const Record& anchor, bool inclusive)
{
    std::vector<Record> rows;
    if (fetch(anchor.keys, anchor.rowid, false, inclusive, 1, rows) > 0) {
        standOn(std::move(rows.front()));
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
    if (recordFiltered()) {
        std::vector<Record> rows;
        std::optional<Record> anchor;
        for (;;) {
            rows.clear();
            // Rows only counted: the columns the record check reads.
            const NarrowRead* narrow = filterNarrow_.mask ? &filterNarrow_ : nullptr;
            const int n = anchor ? fetch(anchor->keys, anchor->rowid, false, false, 256, rows, nullptr, narrow)
                                 : fetch({}, std::nullopt, false, true, 256, rows, nullptr, narrow);
            count += n;
            if (n < 256)
                break;
            anchor = rows.back();
        }
    } else {
        detail::Statement statement = connection_->prepare(sql_.countSql(QStringLiteral("1")));
        statement.bindAll(sql_.base.binds);
        if (statement.step())
            count = int(statement.int64(0));
    }
    count_ = count;
    countVersion_ = version();
    return count_;
}

int Table::countBefore(const Record& record)
{
    if (recordFiltered()) {
        int count = 0;
        std::vector<Record> rows;
        Record anchor = record;
        for (;;) {
            rows.clear();
            const int n = fetch(anchor.keys, anchor.rowid, true, false, 256, rows, nullptr,
                                filterNarrow_.mask ? &filterNarrow_ : nullptr);
            count += n;
            if (n < 256)
                return count;
            anchor = rows.back();
        }
    }
    int count = 0;
    detail::Connection::ReadScope scope(*connection_);
    for (const detail::SqlPart& part : sql_.following(record.keys, record.rowid, true, false)) {
        detail::Statement statement = connection_->prepare(sql_.countSql(part.sql));
        statement.bindAll(sql_.base.binds + part.binds);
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
    recNo_ = countBefore(*record) + 1;
    recNoVersion_ = version();
    return recNo_;
}

void Table::moveTo(int target)
{
    checkActive();
    ensureLinked();
    checkBrowseMode();
    const int total = recordCount();
    if (total == 0)
        return;
    target = std::clamp(target, 1, total);
    if (current() && recNo_ > 0 && recNoVersion_ == version() && std::abs(target - recNo_) <= 256) {
        moveBy(target - recNo_);
        return;
    }
    if (beforeScroll)
        beforeScroll(*this);
    std::optional<Record> record = recordAtOffset(target - 1);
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
    } else if (recordFiltered()) {
        int skip = block * kGridBlock;
        std::optional<Record> anchor;
        std::vector<Record> chunk;
        for (;;) {
            chunk.clear();
            const int n = anchor ? fetch(anchor->keys, anchor->rowid, false, false, 256, chunk)
                                 : fetchFromEnd(false, 256, chunk);
            if (skip < n) {
                for (int i = skip; i < n && int(rows.size()) < kGridBlock; ++i)
                    rows.push_back(chunk[std::size_t(i)]);
                if (int(rows.size()) == kGridBlock || n < 256)
                    break;
                skip = 0;
            } else {
                skip -= n;
                if (n < 256)
                    break;
            }
            anchor = chunk.back();
        }
    } else {
        // A far block by OFFSET, counted from the nearer end of the view.
        const int total = recordCount();
        const int first = block * kGridBlock;
        const int end = std::min(total, first + kGridBlock);
        if (first < total) {
            const bool backward = first > total / 2;
            {
                detail::Statement statement = connection_->prepare(sql_.selectPageSql(backward));
                statement.bindAll(sql_.base.binds);
                statement.bindInt(int(sql_.base.binds.size()) + 1, end - first);
                statement.bindInt(int(sql_.base.binds.size()) + 2, backward ? total - end : first);
                while (statement.step())
                    rows.push_back(readRecord(statement));
            }
            if (backward)
                std::reverse(rows.begin(), rows.end());
            for (Record& record : rows)
                computeDerived(record);
        }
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
        return edit_.values[std::size_t(fieldIndex)];
    if (gridVersion_ != version()) {
        gridBlocks_.clear();
        gridVersion_ = version();
    }
    const int block = (target - 1) / kGridBlock;
    if (gridBlocks_.find(block) == gridBlocks_.end())
        loadBlock(block);
    const std::vector<Record>& rows = gridBlocks_[block];
    const std::size_t row = std::size_t((target - 1) % kGridBlock);
    if (row >= rows.size())
        return {};
    return rows[row].values[std::size_t(fieldIndex)];
}

// ---------------------------------------------------------------------------------------------
// Bookmarks

Bookmark Table::bookmark() const
{
    if (state_ == DataSetState::Insert)
        return {};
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
