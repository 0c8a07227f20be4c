#pragma once

// What tables (views) and queries share: a name and Tag, a state, a list of fields over an active
// record, navigation, random access for grids, and the change notifications that widgets and
// data sources follow. DisableControls holds the notifications back until EnableControls.

#include <QObject>
#include <QHash>
#include <cstdint>
#include <cstring>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "db/field.h"
#include "db/field_name_index.h"
#include "db/text_slots.h"
#include "db/value.h"

namespace db {

class DataSource;

enum class DataSetState {
    Inactive,
    Browse,
    Edit,
    Insert,
    CalcFields, // onCalcFields runs on a record
    Filter,     // onFilterRecord runs on a record
};

enum class DataEvent {
    StateChanged,   // open, close, edit, insert, post, cancel
    DataSetChanged, // the rows of the view may differ (open, refresh, filter, index, post, delete)
    Scrolled,       // the current record moved
    RecordChanged,  // the current record's values were replaced (edit began, calculated fields)
    FieldChanged,   // one field of the active record was assigned (field given)
};

class DataSet : public QObject {
    Q_OBJECT

public:
    explicit DataSet(const QString& name = {}, QObject* parent = nullptr);
    ~DataSet() override;

    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    DataSetState state() const { return state_; }
    bool isActive() const { return state_ != DataSetState::Inactive; }
    bool isEditing() const { return state_ == DataSetState::Edit || state_ == DataSetState::Insert; }
    virtual void open() = 0;
    virtual void close() = 0;
    void setActive(bool active);

    virtual void first() = 0;
    virtual void last() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual int moveBy(int distance) = 0; // rows actually moved, signed
    bool eof() const
    {
        settleStale();
        return eof_;
    }
    bool bof() const
    {
        settleStale();
        return bof_;
    }
    virtual bool isEmpty() = 0;
    virtual int recordCount() = 0;
    // The number of records, counted no further than `limit` (a grid that shows its first rows
    // before the whole view is counted): the count when it is below the limit, else the limit.
    virtual int countUpTo(int limit);
    // Whether recordCount() answers without counting.
    virtual bool isCountKnown() { return true; }
    // 1-based number of the current record in the view; 0 when empty, -1 for a record being inserted.
    virtual int recNo() = 0;
    // Whether a grid shows the record being inserted after the last record (else at the cursor).
    virtual bool newRowAtEnd() const { return false; }
    virtual void moveTo(int recNo) = 0;
    // Random access for grids: the value of a field of the n-th record (1-based) of the view,
    // without moving the cursor.
    virtual QVariant valueAt(int recNo, int fieldIndex) = 0;
    QString displayTextAt(int recNo, int fieldIndex);

    int fieldCount() const { return int(fields_.size()); }
    Field& field(int index) const;
    // A number that no other field list of any dataset has had, given anew whenever this dataset's
    // fields are defined again (opened with other columns, closed, redefined): a field found once
    // may be taken again, without a look by name, while the number is the same.
    std::uint64_t fieldsGeneration() const noexcept { return fieldsGeneration_; }
    // Case-insensitive; throws db::Error "<dataset>: Field 'X' not found". A name written as a
    // literal (QLatin1String, "TEXT") is looked up without making a QString.
    Field& fieldByName(const QString& name) const;
    Field& fieldByName(QLatin1String name) const;
    Field& fieldByName(const char* name) const; // UTF-8
    Field* findField(const QString& name) const;
    Field* findField(QLatin1String name) const;
    Field* findField(const char* name) const; // UTF-8
    QStringList fieldNames() const;
    // Fields named in a "A;B" list, each must exist.
    std::vector<Field*> fieldList(const QString& names) const;

    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }

    // Throws db::Error "<dataset>: <message>".
    [[noreturn]] void fail(const QString& message) const;

signals:
    void dataEvent(db::DataEvent event, db::Field* field);

protected:
    friend class Field;
    friend class DataSource;

    // The record the fields read: the current one, the edit buffer, or one being calculated.
    virtual QVariant readField(const Field& field) const = 0;
    // The same value where the dataset keeps it, for a read that only looks at it (valid until the
    // dataset moves or writes); nullptr when the dataset keeps none (readField is then asked).
    virtual const detail::Value* storedValue(const Field& field) const;
    virtual QVariant readOldField(const Field& field) const;
    virtual void writeField(Field& field, detail::Value value) = 0;

    void setState(DataSetState state);
    // Called after fields_ was changed: the fields found before are no longer taken by number.
    void fieldsRedefined() noexcept;
    // A view marked for a re-read at its next use (Table::refreshLater) re-reads here first.
    void settleStale() const
    {
        if (stale_)
            rereadStale();
    }
    virtual void rereadStale() const { }
    // Tells widgets (unless controls are disabled) and the detail views of this dataset's sources.
    void notify(DataEvent event, Field* field = nullptr);
    void checkActive() const;

    void registerSource(DataSource* source);
    void unregisterSource(DataSource* source);
    const std::vector<DataSource*>& sources() const { return sources_; }
    // Detail views of this dataset ask their masters to post pending rows first.
    void checkDetailsBrowseMode();
    // Marks the dataset as listened to: until something connects, notify() emits no signal.
    void connectNotify(const QMetaMethod& signal) override;

    std::vector<std::unique_ptr<Field>> fields_;
    // The field index last found for a name as the caller wrote it: by the text's address
    // (text_slots.h), else by the text. Room enough that the fifty or so names the rules of one
    // post use (a stock movement's) seldom push each other out of their pairs.
    mutable detail::TextSlots<int, 128> fieldsByText_;
    mutable QHash<QString, int> fieldIndexByName_;
    // The field names as written (field_name_index.h): the check of what the address slots found,
    // and the look by the exact name before the fields are scanned without regard to case.
    mutable detail::FieldNameIndex fieldsByExactName_;
    template <class Text> Field* rememberedField(const void* address, Text name) const;
    Field* rememberedField(const char* name, std::size_t size) const;
    Field* findFieldByText(const char* name) const;
    [[noreturn]] void failFieldNotFound(const char* name) const;
    template <class Text> int fieldIndexOf(Text name) const;
    void rememberField(const void* address, const Field* field) const;
    DataSetState state_ = DataSetState::Inactive;
    bool stale_ = false; // re-read before the next use (Table::refreshLater)
    bool eof_ = true;
    bool bof_ = true;

private:
    static std::uint64_t newFieldsGeneration() noexcept;
    std::uint64_t fieldsGeneration_ = newFieldsGeneration();
    QString name_;
    int tag_ = 0;
    int disableCount_ = 0;
    bool pendingNotify_ = false;
    // Set for good once anything connected to a signal of the dataset (a rule's post sets dozens
    // of fields, each telling its listeners; most datasets have none).
    bool heard_ = false;
    std::vector<DataSource*> sources_;
};

// A name in a rule is nearly always a literal: found by its address and checked against the field's
// name where it is called, inlined, so that the literal's length is known there and the check is a
// few loads instead of calls into db.
inline Field* DataSet::rememberedField(const char* name, std::size_t size) const
{
    if (!fieldsByExactName_.follows(fieldsGeneration_)) [[unlikely]]
        return nullptr;
    const int* index = fieldsByText_.find(name, [&](int i) { return fieldsByExactName_.namesAscii(i, name, size); });
    return index ? fields_[std::size_t(*index)].get() : nullptr;
}

inline Field* DataSet::findField(const char* name) const
{
    if (Field* field = rememberedField(name, std::strlen(name))) [[likely]]
        return field;
    return findFieldByText(name);
}

inline Field& DataSet::fieldByName(const char* name) const
{
    if (Field* field = findField(name)) [[likely]]
        return *field;
    failFieldNotFound(name);
}

// Every typed read of a field starts here (field.cpp): inlined into each, the copy out of line.
inline const detail::Value& Field::current(std::optional<detail::Value>& copy) const
{
    if (validating_) [[unlikely]]
        return *validating_;
    if (const detail::Value* stored = dataSet_->storedValue(*this)) [[likely]]
        return *stored;
    return readCopy(copy);
}

} // namespace db
