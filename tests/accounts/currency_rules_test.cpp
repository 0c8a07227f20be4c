/*
 * Checks what the currency table dvz_brm and its rate rows in dvz_dty refuse, and what a
 * successful write carries along into other rows. A refusal shows a message box and leaves post or
 * remove as db::Abort, so the tests queue the expected box and its answer before the call. The
 * remaining tests follow a rename into the rate rows, a deletion into the settings row, and the
 * query for currencies that still lack a rate on a given day.
 */
#include <gtest/gtest.h>

#include "accounts/account_flags.h"
#include "accounts/currency_use.h"
#include "accounts/store.h"
#include "accounts_fixture.h"
#include "core/helpers/rate_of_the_moment.h"
#include "db/errors.h"

using kvtest::AccountsFixture;
using platform::FlagGuard;

// The comparison with the own symbol ignores case, hence the three spellings. A refused post
// leaves the row open, so it is cancelled before the next append.
TEST(Currencies, OwnSymbolAndEmptySymbolAreRefused)
{
    AccountsFixture f;
    db::Table& c = f.data().dvz_brm();
    for (const char* symbol : {"TL", "tl", "Tl"}) {
        c.append();
        c.fieldByName("SIMGESI").setAsString(symbol);
        f.boxes->expectMessage(ui::Answer::Ok,
                               {.title = QStringLiteral("Uyarı"),
                                .text = QStringLiteral("Kendi Para Birimi Simgenizi , Döviz Simgesi Olarak "
                                                       "Tanımlayamazsınız.  ")});
        EXPECT_THROW(c.post(), db::Abort) << symbol;
        c.cancel();
    }
    c.append();
    f.boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Döviz Simgesini Belirtmediniz! ")});
    EXPECT_THROW(c.post(), db::Abort);
    c.cancel();
}

// One post has to rewrite symbol and name in both rate rows, which the SQL count confirms. The
// lookup under the new symbol at noon on 1 March must then give 30, the rate of that morning, and
// not the 32 of the next day.
TEST(Currencies, RenameRewritesTheRateRowsAndLookupsFindTheNewSymbol)
{
    AccountsFixture f;
    f.addRate("USD", QDate(2026, 3, 1), QTime(10, 0), 30, 31);
    f.addRate("USD", QDate(2026, 3, 2), QTime(10, 0), 32, 33);
    db::Table& c = f.data().dvz_brm();
    ASSERT_TRUE(c.locate("SIMGESI", {"USD"}));
    c.edit();
    c.fieldByName("SIMGESI").setAsString("$");
    c.fieldByName("ADI").setAsString("Dolar");
    c.post();
    EXPECT_EQ(accounts::scalar("SELECT COUNT(*) FROM dvz_dty WHERE SIMGESI = '$' AND ADI = 'Dolar'").toInt(), 2);
    const auto rates =
        core::rateOfTheMoment(accounts::companyDatabase().handle(), "$", QDate(2026, 3, 1), QTime(12, 0));
    EXPECT_DOUBLE_EQ(rates.buying, 30);
}

TEST(Currencies, DeleteIsRefusedWhileAnythingUsesTheCurrencyFoundByQuery)
{
    AccountsFixture f;
    f.addAccount("Ali Ticaret");
    // Three movements on one account give the two counts in the message, 3 movements and 1 account
    // balance. Uses with a count of zero get no line, as the invoice case below shows.
    for (int i = 0; i < 3; ++i)
        f.addMovement(
            {.amount = 1, .symbol = "USD", .inOwn = false, .countsInForeign = true, .buying = 1, .selling = 1});
    db::Table& c = f.data().dvz_brm();
    ASSERT_TRUE(c.locate("SIMGESI", {"USD"}));
    f.boxes->expectMessage(ui::Answer::Ok,
                           {.text = QStringLiteral("Döviz Kaydını Silemezsiniz!\r\r\rÇünkü Bu Döviz "
                                                   "Kaydı;\r3 Adet Cari Harekette\r1 Adet Cari "
                                                   "Bakiyesinde\rKullanılıyor.")});
    EXPECT_THROW(c.remove(), db::Abort);

    // The counter says nothing (nothing keeps it for invoice lines), the query finds the line.
    accounts::execute("INSERT INTO f_hrkt (DVZ_SMG) VALUES ('EUR')");
    ASSERT_TRUE(c.locate("SIMGESI", {"EUR"}));
    f.boxes->expectMessage(ui::Answer::Ok,
                           {.text = QStringLiteral("Döviz Kaydını Silemezsiniz!\r\r\rÇünkü Bu Döviz "
                                                   "Kaydı;\r1 Adet Fatura Hareketinde\rKullanılıyor.")});
    EXPECT_THROW(c.remove(), db::Abort);
    // With the invoice line gone the usage check passes, and the removal gets as far as the check
    // for rate rows.
    accounts::execute("DELETE FROM f_hrkt");

    // A currency with rate rows is refused next; without them it asks.
    f.addRate("EUR", QDate(2026, 3, 1), QTime(10, 0), 40, 41);
    ASSERT_TRUE(c.locate("SIMGESI", {"EUR"}));
    f.boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Dikkat")});
    EXPECT_THROW(c.remove(), db::Abort);
    accounts::execute("DELETE FROM dvz_dty");
    // The rate rows were deleted by plain SQL, past the open table, so the table is reread before
    // the next removal.
    f.data().dvz_dty().refresh();
    f.boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla")});
    c.remove();
    EXPECT_FALSE(accounts::isKnownCurrency("EUR"));
}

// ALPHA5 with LOGICAL3 and ALPHA6 with LOGICAL4 are two pairs of currency and switch. Deleting EUR
// turns off the switch of the pair that names it, while the USD pair stays on.
TEST(Currencies, DeletingTheSalesDefaultSwitchesItsCurrencyPricingOff)
{
    AccountsFixture f;
    db::Table& d = f.data().dty_ayar();
    if (d.isEmpty())
        d.append();
    else
        d.edit();
    d.fieldByName("ALPHA5").setAsString("EUR");
    d.fieldByName("LOGICAL3").setAsBoolean(true);
    d.fieldByName("ALPHA6").setAsString("USD");
    d.fieldByName("LOGICAL4").setAsBoolean(true);
    d.post();
    db::Table& c = f.data().dvz_brm();
    ASSERT_TRUE(c.locate("SIMGESI", {"EUR"}));
    f.boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla")});
    c.remove();
    EXPECT_FALSE(d.fieldByName("LOGICAL3").asBoolean());
    EXPECT_TRUE(d.fieldByName("LOGICAL4").asBoolean());
}

TEST(Currencies, RateRowsNeedDateAndTimeAndCopyTheCurrency)
{
    AccountsFixture f;
    db::Table& c = f.data().dvz_brm();
    // The rate row copies symbol and name from the currency that dvz_brm stands on, so the
    // position is set before the append.
    ASSERT_TRUE(c.locate("SIMGESI", {"USD"}));
    db::Table& r = f.data().dvz_dty();
    r.append();
    EXPECT_EQ(r.fieldByName("TARIH").asDate(), QDate::currentDate());
    r.fieldByName("TARIH").clear();
    f.boxes->expectMessage(ui::Answer::Ok,
                           {.title = QStringLiteral("Uyarı"), .text = QStringLiteral("Tarih Belirtmediniz!")});
    EXPECT_THROW(r.post(), db::Abort);
    // The refused row is still being inserted, so the missing field is filled in and the same row
    // posted again.
    r.fieldByName("TARIH").setAsDate(QDate(2026, 1, 1));
    r.fieldByName("SAAT").clear();
    f.boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Saat Belirtmediniz!")});
    EXPECT_THROW(r.post(), db::Abort);
    r.fieldByName("SAAT").setAsTime(QTime(9, 0));
    r.post();
    EXPECT_EQ(r.fieldByName("SIMGESI").asString(), "USD");
    EXPECT_EQ(r.fieldByName("ADI").asString(), "Amerikan Doları");
}

TEST(Currencies, DailyRateQueryListsFlaggedCurrenciesWithoutARateThatDay)
{
    AccountsFixture f;
    db::Table& c = f.data().dvz_brm();
    for (const char* s : {"USD", "EUR"}) {
        ASSERT_TRUE(c.locate("SIMGESI", {s}));
        c.edit();
        c.fieldByName("GUNLUKKURGIRISUYARISI").setAsBoolean(true);
        c.post();
    }
    f.addRate("USD", QDate(2026, 6, 1), QTime(9, 0), 1, 1);
    // A rate covers its own day and no later one: on 1 June USD is covered and EUR is due, on 2
    // June both are due.
    const auto due = accounts::currenciesWithoutRateOn(QDate(2026, 6, 1));
    ASSERT_EQ(due.size(), 1);
    EXPECT_EQ(due.first().symbol, "EUR");
    EXPECT_EQ(accounts::currenciesWithoutRateOn(QDate(2026, 6, 2)).size(), 2);
}
