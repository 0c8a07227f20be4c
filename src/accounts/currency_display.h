#pragma once

// What the currency screens show of a currency: the rates valid at a moment (the current one by
// default) and a rate in the form ",0.000;-,0.000".

#include <QDateTime>
#include <QString>

#include "core/helpers/rate_of_the_moment.h"

namespace accounts {

// The rates of `symbol` valid at `moment` in the company's rate table (0 and 0 when none).
core::ExchangeRates ratesAt(const QString& symbol, const QDateTime& moment = QDateTime::currentDateTime());

// A rate as the currency screens show it: ",0.000;-,0.000" (thousands separated, three decimals).
QString rateText(double rate);

// Whether the current currency of dvz_brm has at least one rate row.
bool currencyHasRates(double currencyKey);

} // namespace accounts
