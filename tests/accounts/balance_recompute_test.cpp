/*
 * Tests how an account's balance rows follow its movements, carried-over amounts and limits. Most
 * tests build an AccountsFixture, change movements or balance rows through the tables, and read
 * the result with balanceRow(). Where the rules would prevent a state, rawBalanceRow() inserts it
 * by SQL and the recompute is then called directly. The last test runs a long random workload and
 * compares the rows kept up step by step with a full recompute. Boxes must be scripted before the
 * call that shows them.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "accounts/account_flags.h"
#include "accounts/balance_arithmetic.h"
#include "accounts/balance_check.h"
#include "accounts/balance_recompute.h"
#include "accounts/rule_context.h"
#include "accounts/store.h"
#include "accounts_fixture.h"
#include "db/errors.h"
#include "platform/scoped_value.h"

using kvtest::AccountsFixture;
using platform::FlagGuard;

namespace {

// A balance row written behind the rules (as an older folder may hold it).
void rawBalanceRow(double carino, const QString& symbol, double devirBorc, bool limit = false)
{
    // A direct INSERT runs none of the table's rules: words and totals are not worked out until a
    // recompute, and an open view does not show the row until it is refreshed.
    accounts::execute(QStringLiteral("INSERT INTO bakiye (CARINO, PARASIMGE, DEVIR_BORC, DEVIR_ALACAK, LIMIT_KULLAN) "
                                     "VALUES (?, ?, ?, 0, ?)"),
                      {carino, symbol, devirBorc, limit});
}

} // namespace

// The amount is the distance between debit and credit and has no sign; the word alone tells the
// side. So 100 against 40 and 40 against 100 both give 60, once as BORÇ and once as ALACAK.
TEST(BalanceArithmetic, WordsOfEachSide)
{
    EXPECT_EQ(accounts::balanceOf(100, 40).word, "BORÇ");
    EXPECT_DOUBLE_EQ(accounts::balanceOf(100, 40).amount, 60);
    EXPECT_EQ(accounts::balanceOf(40, 100).word, "ALACAK");
    EXPECT_DOUBLE_EQ(accounts::balanceOf(40, 100).amount, 60);
    EXPECT_EQ(accounts::balanceOf(7, 7).word, "SIFIR");
    EXPECT_DOUBLE_EQ(accounts::balanceOf(7, 7).amount, 0);
}

TEST(BalanceRecompute, OwnRowStaysForeignRowComesAndGoesWithItsMovements)
{
    AccountsFixture f;
    const double n = f.addAccount("Ali Ticaret");
    // The own-currency row exists from the moment the account is added, with zero sums, while a
    // foreign row appears only with its first movement.
    EXPECT_EQ(f.balanceRow(n, "TL").rows, 1);
    EXPECT_EQ(f.balanceRow(n, "TL").toplamTur, "SIFIR");
    EXPECT_EQ(f.balanceRow(n, "USD").rows, 0);

    // Debit 100 less credit 30 leaves 70 on the debit side.
    f.addMovement({.amount = 100, .debit = true});
    f.addMovement({.amount = 30, .debit = false});
    const auto own = f.balanceRow(n, "TL");
    EXPECT_DOUBLE_EQ(own.hareketBorc, 100);
    EXPECT_DOUBLE_EQ(own.hareketAlacak, 30);
    EXPECT_DOUBLE_EQ(own.toplamBakiye, 70);
    EXPECT_EQ(own.toplamTur, "BORÇ");

    // A credit of 10 USD that counts in the foreign balance: it creates the USD row, with ALACAK
    // as its word, and raises the currency's use count to 1.
    const double usd = f.addMovement({.amount = 10,
                                      .debit = false,
                                      .symbol = "USD",
                                      .inOwn = false,
                                      .countsInForeign = true,
                                      .buying = 30,
                                      .selling = 30});
    EXPECT_EQ(f.balanceRow(n, "USD").rows, 1);
    EXPECT_EQ(f.balanceRow(n, "USD").toplamTur, "ALACAK");
    EXPECT_DOUBLE_EQ(f.currencyUseCount("USD"), 1);

    // Deleting the only USD movement removes the USD row; the own row keeps its sums.
    ASSERT_TRUE(f.c_hrkt().locate("AUTO_CHAREKETNO", {usd}));
    {
        // The permit lasts only for this block. The delete is done without a question, so no box
        // has to be scripted.
        db::WritePermit mayDelete(f.c_hrkt(), db::Write::Delete);
        f.c_hrkt().remove(db::DeleteQuestion::None);
    }
    EXPECT_EQ(f.balanceRow(n, "USD").rows, 0);
    EXPECT_DOUBLE_EQ(f.currencyUseCount("USD"), 0);
    EXPECT_EQ(f.balanceRow(n, "TL").rows, 1);

    // All own movements gone: the own row stays, with zeros.
    db::WritePermit mayDelete(f.c_hrkt(), db::Write::Delete);
    // Two own movements are left. Deleting moves the view on to a remaining row, so the loop ends
    // when the account has none.
    while (!f.c_hrkt().isEmpty())
        f.c_hrkt().remove(db::DeleteQuestion::None);
    EXPECT_EQ(f.balanceRow(n, "TL").rows, 1);
    EXPECT_EQ(f.balanceRow(n, "TL").toplamTur, "SIFIR");
}

TEST(BalanceRecompute, ForeignRowWithCarriedOverAmountOrLimitStays)
{
    AccountsFixture f;
    const double n = f.addAccount("Ali Ticaret");
    // Neither row has movements behind it. The USD row must stay for its carried-over 100, the EUR
    // row only because its limit is switched on.
    rawBalanceRow(n, "USD", 100);
    rawBalanceRow(n, "EUR", 0, true);
    accounts::carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle("USD", n);
    accounts::carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle("EUR", n);
    const auto usd = f.balanceRow(n, "USD");
    EXPECT_EQ(usd.rows, 1);
    // The total is the carried-over 100 plus movements of 0.
    EXPECT_DOUBLE_EQ(usd.toplamBakiye, 100);
    EXPECT_EQ(usd.toplamTur, "BORÇ");
    EXPECT_EQ(f.balanceRow(n, "EUR").rows, 1);
}

TEST(BalanceRecompute, DuplicatesWithoutCarriedOverAmountsAreReplacedByOneRow)
{
    AccountsFixture f;
    const double n = f.addAccount("Ali Ticaret");
    f.addMovement({.amount = 10,
                   .debit = true,
                   .symbol = "USD",
                   .inOwn = false,
                   .countsInForeign = true,
                   .buying = 30,
                   .selling = 30});
    // Together with the row the movement made, there are now three USD rows, none of which holds a
    // carried-over amount that could be lost.
    rawBalanceRow(n, "USD", 0);
    rawBalanceRow(n, "USD", 0);
    accounts::carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle("USD", n);
    const auto usd = f.balanceRow(n, "USD");
    EXPECT_EQ(usd.rows, 1);
    // The sum is taken afresh from the movement, so it is 10, and not a multiple of it from adding
    // up the duplicates.
    EXPECT_DOUBLE_EQ(usd.hareketBorc, 10);
}

TEST(BalanceRecompute, DuplicatesWithCarriedOverAmountsAreWarnedAboutAndLeftAlone)
{
    AccountsFixture f;
    const double n = f.addAccount("Ali Ticaret");
    // Two rows with different carried-over amounts: dropping or merging either would change the
    // user's figures, so the recompute can only warn.
    rawBalanceRow(n, "USD", 5);
    rawBalanceRow(n, "USD", 7);
    rawBalanceRow(n, "USD", 0); // the spare one without a carried-over amount goes
    f.boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("BAKİYE BİLGİSİNDE MÜKERRER KAYIT VAR.")});
    accounts::carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle("USD", n);
    // The message counts 2, not 3, so the spare row was removed before the duplicates were
    // counted.
    EXPECT_TRUE(f.boxes->shown().back().message.text.contains(QStringLiteral("USD bakiyesinde 2 mükerrer kayıt var.")));
    EXPECT_EQ(f.balanceRow(n, "USD").rows, 2);
}

TEST(BalanceRecompute, UnknownAccountChangesNothing)
{
    AccountsFixture f;
    f.addAccount("Ali Ticaret");
    // No account has the number 999. The call must return quietly and must not create a balance
    // row for it.
    EXPECT_NO_THROW(accounts::carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle("TL", 999));
    EXPECT_EQ(accounts::scalar("SELECT COUNT(*) FROM bakiye WHERE CARINO = 999").toInt(), 0);
}

TEST(BalanceRecompute, StopFlagLeavesTheRecomputeToTheBulkWriterButCountsAndDatesGoOn)
{
    AccountsFixture f;
    const double n = f.addAccount("Ali Ticaret");
    {
        // The guard holds the flag up until the end of this block, so the movement is posted
        // without its balance being recomputed.
        FlagGuard stop(accounts::bakiye_guncellemesini_durdur);
        f.addMovement({.amount = 10,
                       .debit = true,
                       .symbol = "USD",
                       .inOwn = false,
                       .countsInForeign = true,
                       .buying = 30,
                       .selling = 30});
        EXPECT_EQ(f.balanceRow(n, "USD").rows, 0);
        // The use count and the date on the account card are kept up even now, because the later
        // recompute of the balance is not what sets them.
        EXPECT_DOUBLE_EQ(f.currencyUseCount("USD"), 1);
        EXPECT_EQ(f.cari().fieldByName("DATE2").asDate(), QDate::currentDate());
    }
    // Lowering the flag does not catch up by itself; whoever raised it has to recompute each
    // account and currency it touched.
    accounts::carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle("USD", n);
    EXPECT_DOUBLE_EQ(f.balanceRow(n, "USD").hareketBorc, 10);
}

TEST(BalanceRecompute, EditFromForeignToOwnRecomputesBothAndMovesTheCounts)
{
    AccountsFixture f;
    const double n = f.addAccount("Ali Ticaret");
    f.addMovement({.amount = 10,
                   .debit = true,
                   .symbol = "USD",
                   .inOwn = false,
                   .countsInForeign = true,
                   .buying = 30,
                   .selling = 30});
    db::WritePermit mayEdit(f.c_hrkt(), db::Write::Edit);
    f.c_hrkt().edit();
    // This one change moves the movement from the foreign balance to the own one, so two balance
    // rows need work: the one it leaves and the one it enters.
    f.c_hrkt().fieldByName("HESAP").setAsBoolean(false);
    f.c_hrkt().fieldByName("DOVIZ_SIMGE").setAsString("EUR");
    f.c_hrkt().post();
    // It was the only USD movement, so the USD row goes. The use count follows DOVIZ_SIMGE and
    // passes to EUR, although the movement now counts in the TL balance.
    EXPECT_EQ(f.balanceRow(n, "USD").rows, 0);
    EXPECT_DOUBLE_EQ(f.currencyUseCount("USD"), 0);
    EXPECT_DOUBLE_EQ(f.currencyUseCount("EUR"), 1);
    EXPECT_EQ(f.c_hrkt().fieldByName("H_PARABIRIMI").asString(), "TL");
    // (EUR has no rate: the own amount derived from the foreign one is 0.)
    EXPECT_DOUBLE_EQ(f.balanceRow(n, "TL").hareketBorc, 0);
}

// The limit warning comes with the movement that crosses the limit, once; it never refuses.
TEST(BalanceLimits, WarningAfterTheCrossingMovementNeverRefusing)
{
    AccountsFixture f;
    const double n = f.addAccount("Ali Ticaret");
    // The limit is set only after this movement, so the account starts at 450, which is 50 below
    // the limit of 500.
    f.addMovement({.amount = 450, .debit = true});
    db::Table& b = f.bakiye();
    db::WritePermit program(b, db::Write::Edit);
    // The view shows the rows of the current account, so finding the symbol is enough to reach
    // this account's TL row.
    ASSERT_TRUE(b.locate("PARASIMGE", {"TL"}));
    b.edit();
    b.fieldByName("LIMIT_KULLAN").setAsBoolean(true);
    b.fieldByName("BORC_BAKIYESI_LIMITI").setAsFloat(500);
    b.fieldByName("BORC_LIMIT_UYARISI_VAR").setAsBoolean(true);
    b.fieldByName("ALACAK_LIMIT_UYARISI_VAR").setAsBoolean(true);
    b.post(); // 450 is under the limit: no warning

    // 450 + 70 = 520 passes the debit limit of 500, so the next movement brings the warning.
    f.boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı")});
    f.addMovement({.amount = 70, .debit = true});
    const QString text = f.boxes->shown().back().message.text;
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Carinin TL Hesabı Toplam Bakiyesi BORÇ Limitini Aştı!\r\r\r            TL "
                                       "Hesabı Borç Limiti           : ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TL Hesabı Toplam Bakiyesi : ")));
    // The balance of 520 and the two stored movements show that the warning came without holding
    // the movement back.
    EXPECT_DOUBLE_EQ(f.balanceRow(n, "TL").toplamBakiye, 520);
    EXPECT_EQ(accounts::scalar("SELECT COUNT(*) FROM c_hrkt").toInt(), 2);

    // During the year-end carry-over no warning is given.
    const platform::ScopedValue carryOver(accounts::ruleContext().carryOver, true);
    // 530 is still above the limit, yet no box is scripted for this movement; the carry-over flag
    // keeps the warning away while the balance goes on being updated.
    f.addMovement({.amount = 10, .debit = true});
    EXPECT_DOUBLE_EQ(f.balanceRow(n, "TL").toplamBakiye, 530);
}

TEST(BalanceRows, CarriedOverDebitGivesItsWordsAndEmptyForeignRowIsDropped)
{
    AccountsFixture f;
    const double n = f.addAccount("Ali Ticaret");
    db::Table& b = f.bakiye();
    db::WritePermit mayAdd(b, db::Write::Insert);
    b.append();
    b.fieldByName("PARASIMGE").setAsString("USD");
    // Only the carried-over debit is entered; the post works out the rest. Carried over is 100
    // BORÇ, movements are SIFIR, and the total is 100 BORÇ.
    b.fieldByName("DEVIR_BORC").setAsFloat(100);
    b.post();
    EXPECT_EQ(b.fieldByName("DEVIR_BAKIYETUR").asString(), "BORÇ");
    EXPECT_EQ(b.fieldByName("HAREKET_BAKIYETUR").asString(), "SIFIR");
    EXPECT_DOUBLE_EQ(b.fieldByName("TOPLAM_BAKIYE").asFloat(), 100);
    EXPECT_EQ(b.fieldByName("TOPLAM_BAKIYETUR").asString(), "BORÇ");

    // An all-zero foreign row away from the card is not kept.
    b.append();
    b.fieldByName("PARASIMGE").setAsString("EUR");
    b.post();
    // The post ends without an exception and the view returns to browsing, so a caller cannot tell
    // from the state that the row was dropped; it has to look for the row.
    EXPECT_EQ(b.state(), db::DataSetState::Browse);
    EXPECT_EQ(f.balanceRow(n, "EUR").rows, 0);
}

TEST(BalanceRows, ReportSubtotalRowsStartAtZero)
{
    AccountsFixture f;
    db::Table& t = f.data().ch_tmp();
    t.setFiltered(false);
    t.append();
    EXPECT_DOUBLE_EQ(t.fieldByName("TOPLAMBAKIYE").asFloat(), 0);
    // The fields must hold a real 0 and not be empty, which reading the value as a number might
    // not show.
    EXPECT_FALSE(t.fieldByName("TOPLAMBORC").isNull());
    EXPECT_EQ(t.fieldByName("BAKIYETUR").asString(), "SIFIR");
    // The row was wanted only for its starting values, so it is given up and nothing is stored.
    t.cancel();
}

TEST(BalanceRows, CancellingAnEditOfAnEmptyForeignRowDeletesItCancellingAnInsertDoesNot)
{
    AccountsFixture f;
    const double n = f.addAccount("Ali Ticaret");
    rawBalanceRow(n, "USD", 0);
    db::Table& b = f.bakiye();
    // The USD row was inserted by SQL, so the view has to read the table again before it can be
    // located.
    b.refresh();
    db::WritePermit mayAdd(b, db::Write::Insert);
    b.append();
    // Giving up a new row must not touch the stored empty USD row beside it, and it shows no box.
    b.cancel();
    EXPECT_EQ(f.balanceRow(n, "USD").rows, 1);

    db::WritePermit mayEdit(b, db::Write::Edit);
    ASSERT_TRUE(b.locate("PARASIMGE", {"USD"}));
    // Nothing is changed after edit(). Cancelling alone makes the rules look at the stored row,
    // find neither amounts nor a limit in it, delete it and tell the user.
    b.edit();
    f.boxes->expectMessage(ui::Answer::Ok,
                           {.title = QStringLiteral("Bilgi"),
                            .text = QStringLiteral("USD Bakiyesi ile ilgili bir kriter belirtmediğiniz için, \rcarinin "
                                                   "USD bakiyesi silinmiştir")});
    b.cancel();
    EXPECT_EQ(f.balanceRow(n, "USD").rows, 0);
    EXPECT_EQ(f.balanceRow(n, "TL").rows, 1);
    // The view itself must have lost the row as well, leaving only the TL row.
    EXPECT_EQ(b.recordCount(), 1);
}

TEST(BalanceRows, OnTheOpenCardAnEmptyForeignRowMayBeKeptForEditing)
{
    AccountsFixture f;
    const double n = f.addAccount("Ali Ticaret");
    // Marks the balance card as open until the test ends. An empty foreign row is then asked
    // about, where it would otherwise be dropped without a word.
    const platform::ScopedValue card(accounts::ruleContext().balanceCard, true);
    db::Table& b = f.bakiye();
    db::WritePermit mayAdd(b, db::Write::Insert);
    b.append();
    b.fieldByName("PARASIMGE").setAsString("USD");
    // Yes means going on with the row: the post is broken off with db::Abort and the view stays in
    // Insert with the entry still there.
    f.boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Soru")});
    EXPECT_THROW(b.post(), db::Abort);
    EXPECT_EQ(b.state(), db::DataSetState::Insert);
    // No lets the same post end normally, but the empty row is not kept.
    f.boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru")});
    b.post();
    EXPECT_EQ(b.state(), db::DataSetState::Browse);
    EXPECT_EQ(f.balanceRow(n, "USD").rows, 0);

    // A limit switched on needs its limit.
    b.append();
    b.fieldByName("PARASIMGE").setAsString("USD");
    b.fieldByName("LIMIT_KULLAN").setAsBoolean(true);
    f.boxes->expectMessage(ui::Answer::Ok,
                           {.text = QStringLiteral("Toplam bakiye için limit kullan seçeneğini "
                                                   "işaretlediniz fakat limit girmediniz.")});
    // The broken-off post leaves the row open, so the missing limit can be filled in below and the
    // same row posted again.
    EXPECT_THROW(b.post(), db::Abort);
    // One limit is enough, here the credit one. With it the row is kept although its amounts are
    // all zero.
    b.fieldByName("ALACAK_BAKIYESI_LIMITI").setAsFloat(100);
    b.post();
    EXPECT_EQ(f.balanceRow(n, "USD").rows, 1);
}

// Posts and deletes move the balance rows by the difference of the old and the new movement; after
// a random workload (amount, direction and currency edits, deletes) the rows equal the full
// recompute and the repair finds nothing to mend.
TEST(BalanceRecompute, PostingByDifferenceEqualsTheFullRecompute)
{
    AccountsFixture f;
    const double accountsMade[] = {f.addAccount("Ali Ticaret"), f.addAccount("Veli Ltd.")};
    // The seed is fixed and the values are taken straight from the generator, whose sequence the
    // C++ standard defines, so a failing run can be repeated step by step.
    std::mt19937 random(1214);
    // Gives a number from 0 to n - 1; n must be above 0, or the remainder would divide by zero.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // The account is kept beside the key because a movement is found only while cari stands on its
    // account.
    std::vector<std::pair<double, double>> stored; // account and key
    db::Table& t = f.c_hrkt();
    db::WritePermit mayWrite(t, {db::Write::Insert, db::Write::Edit, db::Write::Delete});
    // Sets the currency fields in both cases, clearing symbol and rates for an own movement: an
    // edit reuses a row that may have been foreign before. The amount runs from 0.00 to 999.99,
    // and about one movement in three is in USD.
    auto fill = [&] {
        t.fieldByName("TUTAR_TUR").setAsBoolean(pick(2) == 0);
        const bool foreign = pick(3) == 0;
        t.fieldByName("ISLEM").setAsBoolean(!foreign);
        t.fieldByName("HESAP").setAsBoolean(foreign);
        t.fieldByName("DOVIZ_SIMGE").setAsString(foreign ? QStringLiteral("USD") : QString());
        t.fieldByName("DVZ_ALIS").setAsFloat(foreign ? 30 : 0);
        t.fieldByName("DVZ_SATIS").setAsFloat(foreign ? 31 : 0);
        t.fieldByName(foreign ? "DOVIZ_TUTAR" : "KPB_TUTAR").setAsFloat(pick(100000) / 100.0);
    };
    for (int step = 0; step < 300; ++step) {
        // 0 and 1 insert, 2 edits and 3 deletes, so about half the steps add and the edits and
        // deletes find enough to work on. With nothing stored only an insert is possible.
        const int op = stored.empty() ? 0 : pick(4);
        if (op <= 1) {
            const double account = accountsMade[pick(2)];
            // Moving cari decides which account the appended movement belongs to.
            ASSERT_TRUE(f.cari().locate("AUTO_CARINO", {account}));
            t.append();
            fill();
            t.post();
            stored.emplace_back(account, t.fieldByName("AUTO_CHAREKETNO").asFloat());
            continue;
        }
        const std::size_t at = std::size_t(pick(int(stored.size())));
        // The account comes first, then the movement: the second search looks only among the
        // current account's movements.
        ASSERT_TRUE(f.cari().locate("AUTO_CARINO", {stored[at].first}));
        ASSERT_TRUE(t.locate("AUTO_CHAREKETNO", {stored[at].second}));
        if (op == 2) {
            t.edit();
            fill();
            t.post();
        } else {
            t.remove(db::DeleteQuestion::None);
            // The key goes out of the list with its movement; a later step that picked it would
            // fail to locate it.
            stored.erase(stored.begin() + std::ptrdiff_t(at));
        }
    }
    // This must come before the loop below, whose recomputes would mend a wrong row before it
    // could be found.
    EXPECT_EQ(accounts::findAccountBalanceFaults().lines, QStringList());
    for (const double account : accountsMade) {
        for (const char* symbol : {"TL", "USD"}) {
            SCOPED_TRACE(symbol);
            // Copies the row as the postings left it, before the full recompute writes over it.
            const auto moved = f.balanceRow(account, QString::fromLatin1(symbol));
            accounts::carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle(QString::fromLatin1(symbol), account);
            const auto full = f.balanceRow(account, QString::fromLatin1(symbol));
            // Comparing the counts also covers an account without USD movements, where both sides
            // must have no row.
            EXPECT_EQ(moved.rows, full.rows);
            // The stepwise sums add and take away in another order than a full sum, so their last
            // binary digits may differ; amounts have two decimals, so 1e-6 still catches a real
            // error.
            EXPECT_NEAR(moved.hareketBorc, full.hareketBorc, 1e-6);
            EXPECT_NEAR(moved.hareketAlacak, full.hareketAlacak, 1e-6);
            EXPECT_EQ(moved.toplamTur, full.toplamTur);
        }
    }
}
