#pragma once

// The drop-down lists of the account reports' criteria.

#include <QStringList>

namespace accounts {

// The account group names of the name lists, in Turkish order.
QStringList accountGroupNames();
// The own-currency symbol followed by every currency symbol, in the currencies' order.
QStringList currencySymbolsWithOwn();

} // namespace accounts
