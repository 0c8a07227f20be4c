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
    return &table.fieldByName(QLatin1String(field));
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
