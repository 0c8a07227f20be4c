#pragma once

// Errors of the table store. Every message names the dataset it comes from the way the old
// desktop datasets did ("<dataset>: <message>"), so that texts matched by callers stay stable.

#include <QString>
#include <exception>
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
