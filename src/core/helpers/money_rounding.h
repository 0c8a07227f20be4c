#pragma once

// Amounts of money as the user sees them: rounded to hundredths (kuruş, cent), halves away from
// zero on the amount's decimal form (1.005 → 1.01 as it reads, not as its binary neighbour would).
// Every amount the program stores (movements, balances, totals, plan rows, spreadsheet cells) goes
// through here; unit prices and rates keep their own precision.

#include <QtGlobal>

namespace core {

// The amount in hundredths, rounded; 0 for NaN and infinities.
qint64 toHundredths(double amount);
// The amount rounded to hundredths, as a double (the value a two-decimal field shows).
double roundedMoney(double amount);
// A foreign amount (in hundredths) turned into the own currency at `rate`, rounded to hundredths.
qint64 turnedHundredths(qint64 foreignHundredths, double rate);

} // namespace core
