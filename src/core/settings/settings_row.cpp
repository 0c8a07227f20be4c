#include "core/settings/settings_row.h"

#include <QLatin1String>

#include "db/field.h"
#include "db/table.h"

namespace core {

namespace {

const db::Field* fieldOf(db::Table& table, const char* field)
{
    if (!table.isActive() || table.isEmpty())
        return nullptr;
    // By the name's own text: a rule names its setting with a literal, which the view finds again
    // by its address instead of hashing the name (settings are read on every post).
    return &table.fieldByName(field);
}

} // namespace

QString settingText(db::Table& table, const char* field)
{
    const db::Field* f = fieldOf(table, field);
    return f ? f->asString() : QString();
}

std::optional<double> settingNumber(db::Table& table, const char* field)
{
    const db::Field* f = fieldOf(table, field);
    if (!f || f->isNull())
        return std::nullopt;
    return f->asFloat();
}

bool settingOn(db::Table& table, const char* field)
{
    const db::Field* f = fieldOf(table, field);
    return f && f->asBoolean();
}

} // namespace core
