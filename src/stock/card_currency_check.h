#pragma once

// The foreign-price check of a card's post: a card that uses foreign-currency prices needs a
// currency symbol that a currency card carries. The card's post rule refuses with this text, and
// so do the bulk writers that change cards without posting them one by one.

#include <QString>

namespace stock {

// The refusal's text ("Uyarı"), or an empty text when the card may be stored.
QString cardCurrencyRefusal(bool usesForeignPrices, const QString& symbol);

} // namespace stock
