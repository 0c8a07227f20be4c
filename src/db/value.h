#pragma once

// A value as a view's record keeps it: blank, a number, a whole number, a Boolean or a text held
// in place, any other type (dates, times, bytes, 32-bit integers) in a QVariant. The rules read
// and the statements bind these values on every post: telling what a value holds is inline here,
// where a QVariant asks its meta-type out of line for every isNull and type test. A null QVariant
// of any type is kept as blank. Internal to db.

#include <QDate>
#include <QString>
#include <QVariant>
#include <utility>
#include <variant>

namespace db::detail {

class Value {
public:
    // In the order of the alternatives held.
    enum class Kind : unsigned char { Blank, Number, Whole, Boolean, Text, Other };

    Value() noexcept = default;
    explicit Value(double number) noexcept : held_(number) {}
    explicit Value(qint64 whole) noexcept : held_(whole) {}
    explicit Value(bool boolean) noexcept : held_(boolean) {}
    explicit Value(const QString& text) : held_(text) {}
    explicit Value(QString&& text) noexcept : held_(std::move(text)) {}
    explicit Value(const QVariant& value) { assign(value); }
    explicit Value(QVariant&& value) { assign(std::move(value)); }

    Kind kind() const noexcept { return Kind(held_.index()); }
    bool isNull() const noexcept { return held_.index() == 0; }
    const double* number() const noexcept { return std::get_if<double>(&held_); }
    const qint64* whole() const noexcept { return std::get_if<qint64>(&held_); }
    const bool* boolean() const noexcept { return std::get_if<bool>(&held_); }
    const QString* text() const noexcept { return std::get_if<QString>(&held_); }
    QString* text() noexcept { return std::get_if<QString>(&held_); }
    const QVariant* other() const noexcept { return std::get_if<QVariant>(&held_); }

    // The meta-type id the value has as a QVariant (QMetaType::UnknownType when blank).
    int typeId() const noexcept
    {
        switch (kind()) {
        case Kind::Blank: return QMetaType::UnknownType;
        case Kind::Number: return QMetaType::Double;
        case Kind::Whole: return QMetaType::LongLong;
        case Kind::Boolean: return QMetaType::Bool;
        case Kind::Text: return QMetaType::QString;
        case Kind::Other: break;
        }
        return std::get<QVariant>(held_).typeId();
    }

    QVariant toVariant() const
    {
        switch (kind()) {
        case Kind::Blank: return {};
        case Kind::Number: return *number();
        case Kind::Whole: return QVariant(qlonglong(*whole()));
        case Kind::Boolean: return *boolean();
        case Kind::Text: return *text();
        case Kind::Other: break;
        }
        return std::get<QVariant>(held_);
    }

    void clear() noexcept { held_.emplace<std::monostate>(); }
    // A number over the number held (no new alternative when it already holds one).
    void setNumber(double number) noexcept
    {
        if (double* held = std::get_if<double>(&held_))
            *held = number;
        else
            held_.emplace<double>(number);
    }

    void setBoolean(bool boolean) noexcept
    {
        if (bool* held = std::get_if<bool>(&held_))
            *held = boolean;
        else
            held_.emplace<bool>(boolean);
    }

    // A date over the date held (a walk reads a row's date into the slot of the last row's).
    void setDate(QDate date)
    {
        // A date a variant holds alone is written in place (data() would ask out of line).
        QVariant* held = std::get_if<QVariant>(&held_);
        if (held && held->isDetached() && held->typeId() == QMetaType::QDate)
            *const_cast<QDate*>(static_cast<const QDate*>(held->constData())) = date;
        else if (held && held->typeId() == QMetaType::QDate)
            *static_cast<QDate*>(held->data()) = date;
        else
            held_.emplace<QVariant>(date);
    }

private:
    template <typename V>
    void assign(V&& value)
    {
        if (value.isNull())
            return;
        switch (value.typeId()) {
        case QMetaType::Double: held_.emplace<double>(*static_cast<const double*>(value.constData())); return;
        case QMetaType::LongLong: held_.emplace<qint64>(*static_cast<const qlonglong*>(value.constData())); return;
        case QMetaType::Bool: held_.emplace<bool>(*static_cast<const bool*>(value.constData())); return;
        case QMetaType::QString: held_.emplace<QString>(*static_cast<const QString*>(value.constData())); return;
        default: held_.emplace<QVariant>(std::forward<V>(value)); return;
        }
    }

    std::variant<std::monostate, double, qint64, bool, QString, QVariant> held_;
};

} // namespace db::detail
