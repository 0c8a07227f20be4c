/*
 * Runs the table-rule installers of the subsystems one after the other on a single pair of data
 * modules, the settings, user and company rules first.
 */
#include "app/program/table_rules.h"

#include "accounts/install.h"
#include "core/company/company_rules.h"
#include "core/data/data_modules.h"
#include "core/settings/settings_rules.h"
#include "core/users/user_rules.h"
#include "designs/design_store.h"
#include "instalments/engine.h"
#include "invoices/install.h"
#include "labels/rules.h"
#include "production/engine.h"
#include "stock/rules.h"

namespace app {

void installAllTableRules(core::TData& data, core::TData2& data2)
{
    core::installSettingsRules(data, data2);
    core::installUserRules(data, data2);
    core::installCompanyRules(data, data2);
    accounts::installAccountRules(data, data2);
    stock::installStockRules(data, data2);
    invoices::installInvoiceRules(data, data2);
    // The instalment, label and design installers take the first module only; the others are given
    // both.
    instalments::installInstalmentRules(data);
    labels::installLabelRules(data);
    designs::installDesignRules(data);
    production::installProductionRules(data, data2);
}

} // namespace app
