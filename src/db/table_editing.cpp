// db::Table: insert, edit, post, cancel, delete, refresh and EmptyTable.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include <sqlite3.h>

#include "db/connection.h"
#include "db/data_source.h"
#include "db/errors.h"
#include "db/schema_sql.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db/variant_number.h"

namespace db {

using detail::quoteIdentifier;

namespace {

// The most rows a view reads after a deleted row at a time.
constexpr int kMaxReadAhead = 64;

// The DELETE by rowid of a table (its quoted name), kept in UTF-8 for the last few tables: a
// document's delete removes rows of a few tables in turn, and the connection then finds each text
// by its address instead of building and hashing it at every row.
const QByteArray& deleteByRowidSql(const QString& from)
{
    struct Known {
        QString from;
        QByteArray sql;
    };
    thread_local std::array<Known, 4> known;
    thread_local std::size_t next = 0;
    for (const Known& k : known)
        if (!k.sql.isEmpty() && k.from.size() == from.size()
            && std::memcmp(k.from.constData(), from.constData(), std::size_t(from.size()) * sizeof(QChar)) == 0)
            return k.sql;
    Known& k = known[next];
    next = (next + 1) % known.size();
    k = {QString(from.constData(), from.size()), QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(from).toUtf8()};
    return k.sql;
}

} // namespace

Field* Table::fieldOfColumn(int column) const
{
    for (const auto& field : fields_)
        if (field->column_ == column)
            return field.get();
    return nullptr;
}

void Table::discardEdit()
{
    state_ = DataSetState::Browse;
    modified_ = false;
    edit_ = {};
    original_ = {};
    assigned_.clear();
    if (!current())
        eof_ = bof_ = true;
}

void Table::checkBrowseMode()
{
    checkActive();
    checkDetailsBrowseMode();
    if (isEditing()) {
        if (modified_)
            post();
        else
            cancel();
    }
}

void Table::insert()
{
    startEdit(false);
}

void Table::append()
{
    startEdit(true);
}

void Table::startEdit(bool append)
{
    // Insert and Append differ only in where a grid shows the new row; both are stored by key.
    // A view that would read only to stand on its first row (stale and empty: a detail that
    // followed its master's move) does not: the post stands on the new row (finishWrite).
    checkActive();
    if (linkStale_)
        syncLink();
    if (stale_ && window_.empty())
        connection_->checkExternalChanges(); // what the skipped re-read would have asked first
    else
        settleStale();
    checkBrowseMode();
    appending_ = append;
    if (beforeInsert)
        beforeInsert(*this);
    if (beforeScroll)
        beforeScroll(*this);
    edit_.rowid = 0;
    edit_.keys.clear();
    if (edit_.keys.capacity() == 0)
        edit_.keys.swap(spareKeys_);
    edit_.readOnly.reset();
    // Emptied and grown rather than assigned: a blank value is made in place, not copied, into
    // the buffer the last record the window let go of left behind.
    edit_.values.clear();
    if (edit_.values.capacity() < fields_.size())
        std::swap(edit_.values, spareValues_);
    edit_.values.resize(fields_.size());
    // A new row has no stored values: its old values read as none (readOldField).
    original_ = Record{};
    assigned_.assign(fields_.size(), 0);
    for (const auto& [index, value] : boundDefaults_) {
        edit_.values[index] = value;
        assigned_[index] = 1;
    }
    modified_ = false;
    editDepth_ = connection_->transactionDepth();
    setState(DataSetState::Insert);
    try {
        if (linkActive_) {
            for (qsizetype i = 0; i < linkValues_.size(); ++i)
                if (Field* field = fieldOfColumn(indexColumns_[std::size_t(i)]))
                    writeField(*field, field->normalizedValue(linkValues_.at(i)));
        }
        computeDerived(edit_);
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        discardEdit();
        notify(DataEvent::StateChanged);
        throw;
    }
    modified_ = false;
    eof_ = bof_ = false;
    notify(DataEvent::DataSetChanged);
    if (afterInsert)
        afterInsert(*this);
    if (afterScroll)
        afterScroll(*this);
}

void Table::setNewRecordDefaults(std::initializer_list<std::pair<const char*, QVariant>> defaults)
{
    newRecordDefaults_.clear();
    for (const auto& [name, value] : defaults)
        newRecordDefaults_.emplace_back(QString::fromUtf8(name), value);
    if (isActive())
        bindNewRecordDefaults();
}

void Table::bindNewRecordDefaults()
{
    boundDefaults_.clear();
    for (const auto& [name, value] : newRecordDefaults_) {
        const Field& field = fieldByName(name);
        boundDefaults_.emplace_back(std::size_t(field.index()), field.normalizedValue(value));
    }
}

void Table::edit()
{
    checkActive();
    ensureLinked();
    if (isEditing())
        return;
    if (isEmpty()) {
        insert();
        return;
    }
    checkBrowseMode();
    if (beforeEdit)
        beforeEdit(*this);
    if (isEditing())
        return;
    Record* record = current();
    if (!record)
        fail(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // Edit starts from the row as it is stored now, as the old datasets re-read it with a lock.
    // Inside a transaction a row read after it began and not written since is still as stored.
    if (!storedNow(*record)) {
        std::optional<Record> stored = readRow(record->rowid, false);
        if (!stored)
            fail(QStringLiteral("Record/Key deleted."));
        *record = std::move(*stored);
    }
    edit_ = *record;
    original_ = *record;
    assigned_.assign(fields_.size(), 0);
    modified_ = false;
    editDepth_ = connection_->transactionDepth();
    setState(DataSetState::Edit);
    notify(DataEvent::RecordChanged);
    if (afterEdit)
        afterEdit(*this);
}

namespace {

// A rule that refuses (db::Abort) before the write keeps what it wrote on purpose before refusing
// (a number it handed out, a counter it raised): the level is committed without the row. Any
// other failure rolls the level back.
void runBeforeHandler(const std::function<void(Table&)>& handler, Table& table, std::optional<Transaction>& level)
{
    try {
        handler(table);
    } catch (const Abort&) {
        if (level)
            level->commit();
        throw;
    }
}

// What an edit held, kept to be given back when its post fails: its set values only. A row being
// entered is mostly blank, and a blank needs no copy to be given back. Empty
// keys are not shared, so the written row fills the edit's own list.
class HeldEdit {
public:
    using Values = std::vector<std::pair<std::size_t, detail::Value>>;

    // `spare`: the view's buffer for held values, taken for this post and given back after it.
    HeldEdit(const detail::Record& edit, Values& spare)
        : rowid_(edit.rowid), keys_(edit.keys.isEmpty() ? QVariantList() : edit.keys), readOnly_(edit.readOnly),
          size_(edit.values.size()), values_(std::exchange(spare, {})), spare_(spare)
    {
        values_.reserve(size_);
        for (std::size_t i = 0; i < size_; ++i)
            if (!edit.values[i].isNull())
                values_.emplace_back(i, edit.values[i]);
    }
    HeldEdit(const HeldEdit&) = delete;
    HeldEdit& operator=(const HeldEdit&) = delete;
    ~HeldEdit()
    {
        values_.clear();
        if (values_.capacity() > spare_.capacity())
            spare_ = std::move(values_);
    }

    detail::Record release()
    {
        detail::Record edit;
        edit.rowid = rowid_;
        edit.keys = std::move(keys_);
        edit.readOnly = std::move(readOnly_);
        edit.values.resize(size_);
        for (auto& [index, value] : values_)
            edit.values[index] = std::move(value);
        return edit;
    }

private:
    qint64 rowid_;
    QVariantList keys_;
    std::shared_ptr<const std::vector<char>> readOnly_;
    std::size_t size_;
    Values values_;
    Values& spare_;
};

} // namespace

void Table::post()
{
    post(std::function<void()>());
}

void Table::post(const std::function<void()>& then)
{
    checkActive();
    if (!isEditing())
        return;
    checkDetailsBrowseMode();
    // The checks before the write, the write and what the after-post rules write with it
    // (balances, totals, counters) are one transaction level: all of it is stored, or none.
    std::optional<Transaction> level;
    if (beforePost || afterPost || then)
        level.emplace(database_, Transaction::Kind::Joined);
    if (beforePost)
        runBeforeHandler(beforePost, *this, level);
    if (!isEditing()) {
        if (level)
            level->commit();
        return;
    }
    // A failure after the write rolls the level back and leaves the record in edit as it was, so
    // nothing the user typed is lost and the post can be tried again.
    const DataSetState editState = state_;
    HeldEdit editBefore(edit_, spareHeld_);
    Record originalBefore; // taken over when the write ends the edit
    const std::vector<char> assignedBefore = assigned_;
    const bool modifiedBefore = modified_;
    const int editDepthBefore = editDepth_;
    // The INSERT or UPDATE; then the view stands on the stored row.
    auto write = [this, &originalBefore] {
        const bool inserting = state_ == DataSetState::Insert;
        const quint64 before = version();
        const bool windowCurrent = windowVersion_ == before;
        qint64 rowid = 0;
        bool keysUnchanged = !inserting;
        bool wrote = inserting;
        std::vector<int>& columns = writeColumns_;
        std::vector<const detail::Value*>& values = writeValues_;
        columns.clear();
        values.clear();
        if (inserting) {
            std::vector<char>& written = writeMarks_;
            written.assign(info_->columns.size(), 0);
            for (const auto& field : fields_) {
                if (field->column_ < 0 || field->type() == FieldType::AutoInc)
                    continue;
                const detail::Value& value = edit_.values[std::size_t(field->index())];
                if (value.isNull())
                    continue;
                columns.push_back(field->column_);
                values.push_back(&value);
                written[std::size_t(field->column_)] = 1;
            }
            // Link columns the view has no field for still take the master's values (reserved
            // first: the values are bound by address).
            std::vector<detail::Value>& linkOnly = writeLinks_;
            linkOnly.clear();
            linkOnly.reserve(std::size_t(linkValues_.size()));
            if (linkActive_) {
                for (qsizetype i = 0; i < linkValues_.size(); ++i) {
                    const int column = indexColumns_[std::size_t(i)];
                    if (written[std::size_t(column)] || column == info_->autoIncColumn)
                        continue;
                    detail::Value value(storageValue(linkValues_.at(i), info_->columns[std::size_t(column)].type));
                    if (value.isNull())
                        continue;
                    columns.push_back(column);
                    linkOnly.push_back(std::move(value));
                    values.push_back(&linkOnly.back());
                }
            }
            if (!insertSql_.made || insertSql_.columns != columns) {
                QString sql;
                if (columns.empty()) {
                    sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(sql_.from);
                } else {
                    QStringList names;
                    QStringList marks;
                    for (int column : columns) {
                        names << info_->columns[std::size_t(column)].quoted;
                        marks << QStringLiteral("?");
                    }
                    sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(sql_.from, names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
                }
                insertSql_ = {columns, sql.toUtf8(), true};
            }
            detail::Statement statement = connection_->prepare(insertSql_.sql);
            for (std::size_t i = 0; i < values.size(); ++i)
                statement.bind(int(i) + 1, *values[i]);
            statement.run();
            rowid = sqlite3_last_insert_rowid(connection_->handle());
        } else {
            rowid = original_.rowid;
            for (const auto& field : fields_) {
                const std::size_t i = std::size_t(field->index());
                if (field->column_ < 0 || !assigned_[i])
                    continue;
                columns.push_back(field->column_);
                values.push_back(&edit_.values[i]);
                if (std::find(indexColumns_.begin(), indexColumns_.end(), field->column_) != indexColumns_.end())
                    keysUnchanged = false;
            }
            if (!columns.empty()) {
                if (!updateSql_.made || updateSql_.columns != columns) {
                    QStringList sets;
                    for (int column : columns)
                        sets << info_->columns[std::size_t(column)].quoted + QLatin1String(" = ?");
                    updateSql_ = {columns,
                                  QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                      .arg(sql_.from, sets.join(QLatin1String(", ")))
                                      .toUtf8(),
                                  true};
                }
                detail::Statement statement = connection_->prepare(updateSql_.sql);
                for (std::size_t i = 0; i < values.size(); ++i)
                    statement.bind(int(i) + 1, *values[i]);
                statement.bindInt(int(values.size()) + 1, rowid);
                statement.run();
                if (sqlite3_changes(connection_->handle()) == 0)
                    fail(QStringLiteral("Record/Key deleted."));
                wrote = true;
            }
        }
        if (wrote)
            ++*generation_; // Connection::tableWritten, by the counter the view holds
        Record written = std::move(edit_);
        originalBefore = std::move(original_);
        discardEdit();
        finishWrite(std::move(written), rowid, keysUnchanged && windowCurrent, before);
        notify(DataEvent::StateChanged);
        notify(DataEvent::DataSetChanged);
    };
    try {
        write();
        if (afterPost)
            afterPost(*this);
        if (then)
            then();
        if (level)
            level->commit();
    } catch (...) {
        if (level) {
            level->rollback();
            if (!isEditing() && isActive()) {
                edit_ = editBefore.release();
                original_ = std::move(originalBefore);
                assigned_ = assignedBefore;
                modified_ = modifiedBefore;
                editDepth_ = editDepthBefore;
                setState(editState);
            }
        }
        throw;
    }
}

std::optional<Table::Record> Table::writtenRecord(Record written, qint64 rowid)
{
    // The buffer holds exactly what was stored: the row need not be read back. Under a condition
    // (filter, range, link, record check) only whether the row still passes it is asked.
    const bool conditioned = sql_.base.sql != QLatin1String("1") || recordFiltered();
    if (conditioned && !passesByLinkAlone(written)) {
        detail::Statement statement = connection_->prepare(
            QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ? AND (%2)").arg(sql_.from, sql_.base.sql));
        statement.bindInt(1, rowid);
        statement.bindAll(sql_.base.binds, 2);
        if (!statement.step())
            return std::nullopt;
    }
    written.rowid = rowid;
    written.keys.clear();
    for (int column : indexColumns_) {
        const Field* field = fieldOfColumn(column);
        if (!field)
            return readRow(rowid, true);
        written.keys << (column == info_->autoIncColumn ? QVariant(rowid)
                                                        : written.values[std::size_t(field->index())].toVariant());
    }
    if (info_->autoIncColumn >= 0)
        if (const Field* field = fieldOfColumn(info_->autoIncColumn))
            written.values[std::size_t(field->index())] = detail::Value(qint64(rowid));
    if (conditioned)
        computeDerived(written); // as a row read back would have them
    return written;
}

bool Table::passesByLinkAlone(const Record& written) const
{
    // A detail view without filter, range or record check lists the rows whose link columns hold
    // the master's values: a row written with exactly those values passes without asking SQLite
    // (numbers equal as numbers, texts and dates equal as stored, which every collation holds
    // equal). Anything else is asked.
    if (!linkActive_ || (filtered_ && (!filter_.isEmpty() || !checkCondition_.isEmpty())) || range_ || recordFiltered())
        return false;
    for (qsizetype i = 0; i < linkValues_.size(); ++i) {
        const std::size_t key = std::size_t(i);
        const int column = indexColumns_[key];
        const Field* field = fieldOfColumn(column);
        if (!field || column == info_->autoIncColumn)
            return false;
        const FieldType type = sql_.keys[key].type;
        const QVariant wanted = storageValue(linkValues_.at(i), type);
        const QVariant held = storageValue(written.values[std::size_t(field->index())].toVariant(), type);
        if (!wanted.isValid() || !held.isValid())
            return false;
        const auto kind = [](const QVariant& value) {
            switch (value.typeId()) {
            case QMetaType::Double:
            case QMetaType::Int:
            case QMetaType::LongLong: return 1;
            case QMetaType::QString: return 2;
            default: return 0;
            }
        };
        const int wantedKind = kind(wanted);
        if (wantedKind == 0 || wantedKind != kind(held))
            return false;
        if (wantedKind == 1 ? detail::numberIn(wanted) != detail::numberIn(held) : wanted.toString() != held.toString())
            return false;
    }
    return true;
}

void Table::finishWrite(Record written, qint64 rowid, bool keepWindow, quint64 versionBefore)
{
    std::optional<Record> row = writtenRecord(std::move(written), rowid);
    if (!row) {
        // The row left the view (filter, range, link): stand on the next visible one.
        repositionOn(rowid);
        return;
    }
    if (stale_ && window_.empty()) {
        // A new row of a view that left its re-read to its next use (startEdit): the row written
        // is its only row, as stored now.
        invalidateCaches();
        stale_ = false;
        standOn(std::move(*row));
        eof_ = bof_ = false;
        return;
    }
    Record* record = current();
    if (keepWindow && record && record->rowid == rowid) {
        // Only this row changed and it kept its place: the window and the counts stay valid.
        keepSpareBuffers(*record);
        *record = std::move(*row);
        const quint64 now = version();
        windowVersion_ = now;
        if (countVersion_ == versionBefore)
            countVersion_ = now;
        if (recNoVersion_ == versionBefore)
            recNoVersion_ = now;
    } else {
        standOn(std::move(*row));
    }
    eof_ = bof_ = false;
}

void Table::cancel()
{
    checkActive();
    if (!isEditing())
        return;
    checkDetailsBrowseMode();
    if (beforeCancel)
        beforeCancel(*this);
    if (isEditing())
        discardEdit();
    notify(DataEvent::StateChanged);
    notify(DataEvent::DataSetChanged);
    if (afterCancel)
        afterCancel(*this);
}

void Table::remove(DeleteQuestion question)
{
    // The question the delete lets its rules ask, for the delete's events (a delete they make of
    // another row of this view takes its own).
    struct QuestionScope {
        DeleteQuestion& held;
        DeleteQuestion previous;
        QuestionScope(DeleteQuestion& h, DeleteQuestion now) : held(h), previous(h) { held = now; }
        ~QuestionScope() { held = previous; }
    } asking(deleteQuestion_, question);
    checkActive();
    ensureLinked();
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (!current())
        fail(QStringLiteral("Cannot perform this operation on an empty dataset"));
    checkDetailsBrowseMode();
    // As for a post: the delete and what its rules write after it are one transaction level.
    std::optional<Transaction> level;
    if (beforeDelete || afterDelete)
        level.emplace(database_, Transaction::Kind::Joined);
    if (beforeDelete)
        runBeforeHandler(beforeDelete, *this, level);
    if (beforeScroll)
        beforeScroll(*this);
    const Record* record = current();
    if (!record)
        fail(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // A detail whose master holds its controls (a walk over the master's rows, each writing its
    // own detail rows) reads the row after the deleted one when it is next used, with no scroll
    // handler to run: its re-read stands there (the deleted row is gone, so it stands near it),
    // and a move of the master before that reads nothing for it at all.
    const DataSet* master = masterSource_ ? masterSource_->dataSet() : nullptr;
    const bool followLater = master && master->controlsDisabled() && !beforeScroll && !afterScroll;
    // The rows the window holds after the deleted one stay as read when the delete is the only
    // write of the table since they were: the view stands on the next of them (the rows of a
    // document deleted one after another from the first are read a block at a time).
    const quint64 versionBefore = version();
    const bool nextHeld =
        !followLater && windowVersion_ == versionBefore && std::size_t(current_) + 1 < window_.size();
    const qint64 rowid = record->rowid;
    std::optional<Record> anchor;
    if (!nextHeld)
        anchor = *record;
    {
        detail::Statement statement = connection_->prepare(deleteByRowidSql(sql_.from));
        statement.bindInt(1, rowid);
        statement.run();
    }
    ++*generation_; // Connection::tableWritten, by the counter the view holds
    const bool wasEditing = isEditing();
    discardEdit();
    if (followLater) {
        standOn(std::move(*anchor));
        stale_ = true;
        eof_ = bof_ = false;
    } else if (nextHeld) {
        // The deleted row and those before it go (their slots keep their buffers for the next
        // rows read).
        for (int i = 0; i <= current_; ++i)
            window_.drop_front();
        current_ = 0;
        windowStart_ = false;
        const quint64 now = version();
        windowVersion_ = now;
        if (countVersion_ == versionBefore && count_ > 0) {
            --count_;
            countVersion_ = now;
        }
        if (recNoVersion_ == versionBefore)
            recNoVersion_ = now; // the next row takes the deleted row's number
        eof_ = bof_ = false;
    } else {
        // The rows after it read a block at a time, the blocks growing as the deletes go on.
        const int wanted = fetchSize_;
        positionNear(*anchor, false, wanted);
        fetchSize_ = std::min(kMaxReadAhead, 2 * wanted);
    }
    if (wasEditing)
        notify(DataEvent::StateChanged);
    notify(DataEvent::DataSetChanged);
    if (afterDelete)
        afterDelete(*this);
    if (level)
        level->commit();
    if (afterScroll)
        afterScroll(*this);
}

void Table::refresh()
{
    checkActive();
    checkBrowseMode();
    rereadNow();
    notify(DataEvent::DataSetChanged);
}

void Table::rereadNow()
{
    stale_ = false;
    connection_->checkExternalChanges();
    invalidateCaches();
    if (const Record* record = current())
        repositionOn(record->rowid);
    else
        loadFirst();
}

void Table::refreshLater()
{
    checkActive();
    if (isEditing()) {
        refresh();
        return;
    }
    stale_ = true;
    notify(DataEvent::DataSetChanged);
}

void Table::recalculate()
{
    checkActive();
    checkBrowseMode();
    if (!hasDerived_)
        return;
    // A row read narrow for a count has no derived fields: they follow when it is read whole.
    auto again = [this](Record& record) {
        if (holdsDerived(record))
            computeDerived(record);
    };
    for (std::size_t i = 0; i < window_.size(); ++i)
        again(window_[i]);
    for (auto& [block, rows] : gridBlocks_)
        for (Record& record : rows)
            again(record);
    notify(DataEvent::DataSetChanged);
}

bool Table::storedNow(const Record& record) const
{
    // Inside a transaction a row read after it began and not written since is still as stored.
    return connection_->transactionDepth() > 0 && windowVersion_ == version() && !record.readOnly;
}

void Table::refreshRecord()
{
    checkActive();
    ensureLinked();
    if (isEditing())
        return;
    const Record* record = current();
    if (!record || storedNow(*record))
        return;
    const qint64 rowid = record->rowid;
    std::optional<Record> stored = readRow(rowid, false);
    if (!stored)
        fail(QStringLiteral("Record/Key deleted."));
    // The window is the record alone, read now.
    ensureFresh();
    Record* held = current();
    if (!held || held->rowid != rowid)
        return;
    *held = std::move(*stored);
    windowVersion_ = version();
    notify(DataEvent::RecordChanged);
}

void Table::rowWritten(qint64 rowid, std::span<const std::pair<const Field*, QVariant>> stored)
{
    if (!isActive()) {
        // The other views of the table still learn of the write.
        if (const auto& connection = database_.connection())
            connection->tableWritten(detail::tableKey(Database::tableNameOf(tableName_)));
        return;
    }
    const quint64 before = version();
    ++*generation_; // Connection::tableWritten, by the counter the view holds
    if (isEditing())
        return;
    // Under a condition the row may have left the view or come into it; new order keys may move it.
    bool moved = sql_.base.sql != QLatin1String("1") || recordFiltered();
    for (const auto& [field, value] : stored)
        moved = moved
            || (field
                && (&field->dataSet() != this
                    || std::find(indexColumns_.begin(), indexColumns_.end(), field->column_) != indexColumns_.end()));
    if (moved) {
        stale_ = true;
        notify(DataEvent::DataSetChanged);
        return;
    }
    // Only this row changed and none joined or left: what was current stays current.
    const quint64 now = version();
    if (windowVersion_ == before)
        windowVersion_ = now;
    if (countVersion_ == before)
        countVersion_ = now;
    if (recNoVersion_ == before)
        recNoVersion_ = now;
    // The rows kept by their one-row key take the values too, and stay as stored.
    if (keptRowsVersion_ == before && !keptRows_.empty()) {
        keptRowsVersion_ = now;
        for (Record& kept : keptRows_)
            if (kept.rowid == rowid)
                for (const auto& [field, value] : stored)
                    if (field)
                        kept.values[std::size_t(field->index())] = detail::Value(field->normalized(value));
    }
    Record* held = nullptr;
    for (std::size_t i = 0; i < window_.size() && !held; ++i)
        if (window_[i].rowid == rowid)
            held = &window_[i];
    if (!held)
        return;
    // A row read narrow takes the values of the fields it holds; the others are read when asked.
    for (const auto& [field, value] : stored)
        if (field && (!held->readOnly || (*held->readOnly)[std::size_t(field->index())]))
            held->values[std::size_t(field->index())] = field->normalizedValue(value);
    if (hasDerived_ && holdsDerived(*held))
        computeDerived(*held);
    notify(DataEvent::DataSetChanged);
}

void Table::rowDeleted()
{
    if (!isActive()) {
        if (const auto& connection = database_.connection())
            connection->tableWritten(detail::tableKey(Database::tableNameOf(tableName_)));
        return;
    }
    ++*generation_; // Connection::tableWritten, by the counter the view holds
    if (isEditing())
        return;
    // The rows after it, the count and the positions may move: all read again when next asked. A
    // view that stood on the row stands near it then (rereadStale).
    stale_ = true;
    notify(DataEvent::DataSetChanged);
}

void Table::rereadStale() const
{
    // Only in Browse: a view in a handler's temporary state (a record check, calculated fields)
    // is in the middle of a read of its own.
    if (stale_ && state_ == DataSetState::Browse)
        const_cast<Table*>(this)->rereadNow();
}

void Table::emptyTable()
{
    if (isActive())
        checkBrowseMode();
    if (!database_.isValid())
        fail(QStringLiteral("No database folder is set"));
    database_.emptyTable(Database::tableNameOf(tableName_));
    if (isActive()) {
        invalidateCaches();
        standEmpty();
        notify(DataEvent::DataSetChanged);
    }
}

void Table::dropEditAfterRollback() noexcept
{
    if (isActive() && isEditing() && editDepth_ > connection_->transactionDepth()) {
        discardEdit();
        editDroppedByRollback_ = true;
    }
}

void Table::rereadAfterRollback() noexcept
{
    if (!isActive())
        return;
    const bool editDropped = std::exchange(editDroppedByRollback_, false);
    try {
        if (editDropped) {
            notify(DataEvent::StateChanged);
        } else if (!connection_->lastRollbackChangedRows()) {
            return; // nothing stored changed: the rows read stay right
        }
        invalidateCaches();
        if (!isEditing()) {
            stale_ = false;
            if (const Record* record = current())
                repositionOn(record->rowid);
            else
                loadFirst();
        }
        notify(DataEvent::DataSetChanged);
    } catch (...) {
        window_.clear();
        current_ = -1;
        windowStart_ = windowEnd_ = false;
        windowVersion_ = 0;
        eof_ = bof_ = true;
    }
}

} // namespace db
