#pragma once

// Inline looks at a QVariant for the store's hot paths (field reads, binds, normalising a write).
// QVariant::typeId() and isNull() are calls into the library; its value types keep their type and
// null mark in place, where these read them.

#include <QMetaType>
#include <QVariant>

namespace db::detail {

// The type id, 0 for an invalid value: as QVariant::typeId().
inline int typeIdOf(const QVariant& v)
{
    return v.data_ptr().typeId();
}

// No value: invalid, or null as QVariant::isNull() reports it (the null mark, or a null pointer).
inline bool isBlank(const QVariant& v)
{
    const QVariant::Private& d = v.data_ptr();
    switch (d.typeId()) {
    case QMetaType::UnknownType: return true;
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return d.is_null;
    default: return v.isNull();
    }
}

// The number a value holds, read in place for the usual number types (a double, an integer column
// as SQLite gives it, a Boolean); anything else as QVariant::toDouble() converts it.
inline double numberIn(const QVariant& v)
{
    const QVariant::Private& d = v.data_ptr();
    switch (d.typeId()) {
    case QMetaType::Double: return *static_cast<const double*>(v.constData());
    case QMetaType::LongLong: return double(*static_cast<const qlonglong*>(v.constData()));
    case QMetaType::Int: return double(*static_cast<const int*>(v.constData()));
    case QMetaType::Bool: return *static_cast<const bool*>(v.constData()) ? 1.0 : 0.0;
    default: return v.toDouble();
    }
}

} // namespace db::detail
