/*
 * Asks whether to enter a currency now and runs the caller's screen on Yes.
 */
#include "core/forms/currency_card_offer.h"

#include <QString>

#include "ui/messages.h"

namespace core {

bool offerCurrencyCard(const std::function<void()>& currencyCard)
{
    const ui::Answer answer = ui::messages().question(
        QStringLiteral("Uyarı"),
        QStringLiteral("Hiç Döviz Kaydınız Yok!\r\rDövizli İşlem Yapabilmeniz İçin\rDöviz Kaydı Yapmalısınız.\r\r"
                       "Döviz Kaydını Şimdi Yapmak İster Misiniz?"),
        ui::Buttons::YesNoCancel);
    // No, Cancel and a missing callback count alike: nothing opens and the lists need no refill.
    if (answer != ui::Answer::Yes || !currencyCard)
        return false;
    currencyCard();
    return true;
}

} // namespace core
