#pragma once

// The balances of a variant and of its card: the full recompute from the stored movements (the
// repair, the recompute commands and the checks), the move by a movement's difference that every
// post uses, and the average purchase prices.

#include <QString>

#include "stock/variant.h"

namespace core {
class TData;
}

namespace stock {

// A movement's part in its variant's balance row: quantity, second-unit quantity and own-currency
// amount, on the in or the out side (TUTAR_TUR true is out).
struct BalanceShare {
    double in = 0, out = 0, in2 = 0, out2 = 0, inAmount = 0, outAmount = 0;
    BalanceShare operator-() const { return {-in, -out, -in2, -out2, -inAmount, -outAmount}; }
    BalanceShare operator-(const BalanceShare& o) const { return *this + -o; }
    BalanceShare operator+(const BalanceShare& o) const
    {
        return {in + o.in, out + o.out, in2 + o.in2, out2 + o.out2, inAmount + o.inAmount, outAmount + o.outAmount};
    }
};

// The share of a movement from its direction, quantity, second-unit quantity and own amount.
BalanceShare movementShare(bool out, double miktar, double birim2Miktari, double kpbTutari);

// stokun_belirtilen_kriter_miktarlarini_guncelle: stands Data.stok on the card, rebuilds the
// variant's balance row from one indexed aggregate over its movements (duplicate rows of the
// variant are reduced to one), then the card totals from its non-scrap variant rows and, with the
// average-price option on, the card's purchase prices. A stock number of no card changes nothing.
void recomputeVariant(core::TData& data, double stockNo, const Variant& variant);

// Posting by difference: the variant's balance row moves by `change` (the new movement's share less
// the old one's), then the card totals as in the recompute. The cost does not grow with the
// variant's movements. A variant without a row, or with more than one, is recomputed in full.
// Called only by a movement's after-post and after-delete rules, inside the level of that post or
// delete: it opens no level of its own, a failure rolls back the movement's whole level.
void moveVariantBalance(core::TData& data, double stockNo, const Variant& variant, const BalanceShare& change);

// stokun_belirtilen_parasimgesinde_ortalama_fiyat_guncelle: the average purchase price of the
// card in one currency (Data.stok stands on the card) into KPB_ALIS (own symbol) or DOVIZ_ALIS
// (the card's foreign symbol); the card is posted in every case.
void averagePriceInCurrency(core::TData& data, const QString& symbol, double stockNo);

} // namespace stock
