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

double roundedAfterDiscount(double gross, double discount)
{
    if (discount == 0.0)
        return gross;
    return double(core::toHundredths(gross) - core::toHundredths(gross * discount / 100.0)) / 100.0;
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
        v.foreignPrice = currency.listed ? safeDivide(v.ownPrice, currency.selling) : 0.0;
    else if (changed == LineInput::ForeignPrice)
        v.ownPrice = currency.listed ? v.foreignPrice * currency.buying : 0.0;
    // The amounts are what the line shows, to the kuruş (cent), worked as the totals work them
    // (kurus_amounts.h): the gross rounded, the discount rounded from it, the rest after it.
    v.ownGross = core::roundedMoney(v.quantity * v.ownPrice);
    v.foreignGross = core::roundedMoney(v.quantity * v.foreignPrice);
    v.ownNet = roundedAfterDiscount(v.ownGross, v.discount);
    v.foreignNet = roundedAfterDiscount(v.foreignGross, v.discount);
    return v;
}

} // namespace documents
