/*
 * Checks the rules that run when account, movement, group and balance records are written, working
 * on the tables with no form built. The tests that need tables create an AccountsFixture; a
 * message box is queued with its answer before the step that raises it. Rules that depend on an
 * open screen or list mode are switched on through ruleContext() or a global flag, held by a guard
 * for the length of a block.
 */
#include <gtest/gtest.h>

#include "accounts/account_flags.h"
#include "accounts/depot_names.h"
#include "accounts/rule_context.h"
#include "accounts/store.h"
#include "accounts_fixture.h"
#include "core/startup/globals.h"
#include "db/errors.h"
#include "platform/scoped_value.h"

using kvtest::AccountsFixture;
using platform::FlagGuard;

TEST(AccountCard, NameHygienePriceLevelAndPerformanceWord)
{
    // A level that is not accepted falls back to 1 and not to the nearest accepted one: 7 becomes
    // 1, as do 0 and -3, while 2 and 4 stay as given.
    const struct {
        double level;
        double stored;
    } levels[] = {{7, 1}, {0, 1}, {4, 4}, {2, 2}, {-3, 1}};
    AccountsFixture f;
    for (const auto& c : levels) {
        // The names repeat from the second round on, yet no box is queued: the duplicate hint is
        // tested with cardForm switched on, in the next test.
        f.cari().append();
        f.cari().fieldByName("TICARIUNVANI").setAsString("O'Neil Ltd");
        f.cari().fieldByName("ADI").setAsString("D'Ali");
        f.cari().fieldByName("NUMBER2").setAsFloat(c.level);
        f.cari().post();
        EXPECT_DOUBLE_EQ(f.cari().fieldByName("NUMBER2").asFloat(), c.stored) << c.level;
        EXPECT_EQ(f.cari().fieldByName("TICARIUNVANI").asString(), "O Neil Ltd");
        EXPECT_EQ(f.cari().fieldByName("ADI").asString(), "D Ali");
        // Neither ALPHA7 nor DATE1 is set above; the rules fill them in while the record is
        // appended and posted.
        EXPECT_EQ(f.cari().fieldByName("ALPHA7").asString(), "Normal");
        EXPECT_FALSE(f.cari().fieldByName("DATE1").isNull());
    }
}

TEST(AccountCard, DuplicateHintsOnTheOpenCardTreatQuotesInCodesAsData)
{
    AccountsFixture f;
    const platform::ScopedValue card(accounts::ruleContext().cardForm, true);
    // The names are the same in each call and only the code differs, so the counts in the hints
    // depend on the number of earlier calls and on the code.
    auto add = [&f](const QString& code) {
        f.cari().append();
        f.cari().fieldByName("TICARIUNVANI").setAsString("Kaya Ltd");
        f.cari().fieldByName("CARIKODU").setAsString(code);
        f.cari().post();
    };
    // The first card has nothing to match, so no hint is queued. Were the code pasted into the
    // query's text, its OR '1'='1' would match every record and falsify the counts below.
    add("X' OR '1'='1");
    f.boxes->expectMessage(ui::Answer::Ok,
                           {.title = QStringLiteral("Bilginiz Olsun"),
                            .text = QStringLiteral("Adı,Soyadı ve Ticari Ünvanı Aynı Olan \r1 Adet Daha "
                                                   "Cari Kaydınız Var!")});
    add("OTHER"); // same names, another code: one hint only
    // The third card meets two cards with its names but only one with its code, since OTHER
    // differs. Both hints are queued before the single post that raises them, with counts 2 and 1.
    f.boxes->expectMessage(ui::Answer::Ok,
                           {.text = QStringLiteral("Adı,Soyadı ve Ticari Ünvanı Aynı Olan \r2 Adet "
                                                   "Daha Cari Kaydınız Var!")});
    f.boxes->expectMessage(ui::Answer::Ok,
                           {.text = QStringLiteral("Cari Kodu Aynı Olan \r1 Adet Daha Cari Kaydınız Var!")});
    add("X' OR '1'='1");
    // Zero pending boxes shows that each queued hint really came up; one that stayed away would
    // leave its entry behind.
    EXPECT_EQ(f.boxes->pending(), 0u);
}

TEST(AccountCard, RenamingRewritesTheCopiesOnAllMovementsWithoutTouchingBalances)
{
    AccountsFixture f;
    const double n = f.addAccount("Eski Ünvan");
    for (int i = 0; i < 3; ++i)
        f.addMovement({.amount = 10.0 * (i + 1), .debit = true});
    // Read after the three debits of 10, 20 and 30 and before the rename, so that a rename which
    // booked the movements again would show as a difference.
    const auto before = f.balanceRow(n, "TL");
    // The table still stands on the account added above, so edit() needs no locate() first.
    f.cari().edit();
    f.cari().fieldByName("TICARIUNVANI").setAsString("Yeni Ünvan");
    f.cari().fieldByName("OZKOD1").setAsString("K1");
    f.cari().post();
    // Title and special code must both have changed in the same row, and in all three rows, to
    // reach the count of 3.
    EXPECT_EQ(accounts::scalar("SELECT COUNT(*) FROM c_hrkt WHERE CARITICUNVANI = 'Yeni Ünvan' AND CARIOZKOD1 = 'K1'")
                  .toInt(),
              3);
    EXPECT_DOUBLE_EQ(f.balanceRow(n, "TL").hareketBorc, before.hareketBorc);
}

TEST(AccountCard, DeleteGuards)
{
    AccountsFixture f;
    const double withMovements = f.addAccount("Hareketli");
    f.addMovement({.amount = 10});
    f.boxes->expectMessage(ui::Answer::Ok,
                           {.title = QStringLiteral("Dikkat"),
                            .text = QStringLiteral("Bu Cariye Ait Hareketler Var!\rCariyi Silmek İstiyorsanız, Önce "
                                                   "Hareketlerini Silmelisiniz.")});
    // The refusal arrives as an exception, so the row has to be looked up afterwards to show that
    // it was not removed.
    EXPECT_THROW(f.cari().remove(), db::Abort);
    EXPECT_TRUE(f.cari().locate("AUTO_CARINO", {withMovements}));

    // Only a carried-over balance: asked twice, then the card and its balance rows go.
    const double carried = f.addAccount("Devirli");
    // The carried-over debit of 5 is written directly to the balance row. No movement exists, so
    // the guard tested above does not stop this deletion.
    accounts::execute("UPDATE bakiye SET TOPLAM_BAKIYETUR = 'BORÇ', DEVIR_BORC = 5 WHERE CARINO = ?", {carried});
    f.boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla")});
    // Yes and then No must leave everything in place; only a second Yes deletes. The same account
    // is therefore used for both rounds.
    f.boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Onayla")});
    EXPECT_THROW(f.cari().remove(), db::Abort);
    EXPECT_EQ(f.balanceRow(carried, "TL").rows, 1);
    f.boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla")});
    f.boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla")});
    f.cari().remove();
    EXPECT_EQ(f.balanceRow(carried, "TL").rows, 0);
    EXPECT_EQ(accounts::scalar("SELECT COUNT(*) FROM cari WHERE AUTO_CARINO = ?", {carried}).toInt(), 0);
}

TEST(AccountCard, LastMovementDateFollowsPostsAndDeletes)
{
    AccountsFixture f;
    f.addAccount("Ali Ticaret");
    db::Table& t = f.c_hrkt();
    // The permit names both kinds of write because the test posts a new movement and then deletes
    // it.
    db::WritePermit mayWrite(t, {db::Write::Insert, db::Write::Delete});
    t.append();
    t.fieldByName("ISL_TRH").setAsDate(QDate(2030, 5, 1));
    t.fieldByName("KPB_TUTAR").setAsFloat(1);
    t.post();
    EXPECT_EQ(f.cari().fieldByName("DATE2").asDate(), QDate(2030, 5, 1));
    // With its only movement gone the account has no last movement date, so DATE2 falls back from
    // 1 May 2030. The deletion asks nothing, hence no queued box.
    t.remove(db::DeleteQuestion::None);
    EXPECT_EQ(f.cari().fieldByName("DATE2").asDate(), QDate(2026, 1, 2)); // the registration date
}

TEST(NameLists, DepotPrefixes)
{
    // The spelling has to match exactly: "FİRE" with the dotted capital counts as scrap but "FIRE"
    // does not, "fR-x" fails on its mixed case, and a lone "F" lacks the dash.
    const struct {
        const char* name;
        bool scrap;
    } cases[] = {{"F-Ana", true}, {"FR-Ana", true}, {"FİRE1", true}, {"FireDeposu", true}, {"fire", true},
                 {"FIRE", false}, {"Depo2", false}, {"F", false},    {"fR-x", false},      {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(accounts::fire_deposu_mu(QString::fromUtf8(c.name)), c.scrap) << c.name;
}

TEST(NameLists, DepotModesRefuseTheWrongNamesAndListModesFilter)
{
    AccountsFixture f;
    db::Table& g = f.data().c_grup();
    {
        FlagGuard depot(accounts::depo_adi_listesi);
        g.append();
        g.fieldByName("ALPHA3").setAsString("FR-Ana");
        f.boxes->expectMessage(
            ui::Answer::Ok,
            {.title = QStringLiteral("Uyarı"),
             .text = QStringLiteral("Normal Depo Adı, aşağıdaki isimlendirmelerle başlayamaz.\r\"F-\" , "
                                    "\"FR-\" , \"FİRE\" , \"Fire\" , \"fire\" \r\rLütfen farklı bir "
                                    "isim belirtiniz.")});
        EXPECT_THROW(g.post(), db::Abort);
        // The refused post leaves the new row open, so the name is corrected and posted again
        // without another append().
        g.fieldByName("ALPHA3").setAsString("Ana Depo");
        g.post();
    }
    {
        FlagGuard scrap(accounts::fire_deposu_adi_listesi);
        g.append();
        // In this mode append() already fills in the prefix and sets LOGICAL5, before a name is
        // entered.
        EXPECT_EQ(g.fieldByName("ALPHA3").asString(), "FR-");
        EXPECT_TRUE(g.fieldByName("LOGICAL5").asBoolean());
        g.fieldByName("ALPHA3").setAsString("Depo2");
        f.boxes->expectMessage(ui::Answer::Ok,
                               {.text = QStringLiteral("Fire Depo Adı, aşağıdaki isimlendirmelerle "
                                                       "başlamalıdır.\r\"F-\" , \"FR-\" , \"FİRE\" , "
                                                       "\"Fire\" , \"fire\"\r\rÖrneğin; FR-Depo1 veya "
                                                       "FireDeposu olabilir.")});
        EXPECT_THROW(g.post(), db::Abort);
        g.fieldByName("ALPHA3").setAsString("FireDeposu");
        g.post();
    }
    // Both flags are down again here, so the same table takes an ordinary group, named in GRUPADI
    // instead of ALPHA3.
    g.append();
    g.fieldByName("GRUPADI").setAsString("Toptancılar");
    g.post();

    // The table now holds one normal depot, one scrap depot and one group, so a count of 1 means
    // that the other two were filtered out.
    g.setFiltered(true);
    EXPECT_EQ(g.recordCount(), 1); // groups
    {
        FlagGuard scrap(accounts::fire_deposu_adi_listesi);
        // Changing the flag does not by itself filter the rows again; switching the filter off and
        // on applies it under the new mode.
        g.setFiltered(false);
        g.setFiltered(true);
        ASSERT_EQ(g.recordCount(), 1);
        g.first();
        EXPECT_EQ(g.fieldByName("ALPHA3").asString(), "FireDeposu");
    }
    {
        FlagGuard depot(accounts::depo_adi_listesi);
        g.setFiltered(false);
        g.setFiltered(true);
        ASSERT_EQ(g.recordCount(), 1);
        g.first();
        EXPECT_EQ(g.fieldByName("ALPHA3").asString(), "Ana Depo");
    }
}

TEST(AccountCard, BalancesListShowsTheConvertedBalances)
{
    AccountsFixture f;
    const double n = f.addAccount("Ali Ticaret");
    f.addMovement({.amount = 80, .debit = false});
    // The 5 USD are kept out of the own-currency balance, which therefore stays at 80 credit.
    // Counted at the rate of 30 they would add 150 of debit and turn it into 70 debit.
    f.addMovement({.amount = 5,
                   .debit = true,
                   .symbol = "USD",
                   .inOwn = false,
                   .countsInForeign = true,
                   .buying = 30,
                   .selling = 30});
    const platform::ScopedValue list(accounts::ruleContext().balancesList, true);
    platform::ValueGuard<QString> shown(accounts::bakiyeler_listesi_doviz_simgesi, QStringLiteral("USD"));
    // The list mode and the symbol must be set before the refresh, which reads the rows with their
    // converted balances. The account is located again afterwards instead of relying on the
    // table's position.
    f.cari().refresh();
    ASSERT_TRUE(f.cari().locate("AUTO_CARINO", {n}));
    EXPECT_DOUBLE_EQ(f.cari().fieldByName("TL_BAKIYESI").asFloat(), 80);
    EXPECT_EQ(f.cari().fieldByName("TL_BAKIYE_TURU").asString(), "ALACAK");
    EXPECT_DOUBLE_EQ(f.cari().fieldByName("DVZ_BAKIYESI").asFloat(), 5);
    EXPECT_EQ(f.cari().fieldByName("DVZ_BAKIYE_TURU").asString(), "BORÇ");
    EXPECT_EQ(f.cari().fieldByName("DVZ_SIMGE").asString(), "USD");
}

TEST(AccountCard, UnknownBankOnTheOpenMovementScreenMayBeAddedToTheBankList)
{
    AccountsFixture f;
    f.addAccount("Ali Ticaret");
    const platform::ScopedValue screen(accounts::ruleContext().movementForm, true);
    db::WritePermit mayAdd(f.c_hrkt(), db::Write::Insert);
    f.c_hrkt().append();
    // Assigning the bank name raises the question, not the post, so the answer must be queued
    // before the assignment.
    f.boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Soru")});
    f.c_hrkt().fieldByName("ALPHA7").setAsString("Yapı 'Kredi'");
    EXPECT_EQ(
        accounts::scalar("SELECT COUNT(*) FROM c_grup WHERE ALPHA4 = ?", {QStringLiteral("Yapı 'Kredi'")}).toInt(), 1);
    f.c_hrkt().fieldByName("ALPHA7").setAsString("Yapı 'Kredi'"); // known now: no question
    // The movement itself is never saved; the bank was added to the list as soon as the question
    // was answered.
    f.c_hrkt().cancel();
}

TEST(AccountCard, EmptyOwnSymbolAsksForTheSettingsAndTheFinderGetsTheNewKey)
{
    AccountsFixture f;
    db::Table& s = f.data().i_ayar();
    s.edit();
    s.fieldByName("KPBSIMGE").clear();
    s.post();
    const platform::ScopedValue card(accounts::ruleContext().cardForm, true);
    // The finder callback writes here through a reference, so this variable is declared before the
    // guard that holds the callback and outlives it.
    double handedBack = 0;
    const platform::ScopedValue<std::function<void(double)>> finder(
        accounts::ruleContext().newAccountForFinder, [&](double key) { handedBack = key; });
    f.boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("Uyarı"), .text = QStringLiteral("Lütfen Kendi Para Biriminizin Simgesini Giriniz.")});
    // The company settings open after the warning, in first-setup mode.
    int settingsOpened = 0;
    bool firstSetup = false;
    // The flag is read inside the callback, at the moment the settings would open; a check after
    // addAccount() could miss a flag that is up only during the call.
    const platform::ScopedValue<std::function<void()>> settings(accounts::ruleContext().companySettings, [&] {
        ++settingsOpened;
        firstSetup = platform::appState().flag(core::isyeri_ayarlari_zorunlu);
    });
    const double n = f.addAccount("Yeni");
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_TRUE(firstSetup);
    EXPECT_DOUBLE_EQ(handedBack, n);
}
