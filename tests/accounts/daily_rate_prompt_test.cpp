// The daily exchange-rate prompt's question sequence, from a scripted user: which currencies are
// asked, in what order, how often, what each Yes opens, and that the prompt always ends.

#include <gtest/gtest.h>

#include "accounts/account_flags.h"
#include "accounts/daily_rate_prompt.h"
#include "accounts_fixture.h"
#include "db/table.h"

namespace kvtest {
namespace {

// Runs the daily rate prompt against a real currency table, with every question answered from a
// script queued beforehand and the forms replaced by callbacks. A callback stands in for the user:
// it notes which currency the table is on and, if the script says so, stores a rate for today,
// which is what takes that currency out of later passes. The prompt's return value and the
// leftover expectations are then compared with the script. Flags and rates have to be in place
// before the run, and the questions queued before it too.
const QDate kToday(2026, 6, 15);

class DailyRatePrompt : public ::testing::Test, public AccountsFixture {
protected:
    // GBP joins USD and EUR, so that a pass can have a currency between or after answered ones.
    DailyRatePrompt() { addCurrency(QStringLiteral("GBP"), QStringLiteral("Sterlin")); }

    // Returns void because ASSERT_TRUE needs it; a symbol that is not found leaves this helper
    // only, and the calling test goes on.
    void flag(const QStringList& symbols)
    {
        db::Table& c = data().dvz_brm();
        for (const QString& s : symbols) {
            ASSERT_TRUE(c.locate(QStringLiteral("SIMGESI"), {s}));
            c.edit();
            c.fieldByName(QStringLiteral("GUNLUKKURGIRISUYARISI")).setAsBoolean(true);
            c.post();
        }
    }
    QString currentSymbol() { return data().dvz_brm().fieldByName(QStringLiteral("SIMGESI")).asString(); }
    // Builds the expected text from the stored record, so the currency must be locatable. The
    // table is left on that record.
    QString question(const QString& symbol)
    {
        db::Table& c = data().dvz_brm();
        EXPECT_TRUE(c.locate(QStringLiteral("SIMGESI"), {symbol}));
        return accounts::dailyRateQuestion({c.fieldByName(QStringLiteral("AUTO_DVZ_BRMNO")).asFloat(), symbol,
                                            c.fieldByName(QStringLiteral("ADI")).asString()});
    }
};

// One question of the script: the currency asked, the answer, and for a Yes whether the rate form
// is saved with today's rate (otherwise it is closed without one).
struct Step {
    const char* asked;
    bool yes = false;
    bool saved = false;
};

TEST_F(DailyRatePrompt, AsksByThePassesUntilEveryCurrencyHasItsRateOrIsAnsweredNo)
{
    struct Case {
        const char* name;
        QStringList flagged;
        QStringList ratedToday;
        // A rate from the day before must not count as today's: with USD rated today and EUR
        // yesterday, only EUR is asked.
        QStringList ratedYesterday;
        // What the prompt is told is already open. With no card it opens one, with the card alone
        // it asks for a new rate there, and with both it opens nothing.
        bool cardShown, rateFormShown;
        std::vector<Step> script;
        QStringList requests; // "card USD": the card opened on USD; "on card USD": its new rate
    };
    // A pass with a Yes is followed by another over the currencies still without a rate. With USD,
    // EUR and GBP flagged, Yes, No, Yes leaves EUR alone for the second pass, and its saved rate
    // ends the run. A No holds for its pass only.
    const Case cases[] = {
        {"nothing flagged", {}, {}, {"USD"}, false, false, {}, {}},
        {"every flagged currency has today's rate", {"USD", "EUR"}, {"USD", "EUR"}, {}, false, false, {}, {}},
        {"today's rate is not asked, yesterday's is", {"USD", "EUR"}, {"USD"}, {"EUR"}, false, false, {{"EUR"}}, {}},
        {"No to the first, Yes to the second: the first is asked again",
         {"USD", "EUR"},
         {},
         {},
         false,
         false,
         {{"USD"}, {"EUR", true, true}, {"USD"}},
         {"card EUR"}},
        {"a rate form closed without a rate asks the same currency again",
         {"USD"},
         {},
         {},
         false,
         false,
         {{"USD", true}, {"USD", true}, {"USD"}},
         {"card USD", "card USD"}},
        {"several, each entered in turn",
         {"USD", "EUR", "GBP"},
         {},
         {},
         false,
         false,
         {{"USD", true, true}, {"EUR"}, {"GBP", true, true}, {"EUR", true, true}},
         {"card USD", "card GBP", "card EUR"}},
        {"the card shown, its rate form not: the card's new rate",
         {"USD"},
         {},
         {},
         true,
         false,
         {{"USD", true, true}},
         {"on card USD"}},
        {"the card and its rate form shown: nothing opens, asked again",
         {"USD"},
         {},
         {},
         true,
         true,
         {{"USD", true}, {"USD"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no rates and no currency asking for one.
        db::Query(program.companyDatabase(), QStringLiteral("DELETE FROM dvz_dty")).exec();
        db::Query(program.companyDatabase(), QStringLiteral("UPDATE dvz_brm SET GUNLUKKURGIRISUYARISI = 0")).exec();
        // The SQL above went past the open tables, so they are reread before flag() edits them.
        data().dvz_brm().refresh();
        data().dvz_dty().refresh();
        flag(c.flagged);
        for (const QString& s : c.ratedToday)
            addRate(s, kToday, QTime(9, 0), 1, 1);
        for (const QString& s : c.ratedYesterday)
            addRate(s, kToday.addDays(-1), QTime(9, 0), 1, 1);
        std::size_t yesSeen = 0;
        // Points into the case's script, which outlives the run. Only Yes steps are kept, since a
        // No opens nothing.
        std::vector<const Step*> yeses;
        for (const Step& step : c.script) {
            // Queuing also moves the currency table, through question(), to the last scripted
            // currency; the prompt has to position it itself before a callback.
            boxes->expectMessage(step.yes ? ui::Answer::Yes : ui::Answer::No,
                                 {.title = QStringLiteral("SORU"),
                                  .text = question(QString::fromLatin1(step.asked)),
                                  .icon = ui::Icon::Question,
                                  .buttons = ui::Buttons::YesNo});
            if (step.yes)
                yeses.push_back(&step);
        }
        QStringList requests;
        const auto request = [&](const QString& how) {
            requests << how + QStringLiteral(" ") + currentSymbol();
            // More openings than scripted Yes answers would index past the end; the lambda returns
            // void so that ASSERT_LT can be used in it.
            ASSERT_LT(yesSeen, yeses.size());
            const Step& step = *yeses[yesSeen++];
            EXPECT_EQ(currentSymbol(), QString::fromLatin1(step.asked));
            if (step.saved)
                addRate(currentSymbol(), kToday, QTime(10, 0), 2, 2);
        };
        accounts::DailyRatePromptSteps steps;
        steps.openCurrencyCard = [&] { request(QStringLiteral("card")); };
        steps.newRateOnCard = [&] { request(QStringLiteral("on card")); };
        steps.cardShown = [&] { return c.cardShown; };
        steps.rateFormShown = [&] { return c.rateFormShown; };
        const int handed = accounts::runDailyRatePrompt(data(), kToday, steps);
        EXPECT_EQ(requests, c.requests);
        // The result counts openings, not Yes answers: with the card and rate form both shown, one
        // Yes still gives 0.
        EXPECT_EQ(handed, c.requests.size());
        EXPECT_EQ(boxes->pending(), 0u);
        boxes->reset();
    }
}

TEST_F(DailyRatePrompt, ACurrencyTheCardTableCannotFindIsNotAskedAgainInTheSameRun)
{
    flag({"USD", "EUR"});
    // Hides USD from the card table while its flag stays set in the database, so the prompt can
    // ask about it but not locate it.
    data().dvz_brm().setFilter(QStringLiteral("SIMGESI <> 'USD'"));
    data().dvz_brm().setFiltered(true);
    // question() would fail here because it locates USD in the filtered table, so the key is read
    // by a direct query.
    const QString usd = [&] {
        db::Query q(program.companyDatabase(),
                    QStringLiteral("SELECT AUTO_DVZ_BRMNO FROM dvz_brm WHERE SIMGESI = 'USD'"));
        q.open();
        return accounts::dailyRateQuestion(
            {q.field(0).asFloat(), QStringLiteral("USD"), QStringLiteral("Amerikan Doları")});
    }();
    // One question for each currency: the Yes that leads nowhere must not bring USD up again, or
    // the run would never end.
    boxes->expectMessage(ui::Answer::Yes, {.text = usd});
    boxes->expectMessage(ui::Answer::No, {.text = question(QStringLiteral("EUR"))});
    int opened = 0;
    accounts::DailyRatePromptSteps steps;
    steps.openCurrencyCard = [&] { ++opened; };
    EXPECT_EQ(accounts::runDailyRatePrompt(data(), kToday, steps), 0);
    EXPECT_EQ(opened, 0);
    data().dvz_brm().setFiltered(false);
}

} // namespace
} // namespace kvtest
