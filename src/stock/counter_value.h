#pragma once

// The counter-value of a movement's leading price, as a pure function of the price, the rates and
// whether the symbol is a known currency.

#include <optional>

namespace stock {

struct CounterValueInput {
    bool ownPriceLeads = true;                      // ISLEM
    std::optional<double> kpbFiyati = std::nullopt; // blank: nullopt
    std::optional<double> dvzFiyati = std::nullopt;
    bool knownCurrency = false; // DVZ_SIMGESI is a symbol of the currency list
    double dvzAlis = 0.0;
    double dvzSatis = 0.0;
};

// Own price leads: the foreign price = own price / selling rate (0 without a price, a known
// currency or a selling rate). Foreign price leads: the own price = foreign price x buying rate
// (0 without a price or a known currency). The price is kept at core::kPriceDecimals.
struct CounterValue {
    bool writesForeign = true; // true: the result is DVZ_FIYATI, false: KPB_FIYATI
    double price = 0.0;
};
CounterValue counterValue(const CounterValueInput& in);

// Average purchase price: sum / quantity (0 for no quantity), taken out of VAT when the card's
// prices exclude VAT and its purchase VAT rate is above 0.
double averagePurchasePrice(double amountSum, double quantitySum, bool pricesIncludeVat, double purchaseVat);

} // namespace stock
