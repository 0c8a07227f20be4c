#include "invoices/company_settings.h"

#include "core/data/data_modules.h"
#include "core/settings/auto_code.h"
#include "db/table.h"
#include "invoices/fields.h"

namespace invoices {

namespace {

const db::Field* fieldOf(db::Table& table, const char* field)
{
    if (!table.isActive() || table.isEmpty())
        return nullptr;
    return &fld(table, field);
}

} // namespace

QString companyText(core::TData& data, const char* field)
{
    const db::Field* f = fieldOf(data.i_ayar(), field);
    return f ? f->asString() : QString();
}

double companyNumber(core::TData& data, const char* field)
{
    return companyOptionalNumber(data, field).value_or(0.0);
}

std::optional<double> companyOptionalNumber(core::TData& data, const char* field)
{
    const db::Field* f = fieldOf(data.i_ayar(), field);
    if (!f || f->isNull())
        return std::nullopt;
    return f->asFloat();
}

bool companyOn(core::TData& data, const char* field)
{
    const db::Field* f = fieldOf(data.i_ayar(), field);
    return f && f->asBoolean();
}

QString defaultsText(core::TData& data, const char* field)
{
    const db::Field* f = fieldOf(data.dty_ayar(), field);
    return f ? f->asString() : QString();
}

std::optional<double> defaultsOptionalNumber(core::TData& data, const char* field)
{
    const db::Field* f = fieldOf(data.dty_ayar(), field);
    if (!f || f->isNull())
        return std::nullopt;
    return f->asFloat();
}

bool defaultsOn(core::TData& data, const char* field)
{
    const db::Field* f = fieldOf(data.dty_ayar(), field);
    return f && f->asBoolean();
}

QString invoiceRateChoice(core::TData& data)
{
    return companyText(data, "FATURADA_DOVIZ_KURU");
}

QString ownSymbol(core::TData& data)
{
    return companyText(data, "KPBSIMGE");
}

QString smallUnitSymbol(core::TData& data)
{
    return companyText(data, "ALPHA5");
}

QString numberText(std::optional<double> value)
{
    return value ? core::codeNumberText(*value) : QString();
}

} // namespace invoices
