#pragma once

// The number a QVariant holds, for the views' own reads. The types the store and the rules give
// numbers as (a double, a 64- or a 32-bit integer) are read in place; QVariant::toDouble converts
// every type but double through the meta-type system, which the post paths paid several times a
// post. A null of those types holds 0, as toDouble gives. Internal to db.

#include <QVariant>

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

} // namespace db::detail
