/*
 * Computes prices from plain values alone: the leading side decides which price is derived, and
 * missing input gives 0 instead of an error.
 */
#include "stock/counter_value.h"

#include "core/helpers/money_rounding.h"
#include "core/helpers/rate_arithmetic.h"
#include "stock/quantity.h"

namespace stock {

CounterValue counterValue(const CounterValueInput& in)
{
    if (in.ownPriceLeads) {
        if (in.kpbFiyati && in.knownCurrency && in.dvzSatis != 0.0)
            return {true, core::roundedPrice(core::guvenli_bolme(in.dvzAlis, in.dvzSatis, *in.kpbFiyati))};
        return {true, 0.0};
    }
    if (in.dvzFiyati && in.knownCurrency)
        return {false, core::roundedPrice(core::carpim_hesapla(in.dvzAlis, in.dvzSatis, *in.dvzFiyati))};
    return {false, 0.0};
}

double averagePurchasePrice(double amountSum, double quantitySum, bool pricesIncludeVat, double purchaseVat)
{
    double average = quantityIsZero(quantitySum) ? 0.0 : amountSum / quantitySum;
    // A sum of 236 over 2 pieces averages 118; with 18 percent VAT to take out it becomes 118 /
    // 1.18 = 100.
    if (!pricesIncludeVat && purchaseVat > 0.0)
        average = average / ((purchaseVat + 100.0) / 100.0);
    return average;
}

} // namespace stock
