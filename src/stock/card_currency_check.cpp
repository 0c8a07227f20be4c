/*
 * Tests a card's foreign-price switch and symbol in a fixed order (switch off, symbol blank,
 * symbol unknown), so a card with the switch off passes whatever its symbol.
 */
#include "stock/card_currency_check.h"

#include "accounts/store.h"

namespace stock {

QString cardCurrencyRefusal(bool usesForeignPrices, const QString& symbol)
{
    if (!usesForeignPrices)
        return {};
    if (symbol.isEmpty())
        return QStringLiteral("Döviz Fiyatlarını Kullanacaksanız, Döviz Simgesini Belirtmelisiniz.");
    if (!accounts::isKnownCurrency(symbol))
        return QStringLiteral("Belittiğiniz Döviz Simgesi,Döviz Kayıtlarınızda Mevcut Değil! ");
    return {};
}

} // namespace stock
