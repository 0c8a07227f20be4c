#pragma once

// Writes of a buffer field that a document's rules make while they derive one value from another:
// a field is assigned only when its value changes (or it is blank), so that an unchanged value
// does not notify the screens and the other rules again.

#include <QString>
#include <optional>

#include "db/field.h"

namespace documents {

inline void put(db::Field& f, double value)
{
    if (f.isNull() || f.asFloat() != value)
        f.setAsFloat(value);
}

inline void putText(db::Field& f, const QString& value)
{
    if (f.asString() != value)
        f.setAsString(value);
}

// The field's number, none when it is blank.
inline std::optional<double> optionalOf(const db::Field& f)
{
    return f.isNull() ? std::nullopt : std::optional<double>(f.asFloat());
}

} // namespace documents
