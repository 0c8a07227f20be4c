/*
 * Runs the installers of the account rules one after another on the same TData, so that one call
 * attaches them all.
 */
#include "accounts/install.h"

#include "accounts/account_finder.h"
#include "accounts/rules/rules.h"
#include "core/data/data_modules.h"

namespace accounts {

void installAccountRules(core::TData& data, core::TData2&)
{
    installAccountCardRules(data);
    installNameListRules(data);
    installFinderFilter(data);
    installBalanceRules(data);
    installCurrencyRules(data);
    installMovementRules(data);
}

} // namespace accounts
