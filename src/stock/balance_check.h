#pragma once

// The check of the stock balances against their movements, run by the automatic repair: every
// variant's balance row must hold the sums of the variant's movements (one row per variant), and
// every card the totals of its non-scrap balance rows. What disagrees is recomputed from scratch.

#include <QStringList>

namespace core {
class TData;
}

namespace stock {

struct BalanceCheckReport {
    int variantsRecomputed = 0; // balance rows that disagreed with their movements (or were missing)
    int cardsRecomputed = 0;    // cards whose totals disagreed with their balance rows
    QStringList lines;          // one line per recomputed variant or card, for the report
};

// The variants and cards whose stored balances disagree with their movements (read only).
BalanceCheckReport findStockBalanceFaults(core::TData& data);

// Finds the disagreeing balances and recomputes them, in one transaction; no question or notice is
// shown meanwhile (the negative-balance offer and the card warnings stay quiet).
BalanceCheckReport repairStockBalances(core::TData& data);

} // namespace stock
