/*
 * Asks for missing daily rates in a loop that rebuilds its list from the database on every pass,
 * so a rate entered through the steps is noticed without being reported back. Cards that cannot be
 * located are collected in a set that lasts for one run and is taken out of each new list.
 */
#include "accounts/daily_rate_prompt.h"

#include <QSet>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "ui/messages.h"

namespace accounts {

namespace {

// The list of one pass: the flagged currencies without a rate dated today, less those that could
// not be found on the card table in this run.
QList<DailyRateCurrency> currenciesToAsk(core::TData& data, const QDate& today, const QSet<double>& lost)
{
    db::Table& rates = data.aktif_kur();
    if (rates.isActive()) {
        rates.setFilter(QString());
        rates.setFiltered(false);
    }
    QList<DailyRateCurrency> out = currenciesWithoutRateOn(today);
    // Exact comparison of doubles works because both keys were read from the same column without
    // arithmetic.
    out.removeIf([&lost](const DailyRateCurrency& c) { return lost.contains(c.key); });
    return out;
}

} // namespace

QString dailyRateQuestion(const DailyRateCurrency& currency)
{
    return currency.name + QStringLiteral("(") + currency.symbol + QStringLiteral(")")
        + QStringLiteral(" Dövizinin Bugünkü Kurunu Şimdi Girmek İster Misiniz?");
}

int runDailyRatePrompt(core::TData& data, const QDate& today, const DailyRatePromptSteps& steps)
{
    db::Table& cards = data.dvz_brm();
    if (!cards.isActive())
        return 0;
    QSet<double> lost;
    int requests = 0;
    for (;;) {
        // Must stay alive for the whole pass, since `taken` points into this list.
        const QList<DailyRateCurrency> due = currenciesToAsk(data, today, lost);
        const DailyRateCurrency* taken = nullptr;
        for (const DailyRateCurrency& currency : due) {
            if (ui::messages().question(QStringLiteral("SORU"), dailyRateQuestion(currency), ui::Buttons::YesNo)
                == ui::Answer::Yes) {
                taken = &currency;
                break;
            }
        }
        // Reached both when the list is empty and when every question was answered No.
        if (!taken)
            return requests;
        if (!cards.locate(QStringLiteral("AUTO_DVZ_BRMNO"), {taken->key})) {
            // Without this the same currency would return on the next pass, as it still has no
            // rate.
            lost.insert(taken->key);
            continue;
        }
        // Both states are read before anything opens, so a card opened below does not also count
        // as shown in this pass.
        const bool cardShown = steps.cardShown && steps.cardShown();
        const bool rateFormShown = steps.rateFormShown && steps.rateFormShown();
        if (!cardShown) {
            // Counted even when the step is unset; with card and rate form both shown, nothing is
            // counted and the loop asks again.
            ++requests;
            if (steps.openCurrencyCard)
                steps.openCurrencyCard();
        } else if (!rateFormShown) {
            ++requests;
            if (steps.newRateOnCard)
                steps.newRateOnCard();
        }
    }
}

} // namespace accounts
