#pragma once

// Totals per currency of account movements for the movement report and the statement, computed
// by grouped queries over the listed rows (bound values) and, for the statement's running
// balances, one ordered walk kept in memory: a report never writes into the movements.
//
// Two ways of counting a movement:
//   as recorded       H_TUTAR into the row of H_PARABIRIMI;
//   in own currency   KPB_TUTAR into the own-currency row when above 0, else DOVIZ_TUTAR into the
//                     row of DOVIZ_SIMGE when above 0, else nowhere.
// A movement with TUTAR_TUR true is a debit, any other a credit.

#include <QDate>
#include <QHash>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

namespace db {
class Table;
}

namespace accounts {

struct CurrencyTotal {
    QString symbol;
    double debit = 0;
    double credit = 0;
};
using CurrencyTotals = std::vector<CurrencyTotal>;

// The row of `symbol`, appended (zero) when there is none.
CurrencyTotal& totalOf(CurrencyTotals& totals, const QString& symbol);

// The totals of the rows `listed` shows (its filter): the own-currency row first (also when it
// stays zero), then the others in the order the movements first meet them.
CurrencyTotals listedMovementTotals(db::Table& listed, const QString& ownSymbol, bool inOwnCurrency);

// The year-opening balances of an account (DEVIR_BORC / DEVIR_ALACAK of its balance rows), in the
// order of those rows.
CurrencyTotals openingBalances(double carino);

// The amount carried over to a start moment: the own-currency row, the account's opening
// balances, then its movements dated before `start` (or on it, before `startTime`). A movement at
// exactly the start moment is not carried over. `carino` 0: the movements of every account.
CurrencyTotals carryOverTotals(double carino, const QDate& start, const std::optional<QTime>& startTime,
                               const QString& ownSymbol, bool inOwnCurrency);

// Writes the totals into a subtotal table (ch_tmp, cha_tmp): the old rows go, one row per total
// with its balance and word; `marker` goes into ALPHA1 ("UST" for carry-over rows).
void writeTotals(db::Table& target, const CurrencyTotals& totals, const QString& marker = {});

// The running balance of a movement: the balance of its currency's row after it, "B", "A" or "S".
struct RunningBalance {
    double amount = 0;
    QString word;
};
using RunningBalances = QHash<qint64, RunningBalance>; // by AUTO_CHAREKETNO

// Starting from `seed` (the carry-over), adds the movements `listed` shows in its current order
// and gives each its running balance; `totals` ends as the general totals. A movement that adds
// nothing takes the balance of the row touched last.
RunningBalances runningBalances(db::Table& listed, CurrencyTotals& totals, const QString& ownSymbol,
                                bool inOwnCurrency);

// "B" / "A" / "S" of a balance.
QString runningWord(double debit, double credit);

} // namespace accounts
