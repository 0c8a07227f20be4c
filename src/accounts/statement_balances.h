#pragma once

// The statement's balances from a start moment without reading the carried-over movements: when
// the listing holds every movement of the account from that moment on, the carry-over is the
// account's movement sums less the listed ones. The account's sums come from its covering index
// (CARINO, H_PARABIRIMI, TUTAR_TUR, H_TUTAR), the listed ones from the one ordered walk that gives
// the running balances anyway, so the movements before the start are never read from the table.
// Money is counted in hundredths (the kuruş the movement rules write), so a balance that comes
// back to zero is zero; the answer is the one carryOverTotals and runningBalances give (as
// recorded), or none where that cannot be shown from counts and sums alone.

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

#include "accounts/movement_totals.h"

namespace db {
class Table;
}

namespace accounts {

struct StatementBalances {
    CurrencyTotals carried; // as carryOverTotals gives them
    CurrencyTotals totals;  // the general totals: the carry-over and the listed movements
    RunningBalances running;
};

// The balances of the statement of account `carino` (above 0) listed in `listed` from `start`
// (on it, from `startTime` when given), counting each movement as recorded. None unless the
// listing is exactly the account's movements from that moment (no end moment or other criterion
// narrows it, no movement without a date), every listed amount, opening balance and carried sum
// is a whole number of hundredths and the carry-over's currencies can be put in their order; the
// caller then takes carryOverTotals and runningBalances.
std::optional<StatementBalances> balancesFromMoment(db::Table& listed, double carino, const QDate& start,
                                                    const std::optional<QTime>& startTime, const QString& ownSymbol);

} // namespace accounts
