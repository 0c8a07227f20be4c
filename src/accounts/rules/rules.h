#pragma once

// The installers of the account tables' rules, one per table family; installAccountRules
// (accounts/install.h) calls them all.

namespace core {
class TData;
}

namespace accounts {

void installBalanceRules(core::TData& data);
void installAccountCardRules(core::TData& data);
void installNameListRules(core::TData& data);
void installCurrencyRules(core::TData& data);
void installMovementRules(core::TData& data);

} // namespace accounts
