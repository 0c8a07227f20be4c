#pragma once

// The totals of the inventory report (Trs_env_F), each one aggregate query over the listed cards
// (the view's filter, bound values), written into the total table sb_tmp.
//
// Valuation: per currency (the card's foreign currency when it uses foreign prices, else the own
// currency) the remaining quantity K times the purchase price P (DOVIZ_ALIS or KPB_ALIS), with the
// purchase VAT V and discount D of the card:
//   prices include VAT   net = K·P / ((V+100)/100) · (100−D)/100     gross = K·P · (100−D)/100
//   prices exclude VAT   net = K·P · (100−D)/100                      gross = K·P · (V+100)/100 · (100−D)/100
// net into KPB_GIRENTUTARLARTOPLAMI, gross into KPB_CIKANTUTARLARTOPLAMI; the own-currency row
// first (also when zero), the others in the order the list first meets them; never converted.
//
// In/out: one row from the variant rows of the listed cards (all depots, or one depot; "" is the
// empty depot), scrap depots included: carried over + in, out, remaining, in both units, and the
// own-currency amounts in and out.

#include <QString>
#include <optional>

namespace db {
class Table;
}

namespace stock {

// The value of one card's remaining stock: {without VAT, with VAT}.
struct CardValue {
    double net = 0;
    double gross = 0;
};
CardValue cardValue(double remaining, double price, double vatPercent, double discountPercent, bool priceIncludesVat);

void valuationTotals(db::Table& cards, db::Table& totals, const QString& ownSymbol);

// depot: nullopt for all depots.
void inOutTotals(db::Table& cards, db::Table& totals, const std::optional<QString>& depot);

} // namespace stock
