#pragma once

// The number a QVariant holds, for the views' own reads. The types the store and the rules give
// numbers as (a double, a 64- or a 32-bit integer) are read in place; QVariant::toDouble converts
// every type but double through the meta-type system, which the post paths paid several times a
// post. A null of those types holds 0, as toDouble gives. Internal to db.

#include <QVariant>

#include "db/value.h"

namespace db::detail {

inline bool holdsNumberInPlace(const QVariant& v)
{
    const int type = v.typeId();
    return type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int;
}

inline double numberIn(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double: return *static_cast<const double*>(v.constData());
    case QMetaType::LongLong: return double(*static_cast<const qlonglong*>(v.constData()));
    case QMetaType::Int: return *static_cast<const int*>(v.constData());
    default: return v.toDouble();
    }
}

inline bool holdsNumberInPlace(const Value& v)
{
    if (v.number() || v.whole())
        return true;
    const QVariant* other = v.other();
    return other && holdsNumberInPlace(*other);
}

// The number of a value that holdsNumberInPlace, else as QVariant::toDouble gives it.
inline double numberIn(const Value& v)
{
    if (const double* number = v.number())
        return *number;
    if (const qint64* whole = v.whole())
        return double(*whole);
    return numberIn(v.toVariant());
}

} // namespace db::detail
