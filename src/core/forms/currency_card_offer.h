#pragma once

// The question the stock and the account movement screens ask when "Dövizli İşlem " is ticked while
// no currency is on file.

#include <functional>

namespace core {

// "Hiç Döviz Kaydınız Yok! ... Döviz Kaydını Şimdi Yapmak İster Misiniz?" ("Uyarı", Yes/No/Cancel);
// Yes opens `currencyCard`. True when the card was opened (the screen then fills its lists again).
bool offerCurrencyCard(const std::function<void()>& currencyCard);

} // namespace core
