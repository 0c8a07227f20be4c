#pragma once

namespace core {
class TData;
class TData2;
} // namespace core

namespace accounts {

// Attaches the rules of the account cards, name lists, movements, balances, currencies and
// rates to their views in the data modules.
void installAccountRules(core::TData& data, core::TData2& data2);

} // namespace accounts
