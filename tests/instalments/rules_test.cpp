// The rules of plans, instalment rows and payment rows: defaults, amount rules, postings into
// account movements, the matching of payments, the cascades of the plan's fields and the plan
// delete; and a random sequence after which totals, matching and balances agree with what is
// stored.

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <optional>

#include "accounts/account_flags.h"
#include "accounts/balance_recompute.h"
#include "core/rights/rights.h"
#include "db/errors.h"
#include "db/write_permit.h"
#include "instalments/amounts.h"
#include "instalments/generation.h"
#include "instalments/instalment_flags.h"
#include "instalments_fixture.h"
#include "platform/app_state.h"

namespace kvtest {
namespace {

// Drives the plan, instalment and payment tables through append, edit, post and remove, then reads
// the stored rows back with SQL and compares them with figures worked out in the test. Most tests
// run in one order: add an account, post a plan, generate its instalments, then add payments,
// which go to whatever plan is current. Message boxes are scripted through boxes, and each
// expectation is queued before the call that shows it. rowStates reads the matching state of a
// plan's instalments, and expectConsistent recomputes totals, movements, matching and balances
// from the detail rows. The last test swaps the script for an automatic answerer and runs
// expectConsistent after each random operation.
class Rules : public InstalmentsFixture, public ::testing::Test {
protected:
    // One instalment as stored. The first three values come from the instalment row itself;
    // collected comes from the mark on its linked account movement, so it shows whether the
    // matching also reached c_hrkt.
    struct RowState {
        double paid;
        QString state;
        double remaining;
        bool collected;
    };
    // Reads the instalments in due-date order, with the row number breaking ties; expectConsistent
    // sorts its own query the same way so that equal indexes mean the same row. The left join
    // keeps an instalment that has no movement and reads it as not collected.
    std::vector<RowState> rowStates(double planNo)
    {
        std::vector<RowState> out;
        db::Query q(program.companyDatabase(),
                    "SELECT t.ODENEN_TUTAR, t.ODEME_DURUMU, t.KALAN_TUTAR, COALESCE(c.LOGICAL1, 0) FROM t_hrkt t "
                    "LEFT JOIN c_hrkt c ON c.AUTO_CHAREKETNO = t.TAKSIT_CH_NO WHERE t.TAKSITNO = ? AND "
                    "COALESCE(t.LOGICAL1, 0) = 0 ORDER BY t.TAKSIT_TARIHI, t.AUTO_THRKT_NO");
        q.addBindValue(planNo);
        q.open();
        for (q.first(); !q.eof(); q.next())
            out.push_back({q.field(0).asFloat(), q.field(1).asString(), q.field(2).asFloat(), q.field(3).asBoolean()});
        return out;
    }

    // The stored plan, its rows and movements agree: totals, one movement per row with its amount
    // and direction, the FIFO matching, and every balance row equal to its movements.
    void expectConsistent(double planNo, double carino)
    {
        SCOPED_TRACE(planNo);
        // Instalments and payments share t_hrkt, and only LOGICAL1 tells them apart. A blank mark
        // counts as an instalment, hence the COALESCE here, while the payment sum below needs an
        // exact 1.
        const double rowsSum = scalar("SELECT COALESCE(SUM(TAKSITLENEN_TUTAR), 0) FROM t_hrkt WHERE TAKSITNO = ? AND "
                                      "COALESCE(LOGICAL1, 0) = 0",
                                      {planNo});
        const double paidSum = scalar(
            "SELECT COALESCE(SUM(TAKSITLENEN_TUTAR), 0) FROM t_hrkt WHERE TAKSITNO = ? AND LOGICAL1 = 1", {planNo});
        EXPECT_NEAR(scalar("SELECT TOPLAM_TAKSITLENEN_TUTAR FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), rowsSum,
                    1e-6);
        EXPECT_NEAR(scalar("SELECT TOPLAM_ODENEN_TUTAR FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), paidSum, 1e-6);
        // The balance is signed: payments above the instalments make it negative, as with 320 owed
        // and 400 paid, which gives -80.
        EXPECT_NEAR(scalar("SELECT TOPLAM_BAKIYE FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), rowsSum - paidSum,
                    1e-6);
        // The plan's instalment count is compared with the instalment rows alone, so adding or
        // deleting a payment must not change it.
        EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND COALESCE(LOGICAL1, 0) = 0", {planNo}),
                  count("SELECT TOPLAM_TAKSIT_ADEDI FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}));
        // Each row has its own movement in the plan's account with its amount and direction.
        EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt t JOIN c_hrkt c ON c.AUTO_CHAREKETNO = t.TAKSIT_CH_NO WHERE "
                        "t.TAKSITNO = ? AND c.CARINO = ? AND c.ISLENDIGI_YER = 'T' AND "
                        "COALESCE(c.KPB_TUTAR, 0) + COALESCE(c.DOVIZ_TUTAR, 0) = COALESCE(t.TAKSITLENEN_TUTAR, 0) AND "
                        "c.TUTAR_TUR = (CASE WHEN COALESCE(t.LOGICAL1, 0) = 1 THEN 1 - t.TAKSIT_TURU ELSE "
                        "t.TAKSIT_TURU END)",
                        {planNo, carino}),
                  count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}));
        // The check in the other direction: no plan movement may remain without a row pointing at
        // it. The inner IS NOT NULL matters, because a single NULL in the list would keep NOT IN
        // from ever being true and the count would be 0 whatever was left behind. It covers the
        // whole company, not just this plan.
        EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE ISLENDIGI_YER = 'T' AND AUTO_CHAREKETNO NOT IN (SELECT "
                        "TAKSIT_CH_NO FROM t_hrkt WHERE TAKSIT_CH_NO IS NOT NULL)"),
                  0);
        // First in, first out, over the instalments in date order.
        double p = paidSum;
        // The stored states are fetched once and compared with a matching computed afresh from the
        // amounts below, so the expected values do not depend on the stored paid or remaining
        // figures.
        const std::vector<RowState> states = rowStates(planNo);
        db::Query q(program.companyDatabase(),
                    "SELECT TAKSITLENEN_TUTAR FROM t_hrkt WHERE TAKSITNO = ? AND "
                    "COALESCE(LOGICAL1, 0) = 0 ORDER BY TAKSIT_TARIHI, AUTO_THRKT_NO");
        q.addBindValue(planNo);
        q.open();
        std::size_t i = 0;
        for (q.first(); !q.eof() && i < states.size(); q.next(), ++i) {
            const double t = q.field(0).asFloat();
            // Each instalment takes what it can from the money still left. With 150 paid against
            // three rows of 100, the loop takes 100, then 50, then 0. Anything left after the last
            // row is not assigned to a row and shows only in the plan's balance.
            const double o = p > 0 ? std::min(t, p) : 0.0;
            p -= o;
            EXPECT_NEAR(states[i].paid, o, 1e-6) << "row " << i;
            EXPECT_NEAR(states[i].remaining, t - o, 1e-6) << "row " << i;
            // The word is derived from the amounts through rowStatus, so this checks that the
            // stored word fits them. The literal words are pinned in the first in, first out test.
            EXPECT_EQ(states[i].state, instalments::rowStatus(t, o).word) << "row " << i;
        }
        // Balances equal their movements.
        for (const char* symbol : {"TL", "USD"}) {
            // Both currencies are checked on every call, so a plan whose currency was switched
            // cannot leave an amount behind in the balance of the currency it left.
            const accounts::MovementSums sums = accounts::movementSums(carino, QString::fromLatin1(symbol));
            // The sum over COALESCE gives 0 when the account has no balance row in this currency,
            // so a missing row and a row of zeros both agree with an account without movements.
            const double stored =
                scalar("SELECT COALESCE(SUM(COALESCE(HAREKET_BORC, 0) - COALESCE(HAREKET_ALACAK, 0)), "
                       "0) FROM bakiye WHERE CARINO = ? AND PARASIMGE = ?",
                       {carino, QString::fromLatin1(symbol)});
            EXPECT_NEAR(stored, sums.debit - sums.credit, 1e-6) << symbol;
        }
    }
};

// Two stages are told apart: the values a new record has straight after append, and those filled
// in only when it is posted.
TEST_F(Rules, ANewPlanTakesItsDefaultsAndThePostCompletesIt)
{
    plan().append();
    EXPECT_EQ(plan().fieldByName("TAKSIT_ADEDI").asFloat(), 1);
    EXPECT_EQ(plan().fieldByName("TAKSIT_TUTARI").asFloat(), 0);
    EXPECT_EQ(plan().fieldByName("PARA_BIRIMI").asString(), "TL");
    EXPECT_EQ(plan().fieldByName("TAKSITLER_PARA_BIRIMI").asString(), "TL");
    EXPECT_EQ(plan().fieldByName("ISL_TRH").asDate(), QDate::currentDate());
    EXPECT_EQ(plan().fieldByName("TAKSIT_AY_ARALIGI").asFloat(), 1);
    EXPECT_EQ(plan().fieldByName("ISL_TUR").asString(), "Taksit");
    EXPECT_FALSE(plan().fieldByName("CARI_FATURA").asBoolean());
    // Emptied after the default was seen, so the 1 read after the post can only have been put
    // there by the post. No day interval is set at this point.
    plan().fieldByName("TAKSIT_AY_ARALIGI").clear();
    plan().post();
    EXPECT_EQ(plan().fieldByName("TAKSIT_AY_ARALIGI").asFloat(), 1);
    EXPECT_EQ(plan().fieldByName("TAKSIT_BSLM_TRH").asDate(), QDate::currentDate());
    EXPECT_EQ(plan().fieldByName("KEFILADI_SOYADI").asString(), " ");

    // Only a day interval: the month interval stays empty.
    plan().edit();
    // With 10 days given, the empty month interval must survive the post. The post fills in one
    // month only when the plan would otherwise have no interval.
    plan().fieldByName("TAKSIT_GUN_ARALIGI").setAsFloat(10);
    plan().fieldByName("TAKSIT_AY_ARALIGI").clear();
    plan().post();
    EXPECT_TRUE(plan().fieldByName("TAKSIT_AY_ARALIGI").isNull());
}

TEST_F(Rules, AmountRulesRecomputeTheAmountAndATypedAmountTheCount)
{
    // The down payment comes off before the division: (1000 - 100) / 4 = 225.
    newPlan({.total = 1000, .down = 100, .count = 4, .digit = -2});
    EXPECT_DOUBLE_EQ(plan().fieldByName("TAKSIT_TUTARI").asFloat(), 225.0);
    struct Case {
        double typed;
        double count;
        double amount;
    };
    // A typed amount divides the 900 left after the down payment: 300 gives 3 instalments and 450
    // gives 2. 1000 is more than the whole 900, so the count goes to 1 and the typed amount stays.
    // A typed 0 keeps the count of 4, and the amount comes back as 225.
    const Case typed[] = {{300, 3, 300}, {450, 2, 450}, {1000, 1, 1000}, {0, 4, 225}};
    for (const Case& c : typed) {
        plan().edit();
        plan().fieldByName("TAKSIT_TUTARI").setAsFloat(c.typed);
        EXPECT_EQ(plan().fieldByName("TAKSIT_ADEDI").asFloat(), c.count) << c.typed;
        EXPECT_DOUBLE_EQ(plan().fieldByName("TAKSIT_TUTARI").asFloat(), c.amount) << c.typed;
        // Cancelling returns the plan to 4 instalments of 225, so each case starts from the same
        // values instead of from the previous one's count.
        plan().cancel();
    }
    // Counts emptied or below one become one; rounding halves to even; an empty digit leaves the amount.
    plan().edit();
    // The count is corrected as soon as the field is set, without waiting for the post, so the
    // amount rules never divide by zero or by a negative count.
    for (const QVariant& bad : {QVariant(), QVariant(0), QVariant(-3)}) {
        plan().fieldByName("TAKSIT_ADEDI").setValue(bad);
        EXPECT_EQ(plan().fieldByName("TAKSIT_ADEDI").asFloat(), 1);
    }
    plan().fieldByName("TAKSIT_PESINAT").clear();
    EXPECT_EQ(plan().fieldByName("TAKSIT_PESINAT").asFloat(), 0);
    // The value check alone could be met by an empty field, so this one shows that clearing the
    // down payment stores a real zero.
    EXPECT_FALSE(plan().fieldByName("TAKSIT_PESINAT").isNull());
    // Digit 0 rounds to whole units, and the down payment is now 0, so the totals are divided
    // undiminished. 5 / 2 = 2.5 goes down to 2 and 7 / 2 = 3.5 goes up to 4, which rounding halves
    // upward would not give for the first. Without a digit the same 7 / 2 stays 3.5.
    plan().fieldByName("KUSURAT_HASSASIYETI").setAsFloat(0);
    plan().fieldByName("TAKSITLENECEK_TUTAR").setAsFloat(5);
    plan().fieldByName("TAKSIT_ADEDI").setAsFloat(2);
    EXPECT_EQ(plan().fieldByName("TAKSIT_TUTARI").asFloat(), 2);
    plan().fieldByName("TAKSITLENECEK_TUTAR").setAsFloat(7);
    EXPECT_EQ(plan().fieldByName("TAKSIT_TUTARI").asFloat(), 4);
    plan().fieldByName("KUSURAT_HASSASIYETI").clear();
    EXPECT_EQ(plan().fieldByName("TAKSIT_TUTARI").asFloat(), 3.5);
    // One instalment above the total is refused at the post.
    plan().fieldByName("TAKSIT_TUTARI").setAsFloat(8);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "HATA",
                          .text = "Mantıksal Hata: Toplam Taksitlenecek Tutar, bir "
                                  "Taksit Tutarından daha küçük"});
    EXPECT_THROW(plan().post(), db::Abort);
    plan().cancel();
}

TEST_F(Rules, PaymentsAreMatchedFirstInFirstOutAndOnlyChangedRowsMarked)
{
    const double account = addAccount("Ali", "Kaya");
    // 300 over 3 instalments gives rows of 100 with no remainder. The first falls on 31 January
    // 2024, the default of Plan, and the others follow at one-month steps.
    const double planNo = newPlan({.carino = account, .total = 300, .count = 3, .digit = 0, .remainderAt = 1});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);

    const double payment = addPayment(150, QDate(2024, 2, 5));
    struct Expected {
        double paid;
        const char* state;
        double remaining;
        bool collected;
    };
    // Amounts are compared exactly, which works because the ones used here are whole numbers that
    // a double holds without error. The size is asserted first, since the loop indexes states by
    // the length of the expected list.
    auto check = [&](std::initializer_list<Expected> expected) {
        const auto states = rowStates(planNo);
        ASSERT_EQ(states.size(), expected.size());
        std::size_t i = 0;
        for (const Expected& e : expected) {
            EXPECT_EQ(states[i].paid, e.paid) << i;
            EXPECT_EQ(states[i].state, QString::fromUtf8(e.state)) << i;
            EXPECT_EQ(states[i].remaining, e.remaining) << i;
            EXPECT_EQ(states[i].collected, e.collected) << i;
            ++i;
        }
    };
    // The 150 covers the first row and half of the second. Only the fully paid row has its
    // movement marked as collected; a part payment leaves the mark off.
    check({{100, "Ödendi", 0, true}, {50, "Eksik Ödeme", 50, false}, {0, "Ödenmedi", 100, false}});
    EXPECT_NEAR(scalar("SELECT TOPLAM_BAKIYE FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), 150, 1e-9);

    // A payment of kind "Taksit" is refused.
    payments().append();
    payments().fieldByName("TAKSIT_TARIHI").setAsDate(QDate(2024, 3, 1));
    payments().fieldByName("ISL_TUR").setAsString("Taksit");
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı",
                          .text = "Taksit Ödeme Hareketinin Ödeme İşlem Türü "
                                  "Taksit Olamaz!"});
    EXPECT_THROW(payments().post(), db::Abort);
    payments().cancel();

    // Editing the second instalment from 100 to 120 rewrites its movement in place.
    ASSERT_TRUE(rows().locate("TAKSIT_TARIHI", {QDate(2024, 2, 29)}));
    // Remembered before the edit: the same number afterwards shows that the movement was updated
    // and not deleted and posted again.
    const double movement = rows().fieldByName("TAKSIT_CH_NO").asFloat();
    rows().edit();
    rows().fieldByName("TAKSITLENEN_TUTAR").setAsFloat(120);
    rows().post();
    EXPECT_EQ(rows().fieldByName("TAKSIT_CH_NO").asFloat(), movement);
    EXPECT_EQ(scalar("SELECT KPB_TUTAR FROM c_hrkt WHERE AUTO_CHAREKETNO = ?", {movement}), 120);
    // The 50 already assigned to the second row stays, and its remaining amount grows from 50 to
    // 70 with the new instalment of 120.
    check({{100, "Ödendi", 0, true}, {50, "Eksik Ödeme", 70, false}, {0, "Ödenmedi", 100, false}});

    // Deleting the payment sets every row back and unmarks the first movement.
    ASSERT_TRUE(payments().locate("AUTO_THRKT_NO", {payment}));
    boxes->expectMessage(ui::Answer::Yes,
                         {.title = "Onayla",
                          .text = "Taksit Ödeme Hareketini Silmek İstediğinizden "
                                  "Emin Misiniz? "});
    payments().remove();
    // The edited amount outlives the payment: the second row owes 120 again, not its original 100.
    check({{0, "Ödenmedi", 100, false}, {0, "Ödenmedi", 120, false}, {0, "Ödenmedi", 100, false}});

    // Payments above the instalments: information, every row paid, the excess left over.
    boxes->expectMessage(ui::Answer::Ok, {.title = "Bilginiz Olsun!"});
    addPayment(400, QDate(2024, 3, 1));
    check({{100, "Ödendi", 0, true}, {120, "Ödendi", 0, true}, {100, "Ödendi", 0, true}});
    // The instalments now sum to 100 + 120 + 100 = 320, so a payment of 400 leaves -80.
    EXPECT_NEAR(scalar("SELECT TOPLAM_BAKIYE FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), -80, 1e-9);
    expectConsistent(planNo, account);
}

// A payment that pays nothing is refused before anything is written: no movement of 0 on the
// account, the plan's totals as they were.
TEST_F(Rules, APaymentOfNothingIsRefusedAndNothingIsPosted)
{
    const double account = addAccount("Ali", "Kaya");
    const double planNo = newPlan({.carino = account, .total = 300, .count = 3, .digit = 0, .remainderAt = 1});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    // Taken after the instalments were generated, so it already holds their movements and any
    // growth can come only from a payment.
    const int movements = count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ?", {account});
    // Four ways for an amount to come to nothing. Without a value the field stays as append left
    // it; 0.004 is not zero but vanishes at two decimals; minus zero compares equal to zero yet
    // carries a sign.
    const struct {
        const char* what;
        std::optional<double> amount;
    } cases[] = {{"empty", std::nullopt}, {"zero", 0.0}, {"below a kuruş", 0.004}, {"minus zero", -0.0}};
    for (const auto& c : cases) {
        payments().append();
        // The date and the kind are filled with acceptable values so that the amount is the only
        // reason left for a refusal.
        payments().fieldByName("TAKSIT_TARIHI").setAsDate(QDate(2024, 3, 1));
        payments().fieldByName("ISL_TUR").setAsString("Nakit");
        if (c.amount)
            payments().fieldByName("TAKSITLENEN_TUTAR").setAsFloat(*c.amount);
        boxes->expectMessage(ui::Answer::Ok,
                             {.title = "Uyarı", .text = "Taksit Ödeme Hareketinin Ödenen Tutarını Girmediniz!"});
        EXPECT_THROW(payments().post(), db::Abort) << c.what;
        payments().cancel();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND LOGICAL1 = 1", {planNo}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ?", {account}), movements);
    EXPECT_NEAR(scalar("SELECT TOPLAM_BAKIYE FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), 300, 1e-9);

    // A small real payment still goes.
    addPayment(0.01, QDate(2024, 3, 1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ?", {account}), movements + 1);
    expectConsistent(planNo, account);
}

TEST_F(Rules, APurchasePlanInACurrencyPostsForeignMovementsTheOtherWay)
{
    const double account = addAccount("Tedarik", "Firma");
    // 200 over 2 gives instalments of 100 USD. For a purchase these carry direction 0 and the
    // payment carries 1, the reverse of a sale.
    const double planNo = newPlan({.carino = account, .sale = false, .total = 200, .count = 2, .currency = "USD"});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    addPayment(50, QDate(2024, 2, 1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ? AND DOVIZ_SIMGE = 'USD' AND HESAP = 1 AND "
                    "DOVIZLI_ISLEM = 1 AND ISLEM = 0 AND COALESCE(TUTAR_TUR, 0) = 0",
                    {account}),
              2);
    // The payment of 50 must stand in DOVIZ_TUTAR, the foreign amount, and not in KPB_TUTAR, where
    // the TL test finds its amounts.
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ? AND DOVIZ_SIMGE = 'USD' AND TUTAR_TUR = 1 AND "
                    "DOVIZ_TUTAR = 50",
                    {account}),
              1);
    expectConsistent(planNo, account);
}

TEST_F(Rules, APlanWithoutAccountKeepsItsRowsWithoutMovements)
{
    // No account is given, so carino keeps its default of 0. expectConsistent does not fit here,
    // because it demands a movement for each row.
    const double planNo = newPlan({.total = 200, .count = 2});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    addPayment(50, QDate(2024, 2, 1));
    // Two instalments and the payment. The movement count below has no condition because nothing
    // else in this test posts to an account.
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt"), 0);
}

TEST_F(Rules, TheAccountChangeMovesEveryMovementAndRecomputesBothAccounts)
{
    const double ali = addAccount("Ali", "Kaya");
    const double veli = addAccount("Veli", "Can");
    const double planNo = newPlan({.carino = ali, .total = 300, .count = 3, .digit = 0, .remainderAt = 1});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    addPayment(100, QDate(2024, 2, 1));
    // Three instalments and one payment, each with its own movement. The checks after the change
    // expect the same 4 under the other account.
    ASSERT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ?", {ali}), 4);

    plan().edit();
    plan().fieldByName("CARIADI").setAsString("Veli");
    plan().fieldByName("CARISOYADI").setAsString("Can");
    // Setting the number is what moves the rows and movements, before any post, as the refused
    // change further down shows by throwing from this same assignment. The names are set first so
    // that they already belong to the new account.
    plan().fieldByName("CARINO").setAsFloat(veli);
    plan().post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ?", {ali}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ?", {veli}), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND CARINO = ?", {planNo, veli}), 4);
    // The flag lives in the application state and not in the tables, so the stored rows cannot
    // show whether the account change put it back. Left on, it would carry over into later work.
    EXPECT_FALSE(platform::appState().flag(accounts::bakiye_guncellemesini_durdur));
    expectConsistent(planNo, veli);
    expectConsistent(planNo, veli);
    const accounts::MovementSums old = accounts::movementSums(ali, "TL");
    EXPECT_EQ(old.debit - old.credit, 0);
    // The old account may keep a balance row or have none; both are accepted as long as the net is
    // zero.
    EXPECT_NEAR(scalar("SELECT COALESCE(SUM(COALESCE(HAREKET_BORC, 0) - COALESCE(HAREKET_ALACAK, 0)), 0) FROM bakiye "
                       "WHERE CARINO = ?",
                       {ali}),
                0, 1e-9);

    // A movement refused while the rows move: nothing moves and the plan keeps its account.
    {
        // The existing handler is kept and still runs first inside the replacement, so the usual
        // posting rules apply and the refusal hits only movements headed for the account being
        // returned to. The replacement refers to locals of this block, so the original must be put
        // back before the block ends.
        auto movementPost = data().c_hrkt().beforePost;
        data().c_hrkt().beforePost = [&](db::Table& t) {
            movementPost(t);
            if (t.fieldByName("CARINO").asFloat() == ali)
                db::abort();
        };
        plan().edit();
        EXPECT_THROW(plan().fieldByName("CARINO").setAsFloat(ali), db::Abort);
        data().c_hrkt().beforePost = movementPost;
        // The field itself falls back to the old account when the move fails, even before the edit
        // is cancelled.
        EXPECT_EQ(plan().fieldByName("CARINO").asFloat(), veli);
        plan().cancel();
        EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ?", {veli}), 4);
        // A failure halfway through must not leave the movement table in edit state, or the next
        // use of it would meet a half-changed record.
        EXPECT_FALSE(data().c_hrkt().isEditing());
        EXPECT_FALSE(platform::appState().flag(accounts::bakiye_guncellemesini_durdur));
        expectConsistent(planNo, veli);
    }

    // The guarantor, the date and the group follow into the rows; the date into their movements.
    // A group known only in another letter case is offered for adding.
    db::Query group(program.companyDatabase(), "INSERT INTO t_grup (GRUPADI) VALUES ('beyaz eşya')");
    group.exec();
    plan().edit();
    plan().fieldByName("KEFILADI").setAsString("Ali");
    plan().fieldByName("KEFILNO").setAsFloat(ali);
    plan().fieldByName("ISL_TRH").setAsDate(QDate(2024, 1, 20));
    boxes->expectMessage(ui::Answer::Yes,
                         {.title = "Soru",
                          .text = "Bu Taksit Grubu, Taksit Grup Kayıtlarınızda "
                                  "Mevcut Değil!\rŞimdi Eklemek İster Misiniz?"});
    plan().fieldByName("GRUBU").setAsString("Beyaz Eşya");
    plan().post();
    // All 4 rows follow the plan, the payment included.
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND KEFILNO = ? AND TAKSITGRUBU = 'Beyaz Eşya'",
                    {planNo, ali}),
              4);
    // Only the three instalment movements take the plan's operation date. The payment's movement
    // keeps the date of the payment, so the count is 3 and not 4.
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ? AND ISL_TRH = '2024-01-20'", {veli}), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_grup WHERE GRUPADI = 'Beyaz Eşya'"), 1);
    // Known exactly: not asked again.
    plan().edit();
    // Emptied first so that setting the same group again is a real change of value. No message is
    // scripted for it, because the group now exists in exactly this spelling.
    plan().fieldByName("GRUBU").clear();
    plan().fieldByName("GRUBU").setAsString("Beyaz Eşya");
    plan().cancel();
}

// A row or a payment is deleted only with its right (unless the program holds its permit) and after
// its question (unless the delete asks none); its account movement goes with it.
TEST_F(Rules, ARowOrPaymentDeleteNeedsItsRightAndItsQuestion)
{
    const double account = addAccount("Ali", "Kaya");
    const double planNo = newPlan({.carino = account, .total = 300, .count = 3, .digit = 0, .remainderAt = 1});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    struct Case {
        bool payment;
        const char* right;
        const char* question;
        const char* refusal;
    };
    const Case cases[] = {
        {false, "TH_S", "Taksit Hareketini Silmek İstediğinizden Emin Misiniz? ",
         "Taksit Hareketi Silme İşlemi İçin Yetkilendirilmemişsiniz."},
        {true, "TH_S_odeme", "Taksit Ödeme Hareketini Silmek İstediğinizden Emin Misiniz? ",
         "Taksit Ödeme Hareketi Silme İşlemi İçin Yetkilendirilmemişsiniz."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        // Leaves the table standing on the record to delete. A payment is created on the spot,
        // because the plan has none yet; for an instalment, one of the plan's generated rows is
        // enough.
        auto target = [&]() -> db::Table& {
            if (c.payment) {
                const double key = addPayment(10, QDate(2024, 2, 5));
                EXPECT_TRUE(payments().locate("AUTO_THRKT_NO", {key}));
                return payments();
            }
            EXPECT_TRUE(rows().locate("TAKSITNO", {planNo}));
            return rows();
        };
        db::Table& t = target();
        // Read before the delete, since afterwards the row that names the movement is gone.
        const double movement = t.fieldByName("TAKSIT_CH_NO").asFloat();
        ASSERT_GT(movement, 0);
        const int before = count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo});
        {
            core::RightsScope noDelete([&](const QString& right) { return right != QLatin1String(c.right); });
            boxes->expectMessage(ui::Answer::Ok, {.title = "YETKİNİZ YOK!", .text = QString::fromUtf8(c.refusal)});
            EXPECT_THROW(t.remove(), db::Abort);
            // The program's permit lets the delete through to its question.
            db::WritePermit permitted(t, db::Write::Delete);
            // The right is still denied here, so reaching the question shows that the permit
            // stands in for it. Answering No ends in the same db::Abort as the refusal; the
            // scripted box is what tells the two apart.
            boxes->expectMessage(ui::Answer::No, {.title = "Onayla", .text = QString::fromUtf8(c.question)});
            EXPECT_THROW(t.remove(), db::Abort);
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}), before);
        EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE AUTO_CHAREKETNO = ?", {movement}), 1);
        // The rights scope and the permit have ended, so the delete now runs on the user's own
        // rights. No question is scripted, as None asks none.
        t.remove(db::DeleteQuestion::None);
        EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}), before - 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE AUTO_CHAREKETNO = ?", {movement}), 0);
    }
}

// A plan with rows and payments: the plan's delete right and, for its rows, the row delete right;
// the payments go with it under the plan's delete (no payment right, no list of them).
TEST_F(Rules, DeletingAPlanWithPaymentsAsksThePlainQuestionAndOnlyThePlansRights)
{
    const double account = addAccount("Ali", "Kaya");
    const double planNo = newPlan({.carino = account, .total = 300, .count = 3, .digit = 0, .remainderAt = 1});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    addPayment(125.5, QDate(2024, 2, 5));
    const QString question = QStringLiteral("Taksitlendirmeyi Silmek İstediğinizden Emin Misiniz?");
    // A user without TH_S_odeme still gets the question, which shows that the payments need no
    // right of their own here. The empty entry matches no right, so that user lacks nothing.
    const struct {
        const char* missing; // the one right the user lacks
        const char* refusal; // empty: the question is asked
    } users[] = {
        {"T_S", "Taksit Silme İşlemi İçin Yetkilendirilmemişsiniz."},
        {"TH_S", "Taksit Hareketi Silme İşlemi İçin Yetkilendirilmemişsiniz."},
        {"TH_S_odeme", ""},
        {"", ""},
    };
    for (const auto& u : users) {
        SCOPED_TRACE(u.missing);
        core::RightsScope rights([&](const QString& right) { return right != QLatin1String(u.missing); });
        if (*u.refusal)
            boxes->expectMessage(ui::Answer::Ok, {.title = "YETKİNİZ YOK!", .text = QString::fromUtf8(u.refusal)});
        else
            boxes->expectMessage(ui::Answer::No, {.title = "Onayla", .text = question});
        // Every user ends in an abort, some by the refusal and the others by answering No, so the
        // 3 instalments and 1 payment must still be there for the next one.
        EXPECT_THROW(plan().remove(), db::Abort);
        EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}), 4);
    }

    {
        core::RightsScope noPaymentDelete([](const QString& right) { return right != "TH_S_odeme"; });
        boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla", .text = question});
        plan().remove();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ?", {account}), 0);
    // The balance must follow the removed movements back to zero; deleting the rows alone would
    // leave the account owing for a plan that is gone.
    EXPECT_NEAR(scalar("SELECT COALESCE(SUM(COALESCE(HAREKET_BORC, 0) - COALESCE(HAREKET_ALACAK, 0)), 0) FROM bakiye "
                       "WHERE CARINO = ?",
                       {account}),
                0, 1e-9);
    EXPECT_FALSE(platform::appState().flag(accounts::bakiye_guncellemesini_durdur));

    // A plan without payments asks the plain question.
    const double other = newPlan({.carino = account, .total = 100, .count = 1});
    boxes->expectMessage(ui::Answer::Yes,
                         {.title = "Onayla",
                          .text = "Taksitlendirmeyi Silmek İstediğinizden Emin "
                                  "Misiniz?"});
    plan().remove();
    EXPECT_EQ(count("SELECT COUNT(*) FROM taksit WHERE AUTO_TAKSIT_NO = ?", {other}), 0);
}

TEST_F(Rules, AnInvoiceWhosePlanHoldsPaymentsAsksBeforeItIsDeleted)
{
    const double account = addAccount("Ali", "Kaya");
    // Inserted by SQL, past the invoice table's own handlers, so the table has to be refreshed
    // before the record can be located.
    db::Query invoice(program.companyDatabase(),
                      "INSERT INTO fatura (AUTO_FATNO, FAT_TURU, FAT_NO, HESAP) VALUES "
                      "(7, 1, 'A-7', 'Taksit')");
    invoice.exec();
    const double planNo = newPlan({.carino = account, .total = 200, .count = 2});
    plan().edit();
    // This number ties the plan to the invoice. Deleting the invoice later takes the plan along
    // through it.
    plan().fieldByName("FATURAYSA_AUTOFATNO").setAsFloat(7);
    plan().fieldByName("CARI_FATURA").setAsBoolean(true);
    plan().post();
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    addPayment(60, QDate(2024, 2, 5));
    data().fatura().refresh();
    ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {7}));

    // The invoice's own question, then the payments named; No keeps the invoice, the plan and its rows.
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla", .text = "Faturayı Silmek İstediğinizden Emin Misiniz?"});
    // Only the title is scripted for the second question; its text is looked at afterwards through
    // shown(), where the payment must appear with its date, kind and amount, the 60 written as
    // 60,00.
    boxes->expectMessage(ui::Answer::No, {.title = "Onayla"});
    EXPECT_THROW(data().fatura().remove(), db::Abort);
    EXPECT_TRUE(boxes->shown().back().message.text.contains("05.02.2024 Nakit 60,00 TL"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura WHERE AUTO_FATNO = 7"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}), 3);

    // Without the payment delete right the invoice is not deleted either.
    {
        // The same missing right did not stop a plan from being deleted directly, but it does stop
        // the delete that starts from an invoice. The invoice's question is answered first and the
        // refusal follows it.
        core::RightsScope noPaymentDelete([](const QString& right) { return right != "TH_S_odeme"; });
        boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"});
        boxes->expectMessage(ui::Answer::Ok, {.title = "YETKİNİZ YOK!"});
        EXPECT_THROW(data().fatura().remove(), db::Abort);
        EXPECT_EQ(count("SELECT COUNT(*) FROM fatura WHERE AUTO_FATNO = 7"), 1);
    }

    // Yes: the invoice goes with its plan, rows, payment and movements; the plan's rights and
    // plain question are not asked for an invoice's plan.
    {
        // Two questions are scripted and no third: the invoice's own and the one about its
        // payments. With T_S and TH_S denied, the delete still has to go through.
        core::RightsScope noPlanRights([](const QString& right) { return right != "T_S" && right != "TH_S"; });
        boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"});
        boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"});
        data().fatura().remove();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura WHERE AUTO_FATNO = 7"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ?", {account}), 0);
}

// Answers every question Yes (the payments question by a coin) and records the titles shown.
class AnsweringMessages : public ui::Messages {
public:
    // Keeps a reference to the caller's generator, which must outlive this object. The coin tosses
    // draw from the same stream as the test's operations, so one seed fixes the answers as well.
    explicit AnsweringMessages(QRandomGenerator& random) : random_(random) { }
    ui::Answer show(const ui::Message& m) override
    {
        // Recorded before an answer is chosen, so titles.back() is the latest box, which the
        // random test reads to recognise a refusal.
        titles.push_back(m.title);
        if (m.buttons == ui::Buttons::Ok)
            return ui::Answer::Ok;
        // Yes and No lead to different regenerations, with the payments either treated as the
        // question proposes or not, so both need to come up in a long run.
        if (m.text.startsWith(QStringLiteral("Varolan Ödeme")))
            return random_.bounded(2) ? ui::Answer::Yes : ui::Answer::No;
        return ui::Answer::Yes;
    }
    std::optional<QString> input(const ui::InputRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const ui::SaveFileRequest&) override { return std::nullopt; }
    QStringList titles;

private:
    QRandomGenerator& random_;
};

TEST_F(Rules, AfterARandomSequenceTotalsMatchingAndBalancesAgreeWithTheStoredRows)
{
    const double ali = addAccount("Ali", "Kaya");
    const double veli = addAccount("Veli", "Can");
    // A fixed seed repeats the same steps on each run, so a failure can be reproduced from its
    // step number.
    QRandomGenerator random(58);
    AnsweringMessages answering(random);
    // From here on boxes go to answering instead of the script. It is declared last of the three,
    // so it is removed before the answerer and the generator it depends on are destroyed.
    ui::MessagesInstaller answers(answering);
    const double planNo = newPlan({.carino = ali, .total = 600, .down = 100, .count = 5, .digit = 0, .remainderAt = 1});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    // The account the plan should now be on. It is passed to each setParameters call, because
    // Plan's own default is 0, no account.
    double carino = ali;
    int done[7] = {};
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        const int op = random.bounded(7);
        if (op == 0) {
            addPayment(10 + random.bounded(190), QDate(2024, 1, 1).addDays(random.bounded(300)));
        } else if (op == 1 && !payments().isEmpty()) {
            payments().first();
            // bounded excludes its upper limit, so the move goes from 0 to count - 1 rows past the
            // first and lands on an existing row. It needs a view that is not empty, which the
            // branch condition ensures.
            payments().moveBy(random.bounded(payments().recordCount()));
            payments().remove();
        } else if (op == 2 && !rows().isEmpty()) {
            rows().first();
            rows().moveBy(random.bounded(rows().recordCount()));
            rows().edit();
            rows().fieldByName("TAKSITLENEN_TUTAR").setAsFloat(50 + random.bounded(150));
            rows().post();
        } else if (op == 3) {
            const int n = 1 + random.bounded(6);
            // 100 * n over n instalments gives rows of 100 with no down payment, for n from 1 to
            // 6. About one time in four the currency is USD, which can clash with payments already
            // kept in the other currency.
            setParameters({.carino = carino,
                           .total = 100.0 * n,
                           .count = n,
                           .digit = 0,
                           .remainderAt = 1,
                           .currency = random.bounded(4) == 0 ? QStringLiteral("USD") : QStringLiteral("TL")});
            // Refused only when the currency changes and the payments are kept.
            if (!instalments::yeniden_taksitlendir(data()).generated) {
                // A refused regeneration is not skipped: it still counts as done and passes
                // through the checks below, so the old rows must have been left in agreement.
                EXPECT_EQ(answering.titles.back(), "Uyarı");
            }
        } else if (op == 4) {
            // Adds to the existing rows two more of (150 - 50) / 2 = 50. The currency is read from
            // the plan and not left at Plan's TL default, since an earlier regeneration may have
            // put the rows in USD.
            setParameters({.carino = carino,
                           .total = 150,
                           .down = 50,
                           .count = 2,
                           .digit = 0,
                           .remainderAt = 1,
                           .first = QDate(2024, 1, 1).addDays(random.bounded(300)),
                           .currency = plan().fieldByName("TAKSITLER_PARA_BIRIMI").asString()});
            ASSERT_TRUE(instalments::uzerine_taksitlendir(data()).generated);
        } else if (op == 5) {
            carino = carino == ali ? veli : ali;
            plan().edit();
            plan().fieldByName("CARINO").setAsFloat(carino);
            plan().post();
        } else if (op == 6 && !rows().isEmpty()) {
            rows().last();
            rows().remove();
        } else {
            // Reached when the drawn operation needs a row and its view is empty. The step is
            // dropped without being counted in done.
            continue;
        }
        ++done[op];
        expectConsistent(planNo, carino);
        const double other = carino == ali ? veli : ali;
        // The plan is the only source of movements here, so the account it is not on must have
        // none, whichever operation ran last.
        EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ?", {other}), 0);
        EXPECT_FALSE(platform::appState().flag(accounts::bakiye_guncellemesini_durdur));
        // Stops at the first step that breaks something, so the trace names the operation at fault
        // and not later ones working on damaged rows.
        if (HasFailure())
            break;
    }
    // Guards the test itself: if a change to the seed or the rules meant that some operation was
    // never drawn or never possible, the run would pass without covering it.
    for (int op = 0; op < 7; ++op)
        EXPECT_GT(done[op], 0) << "operation " << op << " never ran";
}

} // namespace
} // namespace kvtest
