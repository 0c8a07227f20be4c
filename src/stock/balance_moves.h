#pragma once

// A move by a movement's difference writes its variant's balance row and its card's totals with one
// UPDATE by key each, beside the views, when the balance row's and the card's post rules have no
// more to do than those writes: the remaining quantities, the negative-balance offer, the change
// moment and the card's warnings are done with them, and the views that hold the rows take the
// stored values (db::Table::rowWritten). Each returns false, having written nothing, when the
// rules have more to do; the caller then posts through the view as before. Both run inside the
// level of the movement's post or delete.

#include <QtGlobal>

#include "stock/recompute.h"

namespace core {
class TData;
}

namespace stock {

// The variant's one balance row after the move.
struct MovedBalanceRow {
    qint64 key = 0; // AUTO_SH_AYRINTINO
    double stockNo = 0;
    Variant variant;
    BalanceShare sums;                // its moved sums
    double carried = 0, carried2 = 0; // DEV_MIKTAR, BIRIM2_DEV_MIKTAR as stored
    bool amountsZero = false;         // TOPGIRISTUTARI and TOPCIKISTUTARI both zero
};
// False when the row now holds only zeros: its removal rule decides, through the view.
bool writeBalanceRowBeside(core::TData& data, const MovedBalanceRow& row);

// The card totals from its non-scrap balance rows.
struct CardTotals {
    double in = 0, out = 0, carried = 0, in2 = 0, out2 = 0, carried2 = 0;
};
// The card's totals written by the program (no user stamp), its remaining quantities and change
// moment with them. False when the card's own post has something to mend or refuse on it (its
// post rules are asked: a blank price or discount, the early-warning days, a quote in its name, a
// foreign-price card's symbol).
bool writeCardTotalsBeside(core::TData& data, double stockNo, const CardTotals& totals);

} // namespace stock
