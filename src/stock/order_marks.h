#pragma once

// The cards marked for ordering: "Sipariş Et" (LOGICAL1) with "Sipariş Adedi" (NUMBER1) on the
// stock card. The stock list's order frame marks them; its "Siparişi Kaydet" has the purchase
// screen's order mode turn the marked cards of the list into one purchase invoice of the ordering
// firm, and then takes the marks off exactly those cards.

#include <QVariant>
#include <vector>

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace stock {

// Marks the card current in `stok` for ordering `quantity`; a quantity of 0 or less takes its mark
// off (and its quantity). Posted through the card's rules.
void markForOrder(db::Table& stok, double quantity);

// The keys (AUTO_STOKNO) of the marked cards among the rows `stok` lists, its position kept.
std::vector<QVariant> cardsMarkedForOrder(db::Table& stok);

// Takes the mark off the cards with these keys, in one transaction, and shows it in Data.stok.
void clearOrderMarks(core::TData& data, const std::vector<QVariant>& keys);

} // namespace stock
