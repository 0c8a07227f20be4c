#pragma once

// The recompute of a variant's balance row and of the card totals, and the average purchase
// prices. Balances are never adjusted by addition: every run sums the stored movements.

#include <QString>

#include "stock/variant.h"

namespace core {
class TData;
}

namespace stock {

// stokun_belirtilen_kriter_miktarlarini_guncelle: stands Data.stok on the card, rebuilds the
// variant's balance row from one indexed aggregate over its movements (duplicate rows of the
// variant are reduced to one), then the card totals from its non-scrap variant rows and, with the
// average-price option on, the card's purchase prices. A stock number of no card changes nothing.
void recomputeVariant(core::TData& data, double stockNo, const Variant& variant);

// stokun_belirtilen_parasimgesinde_ortalama_fiyat_guncelle: the average purchase price of the
// card in one currency (Data.stok stands on the card) into KPB_ALIS (own symbol) or DOVIZ_ALIS
// (the card's foreign symbol); the card is posted in every case.
void averagePriceInCurrency(core::TData& data, const QString& symbol, double stockNo);

} // namespace stock
