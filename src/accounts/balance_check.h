#pragma once

// The check of the account balances against their movements, run by the automatic repair: the
// balance row of an account in a currency must hold the debit and credit sums of the account's
// movements held in that currency. The rows that disagree (or are missing) are recomputed.

#include <QStringList>

namespace accounts {

struct AccountBalanceReport {
    int recomputed = 0; // balance rows recomputed
    QStringList lines;  // "Cari <code> <name> (<symbol>)" per recomputed row
};

// The (account, currency) pairs whose balance row disagrees with the movements (read only).
AccountBalanceReport findAccountBalanceFaults();

// Finds them and recomputes them, in one transaction; the limit warnings stay quiet meanwhile.
AccountBalanceReport repairAccountBalances();

} // namespace accounts
