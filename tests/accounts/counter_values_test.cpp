/*
 * Checks the two amounts of a movement row in c_hrkt, KPB_TUTAR in the own currency and
 * DOVIZ_TUTAR in the foreign one, where ISLEM tells which was entered and the other is derived
 * through the rates on the row. The derivation runs as fields are set and not at post, so the
 * tests read the results back from a row still being edited. Date, time and currency also pull
 * rates from the fixture's rate rows, which makes the order of the field writes part of each
 * scenario.
 */
#include <gtest/gtest.h>

#include "accounts/account_flags.h"
#include "accounts/rule_context.h"
#include "accounts_fixture.h"
#include "platform/scoped_value.h"

using kvtest::AccountsFixture;
using kvtest::fld;
using platform::FlagGuard;

// Both directions, with a rate and with zero rates: never a division by zero, 0 on the other side.
TEST(CounterValues, BothWaysWithAndWithoutRates)
{
    // Own to foreign divides by the selling rate, 400 / 40 = 10, and foreign to own multiplies by
    // the buying rate, 10 * 39 = 390. GBP has usable rates on its row and still gives 0, so the
    // symbol must be a known currency too.
    const struct {
        const char* what;
        bool inOwn;
        const char* symbol;
        double amount, buying, selling;
        double own, foreign;
    } cases[] = {
        {"own entered, selling rate 40", true, "USD", 400, 39, 40, 400, 10},
        {"own entered, selling rate 0", true, "USD", 400, 39, 0, 400, 0},
        {"own entered, unknown currency", true, "GBP", 400, 39, 40, 400, 0},
        {"foreign entered, buying rate 39", false, "USD", 10, 39, 40, 390, 10},
        {"foreign entered, buying rate 0", false, "USD", 10, 0, 40, 0, 10},
        {"foreign entered, no currency", false, "", 10, 39, 40, 0, 10},
    };
    AccountsFixture f;
    f.addAccount("Ali Ticaret");
    db::Table& t = f.c_hrkt();
    db::WritePermit mayAdd(t, db::Write::Insert);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.append();
        fld(t, "ISLEM").setAsBoolean(c.inOwn);
        fld(t, "DOVIZ_SIMGE").setAsString(QString::fromLatin1(c.symbol));
        fld(t, "DVZ_ALIS").setAsFloat(c.buying);
        fld(t, "DVZ_SATIS").setAsFloat(c.selling);
        // The amount goes to the side that ISLEM marks as entered, which the checks below expect
        // to stay as typed.
        fld(t, c.inOwn ? "KPB_TUTAR" : "DOVIZ_TUTAR").setAsFloat(c.amount);
        // The reaction of the rate fields derives it at once.
        fld(t, "DVZ_SATIS").setAsFloat(c.selling);
        EXPECT_DOUBLE_EQ(fld(t, "KPB_TUTAR").asFloat(), c.own);
        EXPECT_DOUBLE_EQ(fld(t, "DOVIZ_TUTAR").asFloat(), c.foreign);
        t.cancel();
    }
}

// The rate taken is the latest one at or before the movement's moment. Noon gets the 30 of 10:00,
// 14:00 exactly gets the new 31 and so 10 * 31 = 310, and a date before the first rate clears
// rates and own amount to 0 instead of keeping the old values.
TEST(CounterValues, NewMovementTakesTheRatesOfItsMoment)
{
    AccountsFixture f;
    f.addRate("USD", QDate(2026, 3, 1), QTime(10, 0), 30, 30.5);
    f.addRate("USD", QDate(2026, 3, 1), QTime(14, 0), 31, 31.5);
    f.addAccount("Ali Ticaret", "USD");
    db::Table& t = f.c_hrkt();
    db::WritePermit mayAdd(t, db::Write::Insert);
    t.append();
    // The usual currency makes it a currency movement.
    EXPECT_EQ(fld(t, "DOVIZ_SIMGE").asString(), "USD");
    EXPECT_FALSE(fld(t, "ISLEM").asBoolean());
    EXPECT_TRUE(fld(t, "HESAP").asBoolean());
    fld(t, "ISL_TRH").setAsDate(QDate(2026, 3, 1));
    fld(t, "ISL_SAAT").setAsTime(QTime(12, 0));
    EXPECT_DOUBLE_EQ(fld(t, "DVZ_ALIS").asFloat(), 30);
    fld(t, "DOVIZ_TUTAR").setAsFloat(10);
    fld(t, "ISL_SAAT").setAsTime(QTime(14, 0));
    EXPECT_DOUBLE_EQ(fld(t, "DVZ_ALIS").asFloat(), 31);
    EXPECT_DOUBLE_EQ(fld(t, "KPB_TUTAR").asFloat(), 310);
    fld(t, "ISL_TRH").setAsDate(QDate(2026, 2, 28)); // before every rate
    EXPECT_DOUBLE_EQ(fld(t, "DVZ_ALIS").asFloat(), 0);
    EXPECT_DOUBLE_EQ(fld(t, "DVZ_SATIS").asFloat(), 0);
    EXPECT_DOUBLE_EQ(fld(t, "KPB_TUTAR").asFloat(), 0);
    t.cancel();
}

TEST(CounterValues, StoredMovementKeepsItsRatesWhenItsDateMovesAndRereadsOnACurrencyChange)
{
    AccountsFixture f;
    f.addRate("USD", QDate(2026, 3, 1), QTime(10, 0), 30, 30);
    f.addRate("USD", QDate(2026, 4, 1), QTime(10, 0), 35, 35);
    f.addRate("EUR", QDate(2026, 3, 1), QTime(10, 0), 40, 40);
    f.addAccount("Ali Ticaret");
    db::Table& t = f.c_hrkt();
    db::WritePermit mayWrite(t, {db::Write::Insert, db::Write::Edit});
    t.append();
    fld(t, "ISL_TRH").setAsDate(QDate(2026, 3, 2));
    fld(t, "ISLEM").setAsBoolean(false);
    fld(t, "HESAP").setAsBoolean(true);
    fld(t, "DOVIZ_SIMGE").setAsString("USD");
    fld(t, "DOVIZ_TUTAR").setAsFloat(10);
    t.post();
    EXPECT_DOUBLE_EQ(fld(t, "DVZ_ALIS").asFloat(), 30);
    EXPECT_DOUBLE_EQ(fld(t, "KPB_TUTAR").asFloat(), 300);

    t.edit();
    // The USD rate in force on 2 April is 35, so a reread would show here; a stored row keeps its
    // 30.
    fld(t, "ISL_TRH").setAsDate(QDate(2026, 4, 2));
    EXPECT_DOUBLE_EQ(fld(t, "DVZ_ALIS").asFloat(), 30);
    // A new currency does force a reread, at the date the row now has. The latest EUR rate by 2
    // April is the 40 of 1 March, giving 10 * 40 = 400.
    fld(t, "DOVIZ_SIMGE").setAsString("EUR");
    EXPECT_DOUBLE_EQ(fld(t, "DVZ_ALIS").asFloat(), 40);
    EXPECT_DOUBLE_EQ(fld(t, "KPB_TUTAR").asFloat(), 400);
    t.post();
    EXPECT_EQ(fld(t, "H_PARABIRIMI").asString(), "EUR");
}

TEST(CounterValues, RateTypedOnTheScreenForTheStoredCurrencySurvivesATimeChange)
{
    AccountsFixture f;
    f.addRate("USD", QDate(2026, 3, 1), QTime(10, 0), 30, 30);
    f.addAccount("Ali Ticaret");
    db::Table& t = f.c_hrkt();
    db::WritePermit mayWrite(t, {db::Write::Insert, db::Write::Edit});
    t.append();
    fld(t, "ISL_TRH").setAsDate(QDate(2026, 3, 2));
    fld(t, "ISLEM").setAsBoolean(false);
    fld(t, "DOVIZ_SIMGE").setAsString("USD");
    fld(t, "DOVIZ_TUTAR").setAsFloat(10);
    t.post();

    // With this flag on, a rate typed into a stored row has to outlast a time change: 10 * 33 =
    // 330, not the 300 of the stored rate.
    const platform::ScopedValue screen(accounts::ruleContext().movementForm, true);
    t.edit();
    fld(t, "DVZ_ALIS").setAsFloat(33);
    fld(t, "ISL_SAAT").setAsTime(QTime(23, 0));
    EXPECT_DOUBLE_EQ(fld(t, "DVZ_ALIS").asFloat(), 33);
    EXPECT_DOUBLE_EQ(fld(t, "KPB_TUTAR").asFloat(), 330);
    t.cancel();
}
