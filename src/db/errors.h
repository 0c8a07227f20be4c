#pragma once

// Errors of the table store. Every message names the dataset it comes from the way the old
// desktop datasets did ("<dataset>: <message>"), so that texts matched by callers stay stable.

#include <QString>
#include <exception>
#include <optional>
#include <stdexcept>

namespace db {

// Any failure of the table store: SQLite errors, wrong state, bad values, missing tables.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// A persistent field of a view that is not a column of its table. The text is exactly
// "<dataset>: Field '<FIELD>' not found" (the start-up upgrade loop matches it).
class FieldNotFoundError : public Error {
public:
    FieldNotFoundError(const QString& dataSet, const QString& field);
    const QString& dataSet() const { return dataSet_; }
    const QString& field() const { return field_; }

private:
    QString dataSet_;
    QString field_;
};

// What a refused text was meant to be, for the wording of its refusal.
// TooLong: a text longer than a field that refuses, rather than cuts, what does not fit.
enum class RefusedAs { Number, WholeNumber, TooLarge, Date, Time, DateTime, Choice, TooLong };

// The refusal of `text` for a field with the caption `caption`, in Turkish ("\"Miktar\" alanına
// yazılan \"abc\" bir sayı değil. …", without a caption "Yazılan \"abc\" …"); a long text is shown
// by its beginning. `limit` is the field's width, for TooLong.
QString refusedValueText(const QString& caption, const QString& text, RefusedAs what, int limit = 0);

// A value refused by a field (a text that is no number, date or time of the field, a number too
// large, an integer out of range). Its text is for the user: Turkish, naming the field by its
// caption, without the dataset's name.
class ValueError : public Error {
public:
    ValueError(const QString& field, const QString& message);
    // The refusal of `text` as refusedValueText words it.
    ValueError(const QString& field, const QString& caption, const QString& text, RefusedAs what, int limit = 0);
    const QString& field() const { return field_; }
    // The same refusal told with another caption (a grid's column title), where it was worded
    // from its parts; else the message as it is.
    QString messageWith(const QString& caption) const;

private:
    QString field_;
    QString text_;
    std::optional<RefusedAs> what_;
    int limit_ = 0;
};

// Silent cancellation of the running operation. A Before handler throws it (after showing any
// message itself); the operation stops with nothing written and the exception travels to the
// caller, whose top level ignores it without a message. It is deliberately not a db::Error.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Throws db::Abort.
[[noreturn]] void abort();

} // namespace db
