#pragma once

// The balance row of one account in one currency, recomputed from scratch from the account's
// movements in that currency. The sums are one indexed aggregate over c_hrkt
// (index CARINO, H_PARABIRIMI); duplicate rows of the currency without carried-over amounts are
// removed, an all-zero foreign row without limit use is removed, the own-currency row is kept.

#include <QString>

namespace accounts {

struct MovementSums {
    double debit = 0.0;  // sum of H_TUTAR of debit rows (TUTAR_TUR true)
    double credit = 0.0; // sum of H_TUTAR of credit rows (TUTAR_TUR false or empty)
};

// The sums of the movements of account `carino` that count in `symbol` (exact symbol).
MovementSums movementSums(double carino, const QString& symbol);

// Recomputes the balance row (symbol, carino) through the rules of `bakiye`. Leaves `cari` on the
// account when it exists; an unknown account changes nothing. Two or more rows of the symbol that
// keep carried-over amounts are not repaired: the duplicate warning is shown and nothing changes.
void carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle(const QString& symbol, double carino);

// Posting by difference: the balance row (symbol, carino) moves by `change` (the new movement's
// debit and credit less the old one's) through the same rules; the cost does not grow with the
// account's movements. A currency without a row, or with more than one, is recomputed in full.
void moveAccountBalance(const QString& symbol, double carino, const MovementSums& change);

// The balance card's "Bakiye Güncelle": recomputes every balance row of account `carino`, first
// the own currency, then each other symbol that occurs in any account movement or balance row of
// the company.
void recomputeAccountBalances(double carino);

} // namespace accounts
