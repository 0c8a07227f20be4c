#pragma once

// The arithmetic of one document line, computed from its inputs in one call. Which input the user
// (or a routine) changed decides the direction of the currency conversion: a changed own price
// gives the foreign price (÷ the selling rate), a changed foreign price the own price (× the
// buying rate), each once: the converted price is not converted back. A changed quantity or
// discount only recomputes the amounts from both prices as they stand; a changed VAT rate changes
// no amount. A converted price is kept at core::kPriceDecimals (the exact product of a price and a
// rate, without a double's tail); a typed price keeps its precision. The amounts are rounded at the
// decimals the company keeps their currency at, the way the totals round a line
// (kurus_amounts.h): gross = quantity × price rounded, after the discount = gross − (gross ×
// discount %) rounded, so no amount is stored with float residue.

#include <optional>

#include "core/helpers/money_rounding.h"

namespace documents {

// What asked for a line's recalculation.
enum class LineInput { OwnPrice, ForeignPrice, Quantity, Discount, Vat };

// The line's inputs as the buffer holds them; an empty input is nullopt and counts as 0.
struct LineInputs {
    std::optional<double> quantity;     // MIKTAR
    std::optional<double> ownPrice;     // KPB_FIYATI
    std::optional<double> foreignPrice; // DVZ_FIYATI
    std::optional<double> discount;     // ISK_YUZDE
    std::optional<double> vat;          // KDV_YUZDE
};

// The document's currency: `listed` when its symbol is a currency of the currency list; an empty
// or unlisted symbol converts either price into 0.
struct DocumentCurrency {
    bool listed = false;
    double buying = 0.0;
    double selling = 0.0;
    core::MoneyDecimals decimals; // the own and the foreign amounts' decimals (core::moneyDecimals)
};

// Every computed value of a line; the empty inputs come back as 0.
struct LineValues {
    double quantity = 0.0;
    double ownPrice = 0.0;
    double foreignPrice = 0.0;
    double discount = 0.0;
    double vat = 0.0;
    double ownGross = 0.0;     // KPB_TUTARI = MIKTAR × KPB_FIYATI, at the own decimals
    double foreignGross = 0.0; // DVZ_TUTARI
    double ownNet = 0.0;       // KPB_STR_TOP: after the line discount
    double foreignNet = 0.0;   // DVZ_STR_TOP
};

LineValues computeLine(const LineInputs& inputs, const DocumentCurrency& currency, LineInput changed);

// The amount after a line discount: amount − amount / (100 / discount), the amount itself without
// a discount (0). A discount of 100 gives 0, a negative one a surcharge.
double afterDiscount(double amount, double discount);

// The line amount after its discount as the line stores it: the rounded gross less its rounded
// discount, at `decimals` (the gross itself without a discount).
double roundedAfterDiscount(double gross, double discount, int decimals);
// a / b, and 0 when b is 0 (a zero rate gives zero, never a division by zero).
double safeDivide(double a, double b);

// The factor by which a stock card's foreign price in one currency becomes a price in the
// document's currency: the card currency's rate over the document's rate; 1 for the same
// currency, 0 when the document's rate is 0.
double currencyFactor(bool sameCurrency, double cardCurrencyRate, double documentRate);

} // namespace documents
