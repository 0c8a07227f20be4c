#pragma once

// The grouped stock movements (Trs_hgp_F): the movements the movement report lists, summed per
// currency and stock group (tag 1) or per currency and stock (tag 2) into the work table
// sg_hrkt, by one aggregate query over the listed movements. Rows come in the order their keys are
// first met in the list. A row per stock also takes the stock's code, name and unit of the first
// movement met and, when the card exists, its purchase and sale prices as the preset unit prices
// (the price totals follow: quantity in × entry price, quantity out × exit price). A special code
// that reads as a whole number adds to the second-unit sums (out: NUMBER1, in: NUMBER2); any
// other special code adds nothing.
//
// The table's own rules (installGroupedMovementRules) keep the price totals right while the user
// edits a quantity or a unit price.

#include <QStringList>

namespace core {
class TData2;
}
namespace db {
class Table;
}

namespace stock {

enum class Grouping { ByStockGroup = 1, ByStock = 2 };

// Empties sg_hrkt and fills it from the listed movements; returns the number of rows.
int groupMovements(db::Table& movements, db::Table& grouped, Grouping grouping);

// The names of the grouped rows whose stock card cannot be found (rows per stock group have none).
QStringList rowsWithoutCard(db::Table& grouped);

void installGroupedMovementRules(core::TData2& data2);

} // namespace stock
