/*
 * Reads the settings the invoice rules need by naming a field and passing it on to the shared
 * setting readers of core. The company functions read from i_ayar and the defaults functions from
 * dty_ayar, both taken from data on each call, so nothing is cached here.
 */
#include "invoices/company_settings.h"

#include "core/data/data_modules.h"
#include "core/settings/auto_code.h"
#include "core/settings/company_settings.h"
#include "core/settings/settings_row.h"

namespace invoices {

QString companyText(core::TData& data, const char* field)
{
    return core::settingText(data.i_ayar(), field);
}

double companyNumber(core::TData& data, const char* field)
{
    // An empty number becomes 0 here; a caller that must tell it from a stored 0 uses
    // companyOptionalNumber.
    return companyOptionalNumber(data, field).value_or(0.0);
}

std::optional<double> companyOptionalNumber(core::TData& data, const char* field)
{
    return core::settingNumber(data.i_ayar(), field);
}

bool companyOn(core::TData& data, const char* field)
{
    return core::settingOn(data.i_ayar(), field);
}

QString defaultsText(core::TData& data, const char* field)
{
    return core::settingText(data.dty_ayar(), field);
}

std::optional<double> defaultsOptionalNumber(core::TData& data, const char* field)
{
    return core::settingNumber(data.dty_ayar(), field);
}

bool defaultsOn(core::TData& data, const char* field)
{
    return core::settingOn(data.dty_ayar(), field);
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
    return companyText(data, core::company_fields::kSmallCurrencySymbol);
}

QString numberText(std::optional<double> value)
{
    // Tests for presence, not for the amount, so a stored 0 is still written by codeNumberText.
    return value ? core::codeNumberText(*value) : QString();
}

} // namespace invoices
