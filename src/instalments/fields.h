#pragma once

// Field reads of the instalment rules by the names the tables use.

#include <QString>

#include "db/table.h"
#include "platform/app_state.h"

namespace instalments {

inline db::Field& fieldOf(db::Table& t, const char* name)
{
    return t.fieldByName(QString::fromLatin1(name));
}
inline const db::Field& fieldOf(const db::Table& t, const char* name)
{
    return t.fieldByName(QString::fromLatin1(name));
}
inline QString text(const db::Table& t, const char* name)
{
    return fieldOf(t, name).asString();
}
inline double number(const db::Table& t, const char* name)
{
    return fieldOf(t, name).asFloat();
}
inline bool flagOf(const db::Table& t, const char* name)
{
    return fieldOf(t, name).asBoolean();
}
inline bool isSet(platform::Flag f)
{
    return platform::appState().flag(f);
}

inline double remembered(platform::Slot<double> slot)
{
    return platform::appState().value(slot);
}
inline void remember(platform::Slot<double> slot, double value)
{
    platform::appState().setValue(slot, value);
}

} // namespace instalments
