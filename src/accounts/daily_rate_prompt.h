#pragma once

// The daily exchange-rate prompt: for each currency whose card asks for a daily rate and that has
// no rate dated today, "<ADI>(<SIMGESI>) Dövizinin Bugünkü Kurunu Şimdi Girmek İster Misiniz?"
// (title "SORU", Yes/No). The questions go through ui::messages(); the screens are reached through
// the steps below, so the sequence runs without widgets.
//
// The sequence, repeated until it stops:
//   1. the list is rebuilt (the rate view's filter is cleared first); an empty list stops;
//   2. the currencies are asked in their order; No goes to the next, and No to the last stops;
//   3. Yes stands Data.dvz_brm on that currency and asks for its rate: the currency card is opened
//      when it is not shown (it goes on to the rate form at once); when the card is shown and the
//      rate form is not, the card's "Yeni Kur Girişi" runs; when both are shown nothing opens;
//   4. back to 1: a currency that now has today's rate drops out, those answered No (and one whose
//      rate form was closed without a rate) are asked again.
// The user ends it by answering No to every remaining currency (Esc on the box answers No). A
// currency that can no longer be found on the card table is not asked again in the same run (its
// Yes would open the card on another currency).

#include <QDate>
#include <functional>

#include "accounts/currency_use.h"

namespace core {
class TData;
}

namespace accounts {

struct DailyRatePromptSteps {
    // The currency card is not shown: show it with the request for a new rate.
    std::function<void()> openCurrencyCard;
    // The card is shown and its rate form is not: the card's "Yeni Kur Girişi".
    std::function<void()> newRateOnCard;
    // Whether the currency card and its rate form are shown (asked after each Yes; unset: not shown).
    std::function<bool()> cardShown;
    std::function<bool()> rateFormShown;
};

QString dailyRateQuestion(const DailyRateCurrency& currency);

// Runs the prompt for `today`; gives the number of rate requests handed to the steps.
int runDailyRatePrompt(core::TData& data, const QDate& today, const DailyRatePromptSteps& steps);

} // namespace accounts
