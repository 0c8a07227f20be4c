#pragma once

// The settings tests' access to the one row of a settings table: a field by its name, and a
// value written into it (the row put into edit first).

#include <QString>
#include <QVariant>

#include "db/table.h"

namespace settingstest {

inline db::Field& field(db::Table& t, const char* name)
{
    return t.fieldByName(QString::fromLatin1(name));
}

inline void write(db::Table& t, const char* name, const QVariant& value)
{
    if (!t.isEditing())
        t.edit();
    field(t, name).setValue(value);
}

} // namespace settingstest
