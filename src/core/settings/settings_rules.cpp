/*
 * Attaches the rules of the settings tables, invoice defaults included, in one call; it must run
 * before `prg_ayar` opens, because the open hook makes its row.
 */
#include "core/settings/settings_rules.h"

#include "core/data/data_modules.h"
#include "core/settings/company_settings_rules.h"
#include "core/settings/invoice_defaults_rules.h"
#include "core/settings/program_settings_rules.h"

namespace core {

void installSettingsRules(TData& data, TData2& data2)
{
    installCompanySettingsRules(data.i_ayar());
    installInvoiceDefaultsRules(data.dty_ayar());
    installProgramSettingsRules(data.g_ayar());
    installProgramOptionsRules(data2.prg_ayar());
}

} // namespace core
