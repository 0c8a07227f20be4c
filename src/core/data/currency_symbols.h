#pragma once

// The symbols of the currency cards, for the currency drop-downs of the stock and account screens.

#include <QStringList>

namespace core {

class TData;

// Every SIMGESI of the currency cards (Data.dvz_brm_2, its open state unchanged).
QStringList currencySymbols(TData& data);

} // namespace core
