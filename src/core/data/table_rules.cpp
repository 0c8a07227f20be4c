#include "core/data/table_rules.h"

#include "accounts/install.h"
#include "core/company/company_rules.h"
#include "core/data/data_modules.h"
#include "core/settings/settings_rules.h"
#include "core/users/user_rules.h"
#include "instalments/engine.h"
#include "invoices/install.h"
#include "labels/rules.h"
#include "production/engine.h"
#include "stock/rules.h"

namespace core {

void installTableRules(TData& data, TData2& data2)
{
    installSettingsRules(data, data2);
    installUserRules(data, data2);
    installCompanyRules(data, data2);
    accounts::installAccountRules(data, data2);
    stock::installStockRules(data, data2);
    invoices::installInvoiceRules(data, data2);
    instalments::installInstalmentRules(data);
    labels::installLabelRules(data);
    production::installProductionRules(data, data2);
}

} // namespace core
