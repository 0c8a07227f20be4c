#pragma once

// The balance of a debit and a credit and its word: equal gives 0 and "SIFIR", a larger credit
// gives credit - debit and "ALACAK", a larger debit gives debit - credit and "BORÇ".

#include <QString>

namespace db {
class Table;
}

namespace accounts {

struct Balance {
    double amount = 0.0;
    QString word;
};

Balance balanceOf(double debit, double credit);
// The same of two sums of money at `decimals` (their currency's, as the company keeps it): the
// balance as the sums show it, without a double's residue. The balance rows are written with it.
Balance moneyBalanceOf(double debit, double credit, int decimals);

// Fills DEVIR_BAKIYE(TUR), HAREKET_BAKIYE(TUR), TOPLAM_BORC, TOPLAM_ALACAK and
// TOPLAM_BAKIYE(TUR) of the balance row being edited; empty amounts become 0 first; every amount
// is written at the decimals of the row's currency PARASIMGE (the four sums too).
void applyBalanceArithmetic(db::Table& bakiye);

} // namespace accounts
