#pragma once

// Amounts of money as the company keeps them: rounded once, at the decimals the company chose for
// their currency (the own currency's "KPB Küsürat Hassasiyeti", a foreign currency's "Döviz Birimi
// Küsürat Hassasiyeti": 0 to 4, two by default, core::moneyDecimals of the settings), halves away
// from zero on the amount's decimal form (1.005 → 1.01 at two decimals, as it reads, not as its
// binary neighbour would). Every amount the program stores (movements, balances, totals, plan
// rows) goes through here. Unit prices keep a precision of their own: a price converted from
// another currency is kept at kPriceDecimals (roundedPrice); rates keep theirs.

#include <QtGlobal>

namespace core {

// The decimals the company keeps its amounts at, per currency.
struct MoneyDecimals {
    int own = 2;     // NUMBER12
    int foreign = 2; // NUMBER13
    int of(bool foreignCurrency) const { return foreignCurrency ? foreign : own; }
    bool operator==(const MoneyDecimals&) const = default;
};

// The amount in units of its last kept decimal (hundredths at two decimals), rounded; 0 for NaN
// and infinities. `decimals` is 0 to 4.
qint64 toMinorUnits(double amount, int decimals);
// Those units as the amount (an exact decimal, as a double).
double fromMinorUnits(qint64 units, int decimals);
// The amount rounded to `decimals`, as a double (the value a field of that many decimals shows).
double roundedMoney(double amount, int decimals);
// An amount of one currency (in its units) turned at `rate` into another, rounded to its decimals.
qint64 turnedMinorUnits(qint64 units, int decimals, double rate, int toDecimals);

// The decimals a unit price converted from another currency (a price × a rate, a price ÷ a rate)
// is kept at: the exact product of a price and a rate of four decimals each, and far below what
// any amount shows of a quotient.
inline constexpr int kPriceDecimals = 8;
// The converted price at kPriceDecimals, halves to the even neighbour on its decimal form: 1234,56
// × 36,9999 is 45678,596544, not the double's 45678,59654399999.
double roundedPrice(double price);

} // namespace core
