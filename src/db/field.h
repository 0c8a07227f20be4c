#pragma once

// A field of a dataset: typed access to the value of the dataset's active record, formats and
// display texts, Tag, and the OnChange / OnValidate handlers. Persistent fields are described by
// FieldDef lists per view; they live as long as their view, open or closed.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>
#include <optional>

#include "db/errors.h"
#include "db/schema.h"

namespace db {

namespace detail {
class Value;
}

class DataSet;
class Table;

enum class FieldKind {
    Data,       // a column of the table
    Calculated, // set by the view's onCalcFields handler for every record read
    Lookup,     // lookupResultField of lookupDataSet where lookupKeyFields = keyFields of this view
};

// One persistent field of a view. For data fields the column decides type and size; the type
// given here is only used by calculated and lookup fields (where it is required).
struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Data;
    std::optional<FieldType> type;
    int size = 0;
    int tag = 0;
    QString displayLabel;
    QString displayFormat; // numbers: ",0.00;-,0.00"; dates: "dd.mm.yyyy"
    QString editFormat;    // numbers: "0.00;-0.00"
    QString displayValues; // Booleans: "<text for True>;<text for False>", e.g. "Çıkış;Giriş"
    QString editMask;      // kept for the widgets: "!90:00:00;1;_"
    // Lookup fields
    Table* lookupDataSet = nullptr;
    QString lookupKeyFields;   // "A;B" in lookupDataSet
    QString lookupResultField; // in lookupDataSet
    QString keyFields;         // "A;B" in this view

    static FieldDef data(const QString& name)
    {
        FieldDef def;
        def.name = name;
        return def;
    }
};

class Field {
public:
    Field(DataSet& dataSet, int index, const FieldDef& def);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    DataSet& dataSet() const { return *dataSet_; }
    int index() const { return index_; }
    const QString& name() const { return def_.name; }
    FieldKind kind() const { return def_.kind; }
    FieldType type() const { return type_; }
    int size() const { return size_; }
    const FieldDef& definition() const { return def_; }
    bool isTextual() const;
    bool isNumeric() const;

    int tag() const { return def_.tag; }
    void setTag(int tag) { def_.tag = tag; }
    QString displayLabel() const { return def_.displayLabel.isEmpty() ? def_.name : def_.displayLabel; }
    void setDisplayLabel(const QString& label) { def_.displayLabel = label; }
    const QString& displayFormat() const { return def_.displayFormat; }
    void setDisplayFormat(const QString& format);
    const QString& editFormat() const { return def_.editFormat; }
    void setEditFormat(const QString& format);
    const QString& displayValues() const { return def_.displayValues; }
    void setDisplayValues(const QString& values);
    const QString& editMask() const { return def_.editMask; }
    void setEditMask(const QString& mask) { def_.editMask = mask; }
    bool isReadOnly() const;
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // Reading the active record. A blank field reads 0, false, "" and invalid dates.
    QVariant value() const;
    bool isNull() const;
    // Whether the field holds exactly this text, looked at where it is kept (no conversion: a
    // number or a blank field holds no text).
    bool holdsText(const QString& text) const;
    // Whether the field holds exactly this number as a double (-0 and 0 told apart).
    bool holdsNumber(double value) const;
    // Whether an assigned text is stored as it comes: a text field it fits, the text not empty.
    bool keepsTextAsIs(const QString& text) const;
    QString asString() const;
    double asFloat() const;
    qint64 asInteger() const;
    bool asBoolean() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;
    QString displayText() const; // with display format and Boolean display values
    QString editText() const;    // with edit format (display format when none)
    QVariant oldValue() const;   // the stored value while the record is being edited

    // Assigning: only in edit or insert state (calculated fields also while calculating). Text is
    // cut to the field's size (refused where the field refuses longer text) and an empty text is
    // a blank field. Each assignment runs OnValidate
    // (before the value is stored; it may throw to refuse it) and then OnChange.
    void setValue(const QVariant& value);
    void setAsString(const QString& text);
    void setAsFloat(double value);
    void setAsInteger(qint64 value);
    void setAsBoolean(bool value);
    void setAsDate(const QDate& date);
    void setAsTime(const QTime& time);
    void setAsDateTime(const QDateTime& dateTime);
    void clear();

    // Formatting a value of this field that is not the active record's (grids).
    QString textOf(const QVariant& value) const;        // as asString()
    QString displayTextOf(const QVariant& value) const; // as displayText()

    // The value converted to this field's storage form (throws db::Error when it does not fit).
    QVariant normalized(const QVariant& value) const;

    std::function<void(Field&)> onChange;
    std::function<void(Field&)> onValidate;

    // A text longer than the field is refused (db::ValueError) instead of cut: for codes whose
    // whole text matters, such as a code that names a folder.
    void setRefusesLongerText(bool refuses) { refusesLongerText_ = refuses; }
    bool refusesLongerText() const { return refusesLongerText_; }

private:
    friend class DataSet;
    friend class Table;
    void bindColumn(FieldType type, int size, int column);
    // The value read where the dataset keeps it (else read into `copy`), for reads that only look.
    const detail::Value& current(std::optional<detail::Value>& copy) const;
    const detail::Value& readCopy(std::optional<detail::Value>& copy) const;
    QString textOfValue(const detail::Value& value) const;
    // The Boolean display words, split from displayValues when it is set.
    const QString& trueText() const { return trueText_; }
    const QString& falseText() const { return falseText_; }
    void splitDisplayValues();
    [[noreturn]] void refuse(const QString& text, RefusedAs what) const;
    QVariant normalizedBoolean(const QString& text) const;
    // normalized() as a record keeps it: a number or text kept as it came goes into the value
    // without a copy of the QVariant made and taken apart again.
    detail::Value normalizedValue(const QVariant& value) const;

    DataSet* dataSet_;
    int index_;
    FieldDef def_;
    FieldType type_ = FieldType::Alpha;
    int size_ = 0;
    int column_ = -1; // column in the table (data fields), -1 otherwise
    bool readOnly_ = false;
    bool refusesLongerText_ = false;
    const detail::Value* validating_ = nullptr; // the new value while OnValidate runs
    QString trueText_;
    QString falseText_;
};

} // namespace db
