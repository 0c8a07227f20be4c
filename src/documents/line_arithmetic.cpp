#include "documents/line_arithmetic.h"

#include "core/helpers/money_rounding.h"

namespace documents {

double safeDivide(double a, double b)
{
    return b == 0.0 ? 0.0 : a / b;
}

double afterDiscount(double amount, double discount)
{
    if (discount == 0.0)
        return amount;
    return amount - amount / (100.0 / discount);
}

double currencyFactor(bool sameCurrency, double cardCurrencyRate, double documentRate)
{
    if (sameCurrency)
        return 1.0;
    return safeDivide(cardCurrencyRate, documentRate);
}

double roundedAfterDiscount(double gross, double discount, int decimals)
{
    if (discount == 0.0)
        return gross;
    return core::fromMinorUnits(
        core::toMinorUnits(gross, decimals) - core::toMinorUnits(gross * discount / 100.0, decimals), decimals);
}

LineValues computeLine(const LineInputs& inputs, const DocumentCurrency& currency, LineInput changed)
{
    LineValues v;
    v.quantity = inputs.quantity.value_or(0.0);
    v.ownPrice = inputs.ownPrice.value_or(0.0);
    v.foreignPrice = inputs.foreignPrice.value_or(0.0);
    v.discount = inputs.discount.value_or(0.0);
    v.vat = inputs.vat.value_or(0.0);
    // The price that was entered leads; the other follows through the document's currency.
    if (changed == LineInput::OwnPrice)
        v.foreignPrice = currency.listed ? core::roundedPrice(safeDivide(v.ownPrice, currency.selling)) : 0.0;
    else if (changed == LineInput::ForeignPrice)
        v.ownPrice = currency.listed ? core::roundedPrice(v.foreignPrice * currency.buying) : 0.0;
    // The amounts are what the line shows, at their currency's decimals, worked as the totals work
    // them (kurus_amounts.h): the gross rounded, the discount rounded from it, the rest after it.
    const int own = currency.decimals.own;
    const int foreign = currency.decimals.foreign;
    v.ownGross = core::roundedMoney(v.quantity * v.ownPrice, own);
    v.foreignGross = core::roundedMoney(v.quantity * v.foreignPrice, foreign);
    v.ownNet = roundedAfterDiscount(v.ownGross, v.discount, own);
    v.foreignNet = roundedAfterDiscount(v.foreignGross, v.discount, foreign);
    return v;
}

} // namespace documents
