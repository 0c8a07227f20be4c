// Plan generation through the engine: the rows, payments and movements a re-planning and an
// add-on write, their checks, the currency question, and a row refused in the middle.

#include <gtest/gtest.h>

#include "../support/money_residue.h"
#include "accounts/account_flags.h"
#include "core/rights/rights.h"
#include "db/errors.h"
#include "instalments/generation.h"
#include "instalments/instalment_flags.h"
#include "instalments_fixture.h"
#include "platform/app_state.h"

namespace kvtest {
namespace {

using instalments::GenerationFocus;

// The helpers read the stored tables with SQL and not through data(), so the tests see what was
// written and not what a view still holds in memory.
class Generation : public InstalmentsFixture, public ::testing::Test {
protected:
    // t_hrkt holds instalments and payments together; LOGICAL1 = 1 marks a payment, and a null
    // counts as an instalment. The row number breaks ties between equal dates, which keeps the
    // order stable for comparisons by position.
    std::vector<double> amounts(double planNo)
    {
        std::vector<double> out;
        db::Query q(program.companyDatabase(),
                    "SELECT TAKSITLENEN_TUTAR FROM t_hrkt WHERE TAKSITNO = ? AND COALESCE(LOGICAL1, 0) = 0 "
                    "ORDER BY TAKSIT_TARIHI, AUTO_THRKT_NO");
        q.addBindValue(planNo);
        q.open();
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.field(0).asFloat());
        return out;
    }
    // Uses the same filter and order as amounts(), so the same index in both results means the
    // same row.
    std::vector<QDate> dates(double planNo)
    {
        std::vector<QDate> out;
        db::Query q(program.companyDatabase(),
                    "SELECT TAKSIT_TARIHI FROM t_hrkt WHERE TAKSITNO = ? AND COALESCE(LOGICAL1, 0) = 0 "
                    "ORDER BY TAKSIT_TARIHI, AUTO_THRKT_NO");
        q.addBindValue(planNo);
        q.open();
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.field(0).asDate());
        return out;
    }
    // Debits less credits, so a positive figure is what the account still owes. A null column
    // counts as zero.
    double balance(double carino, const QString& symbol)
    {
        return scalar("SELECT COALESCE(HAREKET_BORC, 0) - COALESCE(HAREKET_ALACAK, 0) FROM bakiye WHERE CARINO = ? "
                      "AND PARASIMGE = ?",
                      {carino, symbol});
    }
};

TEST_F(Generation, ThePlansExamplesGiveTheirRowsAndRemainders)
{
    struct Case {
        const char* name;
        double total, down;
        int count;
        // remainderAt counts instalments from one and leaves the down payment out: 1 is the first
        // instalment even when a down-payment row precedes it.
        std::optional<int> digit, remainderAt;
        std::vector<double> rows; // the down-payment row first
        double planAmount;        // the plan's own amount, as money like its rows
    };
    // With a digit the remainder goes to the chosen instalment: 1000 - 3 x 333 = 1 makes 334.
    // Without one the last row settles the cents, also downwards: 200 / 3 gives 66.67, and 200 - 2
    // x 66.67 = 66.66.
    const std::vector<Case> cases = {
        {"down payment", 1000, 100, 3, 0, 3, {100, 300, 300, 300}, 300},
        {"remainder on the first", 1000, 0, 3, 0, 1, {334, 333, 333}, 333},
        {"remainder on the last", 1000, 0, 3, 0, 3, {333, 333, 334}, 333},
        // Without a rounding digit the amounts are still money: the cents left over go to the last.
        {"no rounding digit", 1000, 0, 3, std::nullopt, std::nullopt, {333.33, 333.33, 333.34}, 333.33},
        {"hundredths", 100, 0, 3, -2, 2, {33.33, 33.34, 33.33}, 33.33},
        {"10.000 / 12",
         10000,
         0,
         12,
         std::nullopt,
         std::nullopt,
         {833.33, 833.33, 833.33, 833.33, 833.33, 833.33, 833.33, 833.33, 833.33, 833.33, 833.33, 833.37},
         833.33},
        {"100 / 3 after a down payment", 150, 50, 3, std::nullopt, std::nullopt, {50, 33.33, 33.33, 33.34}, 33.33},
        {"0,01 x 7", 0.07, 0, 7, std::nullopt, std::nullopt, {0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01}, 0.01},
        {"two thirds", 200, 0, 3, std::nullopt, std::nullopt, {66.67, 66.67, 66.66}, 66.67},
    };
    // The cases share one account, so its movements and balance pile up over the loop and the
    // residue check at the end runs over the sum of many odd cents.
    const double account = addAccount("Ali", "Kaya");
    for (const Case& c : cases) {
        // The new plan becomes the current one in data(), which is how the generation finds it;
        // planNo is needed only for the queries.
        const double planNo = newPlan({.carino = account,
                                       .total = c.total,
                                       .down = c.down,
                                       .count = c.count,
                                       .digit = c.digit,
                                       .remainderAt = c.remainderAt});
        const auto result = instalments::yeniden_taksitlendir(data());
        ASSERT_TRUE(result.generated) << c.name;
        const auto got = amounts(planNo);
        // The rows are compared by position below, so a wrong count has to stop the test here.
        ASSERT_EQ(got.size(), c.rows.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.rows[i], 1e-9) << c.name << " row " << i;
        // The plan's total covers the down payment too: 100 + 3 x 300 = 1000.
        EXPECT_NEAR(scalar("SELECT TOPLAM_TAKSITLENEN_TUTAR FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), c.total,
                    1e-9)
            << c.name;
        EXPECT_NEAR(scalar("SELECT TAKSIT_TUTARI FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), c.planAmount, 1e-9)
            << c.name << ": the plan's amount is money like its rows";
        // A down payment adds a row of its own beside the instalments and does not use one up.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND COALESCE(LOGICAL1, 0) = 0", {planNo}),
                  double(c.count + (c.down > 0 ? 1 : 0)))
            << c.name << ": the count is kept";
    }
    // What the generations wrote — the plans, their rows, their movements and the account's balance
    // over all of them — is money as shown, without a float's residue.
    std::vector<testsupport::MoneyColumns> columns = {
        {QStringLiteral("taksit"),
         {"TAKSITLENECEK_TUTAR", "TAKSIT_PESINAT", "TAKSIT_TUTARI", "TOPLAM_TAKSITLENEN_TUTAR", "TOPLAM_ODENEN_TUTAR",
          "TOPLAM_BAKIYE"}},
        {QStringLiteral("t_hrkt"), {"TAKSITLENEN_TUTAR", "ODENEN_TUTAR", "KALAN_TUTAR"}},
    };
    // The shared list describes invoice tables as well; just the account movements and balances
    // are taken from it, since those are what a generation also writes.
    for (const testsupport::MoneyColumns& more : testsupport::invoiceMoneyColumns())
        if (more.table == QLatin1String("c_hrkt") || more.table == QLatin1String("bakiye"))
            columns.push_back(more);
    // Comparisons within 1e-9 would let a value such as 833.3300000000001 through; this scan of
    // the stored columns is there to catch it.
    const QStringList residue = testsupport::moneyResidue(data().taksit().database(), columns);
    EXPECT_TRUE(residue.isEmpty()) << residue.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Generation, DownPaymentRowItsCashPaymentAndTheMovements)
{
    // 1000 less 100 down leaves 900, so three instalments of 300 with no remainder, and the
    // queries below can tell the down payment from the rest by its amount.
    const double account = addAccount("Ali", "Kaya");
    const double planNo = newPlan({.carino = account,
                                   .total = 1000,
                                   .down = 100,
                                   .count = 3,
                                   .digit = 0,
                                   .remainderAt = 3,
                                   .first = QDate(2024, 2, 10)});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);

    // The down payment falls on 15 January, the plan's date, and not on the first instalment's
    // date; the monthly steps start at 10 February.
    EXPECT_EQ(dates(planNo),
              (std::vector<QDate>{QDate(2024, 1, 15), QDate(2024, 2, 10), QDate(2024, 3, 10), QDate(2024, 4, 10)}));
    // The down-payment row reads paid; the others are open.
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND ODEME_DURUMU = 'Ödendi' AND "
                    "ODENEN_TUTAR = 100 AND TAKSIT_TARIHI = '2024-01-15'",
                    {planNo}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND ODEME_DURUMU = 'Ödenmedi'", {planNo}), 3);
    // The down payment is stored twice in t_hrkt: as a row that falls due and as the cash payment
    // that settles it. This counts the second.
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND LOGICAL1 = 1 AND ISL_TUR = 'Nakit' AND "
                    "TAKSITLENEN_TUTAR = 100",
                    {planNo}),
              1);
    // One "T" movement per row and payment: instalments are debits dated on the plan's date and due
    // on the instalment's date, the payment a credit; only the down payment's movement is collected.
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ? AND ISLENDIGI_YER = 'T'", {account}), 5);
    // TAKSIT_CH_NO ties a row to its account movement. The join also proves that date and amount
    // agree on both sides, which a bare count of movements would not.
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt c JOIN t_hrkt t ON t.TAKSIT_CH_NO = c.AUTO_CHAREKETNO WHERE "
                    "COALESCE(t.LOGICAL1, 0) = 0 AND c.TUTAR_TUR = 1 AND c.ISL_TRH = '2024-01-15' AND "
                    "c.VADE_TRH = t.TAKSIT_TARIHI AND c.KPB_TUTAR = t.TAKSITLENEN_TUTAR"),
              4);
    // A payment has no due date, and its missing TUTAR_TUR is read as a credit.
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt c JOIN t_hrkt t ON t.TAKSIT_CH_NO = c.AUTO_CHAREKETNO WHERE "
                    "t.LOGICAL1 = 1 AND COALESCE(c.TUTAR_TUR, 0) = 0 AND c.VADE_TRH IS NULL"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ? AND LOGICAL1 = 1", {account}), 1);
    // Debits of 100 + 3 x 300 = 1000 less the credit of 100.
    EXPECT_NEAR(balance(account, "TL"), 900, 1e-9);
    EXPECT_NEAR(scalar("SELECT TOPLAM_BAKIYE FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), 900, 1e-9);
    // The generation must leave neither its flag set nor the progress display open once it has
    // succeeded.
    EXPECT_FALSE(platform::appState().flag(accounts::bakiye_guncellemesini_durdur));
    EXPECT_FALSE(progress.isShown());
}

TEST_F(Generation, ChecksStopBeforeAnythingIsWritten)
{
    const double account = addAccount("Ali", "Kaya");
    struct Case {
        const char* name;
        Plan plan;
        const char* message;
        GenerationFocus focus;
    };
    // Each plan is built to fail one check. 1010 over 101 gives 10 with nothing left over, so the
    // remainder check has no say in the first case; 1000 over 3 at digit 0 leaves 1, which needs
    // an instalment to go to.
    const std::vector<Case> cases = {
        {"count above 100",
         {.carino = account, .total = 1010, .count = 101, .digit = 0},
         "Taksit adedi 100 ün üzerindeki",
         GenerationFocus::None},
        {"remainder instalment beyond the count",
         {.carino = account, .total = 1000, .count = 3, .digit = 0, .remainderAt = 4},
         "Küsüratın ekleneceği taksit yanlış girilmiş!",
         GenerationFocus::RemainderInstalment},
        {"remainder instalment empty",
         {.carino = account, .total = 1000, .count = 3, .digit = 0},
         "Küsüratın ekleneceği taksiti seçmediniz.",
         GenerationFocus::RemainderInstalment},
        {"unknown currency",
         {.carino = account, .total = 1000, .count = 2, .currency = "XYZ"},
         "Belirttiğiniz Para Birimi Sistem Kayıtlarında Mevcut Değil!",
         GenerationFocus::Currency},
    };
    for (const Case& c : cases) {
        const double planNo = newPlan(c.plan);
        // The answer is queued before the call because the message appears while the generation is
        // running.
        boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı"});
        const auto result = instalments::yeniden_taksitlendir(data());
        EXPECT_FALSE(result.generated) << c.name;
        EXPECT_EQ(result.focus, c.focus) << c.name;
        // back() on an empty list would be undefined, so the test stops if no message came.
        ASSERT_FALSE(boxes->shown().empty());
        EXPECT_TRUE(boxes->shown().back().message.text.startsWith(QString::fromUtf8(c.message)))
            << c.name << ": " << boxes->shown().back().message.text.toStdString();
        // Counted without the LOGICAL1 filter, so a stray payment row would be noticed as well.
        EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}), 0) << c.name;
    }
    // Counted over the whole table, after all refusals, so one movement left behind by any of the
    // cases is enough to fail.
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt"), 0);
}

TEST_F(Generation, AHundredIsAskedFirstAndADownPaymentAboveTheTotalIsRefused)
{
    const double account = addAccount("Ali", "Kaya");
    // 100 is the largest count allowed, since 101 is refused outright. 1000 / 100 = 10.00 leaves
    // no remainder to complicate the question.
    const double planNo = newPlan({.carino = account, .total = 1000, .count = 100, .digit = -2, .remainderAt = 1});
    boxes->expectMessage(ui::Answer::No,
                         {.title = "Soru",
                          .text = "100 Adet taksitin eklenmesi işlemi biraz zaman "
                                  "alabilir.\rDevam Etmek İstediğinizden Emin Misiniz?"});
    EXPECT_FALSE(instalments::yeniden_taksitlendir(data()).generated);
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}), 0);
    // The same plan is generated again without being set up anew: after a No it is still usable as
    // it stands.
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru"});
    EXPECT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}), 100);

    // The amount rules cannot make a down payment above the total pass the plan's own check, so
    // it is stored beside them, as an older plan may hold it.
    const double other = newPlan({.carino = account, .total = 1000, .count = 2});
    // -250 is what the amount rule yields for these figures: (1000 - 1500) / 2. Writing both
    // columns with SQL bypasses the checks on the plan's fields.
    db::Query q(program.companyDatabase(),
                "UPDATE taksit SET TAKSIT_PESINAT = 1500, TAKSIT_TUTARI = -250 WHERE "
                "AUTO_TAKSIT_NO = ?");
    q.addBindValue(other);
    q.exec();
    // The UPDATE went past the view, so without the refresh the generation would still work with
    // the old down payment.
    plan().refresh();
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı", .text = "Peşinat Tutarı, Taksitlenecek Tutardan Büyük Olamaz!"});
    EXPECT_FALSE(instalments::yeniden_taksitlendir(data()).generated);
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {other}), 0);
}

TEST_F(Generation, PayingWhatTheScreenShowsClosesThePlan)
{
    const double account = addAccount("Ali", "Kaya");
    // Without a digit the rows are eleven times 833.33 and one 833.37, which together make exactly
    // 10000.
    const double planNo = newPlan({.carino = account, .total = 10000, .count = 12});
    // The loop below pays from a list read once before the first payment, so the payments it adds
    // do not change what it walks over.
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    // Each instalment paid as shown, to the cent: every row reads paid and nothing stays open.
    for (const double amount : amounts(planNo))
        addPayment(amount, QDate(2024, 2, 1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND COALESCE(LOGICAL1, 0) = 0 AND "
                    "ODEME_DURUMU = 'Ödendi' AND KALAN_TUTAR = 0",
                    {planNo}),
              12);
    // Compared exactly on purpose: a residue far below a cent would pass a tolerance but keep the
    // plan open.
    EXPECT_EQ(scalar("SELECT TOPLAM_BAKIYE FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), 0.0);
    // A payment typed with more decimals than money has is kept as money.
    // (The plan is paid already: the cent more is told as an overpayment and still kept.)
    boxes->expectMessage(ui::Answer::Ok, {.title = "Bilginiz Olsun!",
                                          .text = " Toplam Ödeme Tutarı, Toplam Taksitlenen Tutardan Daha Büyük!"});
    // 0.014999 rounds to 0.01, and the query below looks for exactly that amount among the payment
    // rows.
    addPayment(0.014999, QDate(2024, 2, 2));
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND LOGICAL1 = 1 AND TAKSITLENEN_TUTAR = 0.01",
                    {planNo}),
              1);
}

TEST_F(Generation, ADownPaymentAboveTheTotalOrABrokenCountIsRefusedBeforeThePlanIsPosted)
{
    const double account = addAccount("Ali", "Kaya");
    const double planNo = newPlan({.carino = account, .total = 1000, .count = 2});
    // Typed on the screen and not saved: the generation refuses before it posts the plan.
    plan().edit();
    // The plan stays in edit mode with 1500 in its field. The check therefore has to look at the
    // typed value and not at the stored one.
    plan().fieldByName("TAKSIT_PESINAT").setAsFloat(1500);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı", .text = "Peşinat Tutarı, Taksitlenecek Tutardan Büyük Olamaz!"});
    EXPECT_FALSE(instalments::yeniden_taksitlendir(data()).generated);
    // The query reads the database, so 0 here means that the generation did not post the edit
    // before refusing.
    EXPECT_EQ(scalar("SELECT TAKSIT_PESINAT FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), 0.0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}), 0);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı", .text = "Peşinat Tutarı, Taksitlenecek Tutardan Büyük Olamaz!"});
    // The add-on goes through the same check in the same order and leaves the stored plan alone as
    // well.
    EXPECT_FALSE(instalments::uzerine_taksitlendir(data()).generated);
    EXPECT_EQ(scalar("SELECT TAKSIT_PESINAT FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), 0.0);
    // Throws away the typed 1500, which would otherwise make the count checks below fail for the
    // wrong reason.
    plan().cancel();

    // A count is a whole number: typed, it is refused and the count stays; stored by an older
    // program, the generation refuses it.
    plan().edit();
    // The message belongs to the assignment itself, so it must be queued before the field is
    // touched.
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = "Taksit Adedi Tam Sayı Olmalıdır!"});
    // The assignment throws once the message is answered, and the field keeps its 2.
    EXPECT_THROW(plan().fieldByName("TAKSIT_ADEDI").setAsFloat(2.5), db::Abort);
    EXPECT_EQ(plan().fieldByName("TAKSIT_ADEDI").asFloat(), 2.0);
    // A whole number still goes in during the same edit, so the refusal has not locked the field.
    plan().fieldByName("TAKSIT_ADEDI").setAsFloat(3);
    plan().cancel();
    // SQL is the way to get 2.5 into the column here, because the field refuses it; the refresh
    // then brings it into the plan.
    db::Query q(program.companyDatabase(), "UPDATE taksit SET TAKSIT_ADEDI = 2.5 WHERE AUTO_TAKSIT_NO = ?");
    q.addBindValue(planNo);
    q.exec();
    plan().refresh();
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = "Taksit Adedi Tam Sayı Olmalıdır!"});
    EXPECT_FALSE(instalments::yeniden_taksitlendir(data()).generated);
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}), 0);
}

TEST_F(Generation, TheBalanceMovesByWhatTheGenerationWroteAndDeleted)
{
    const double account = addAccount("Ali", "Kaya");
    // The account's balance rows always hold the sums of its movements, whatever was generated,
    // re-planned, re-planned into another currency or added on.
    const auto sumsAgree = [&](const QString& symbol, const char* step) {
        const double sums = scalar("SELECT TOTAL(CASE WHEN TUTAR_TUR = 1 THEN H_TUTAR END) - "
                                   "TOTAL(CASE WHEN TUTAR_TUR = 1 THEN NULL ELSE H_TUTAR END) FROM c_hrkt "
                                   "WHERE CARINO = ? AND H_PARABIRIMI = ?",
                                   {account, symbol});
        EXPECT_NEAR(balance(account, symbol), sums, 1e-9) << step << " " << symbol.toStdString();
    };
    const double planNo = newPlan({.carino = account, .total = 1000, .down = 100, .count = 3});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    sumsAgree("TL", "generated");
    EXPECT_NEAR(balance(account, "TL"), 900, 1e-9);
    // No down payment this time, so the balance can reach 600 only if the old credit of 100
    // disappears together with the old debits.
    setParameters({.carino = account, .total = 600, .count = 4});
    // Two questions, because the plan holds a payment from its down payment: first whether the
    // rows may be deleted, then whether the payments may go too.
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru"});
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru", .text = "Varolan Ödeme Hareketleride Silinsin Mi?"});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    sumsAgree("TL", "re-planned");
    EXPECT_NEAR(balance(account, "TL"), 600, 1e-9);
    // The add-on deletes nothing and so asks nothing; its 600 comes on top of the 600 already
    // there.
    ASSERT_TRUE(instalments::uzerine_taksitlendir(data()).generated);
    sumsAgree("TL", "added on");
    EXPECT_NEAR(balance(account, "TL"), 1200, 1e-9);
    setParameters({.carino = account, .total = 300, .count = 3, .currency = "USD"});
    // One question is enough now, as the earlier answer removed the payments.
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru"});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    // No TL movements remain, yet the TL balance still has to be brought to zero; a recalculation
    // of the new currency alone would leave 1200 standing.
    sumsAgree("TL", "into USD");
    sumsAgree("USD", "into USD");
    EXPECT_NEAR(balance(account, "USD"), 300, 1e-9);
    // Counts payments too, so 3 shows that nothing of the three earlier generations survived.
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}), 3);
}

TEST_F(Generation, ATypedAmountThatDoesNotAddUpIsAskedAbout)
{
    const double account = addAccount("Ali", "Kaya");
    const double planNo = newPlan({.carino = account, .total = 1000, .count = 3});
    plan().edit();
    // 3 x 300 = 900 falls short of 1000 by 100, and it is this gap that the question is about.
    plan().fieldByName("TAKSIT_TUTARI").setAsFloat(300); // count stays 3 (Trunc(1000 / 300))
    plan().post();
    boxes->expectMessage(ui::Answer::No, {.title = "Soru"});
    EXPECT_FALSE(instalments::yeniden_taksitlendir(data()).generated);
    // The title "Soru" is shared by several questions, so the text shows that the right one was
    // asked.
    EXPECT_TRUE(boxes->shown().back().message.text.contains("Eşit Değil!"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}), 0);
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru"});
    EXPECT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    // After a Yes the typed amount is kept in all three rows; the missing 100 is not pushed onto
    // the last one, unlike the cents left by a computed amount.
    EXPECT_EQ(amounts(planNo), (std::vector<double>{300, 300, 300}));
}

TEST_F(Generation, ReplanningIntoAnotherCurrencyAsksFirstAndNoLeavesThePlanAsItWas)
{
    const double account = addAccount("Ali", "Kaya");
    const double planNo = newPlan({.carino = account, .total = 900, .count = 3, .digit = 0, .remainderAt = 1});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    // The starting balance is asserted because the zero expected at the end means something only
    // if 900 was there before.
    ASSERT_NEAR(balance(account, "TL"), 900, 1e-9);

    // The new currency and figures stay in the plan through the No and the refused add-on, so the
    // later Yes uses them without another setParameters call.
    setParameters({.carino = account, .total = 600, .count = 2, .digit = 0, .remainderAt = 1, .currency = "USD"});
    boxes->expectMessage(ui::Answer::No,
                         {.title = "Soru",
                          .text = "Varolan Taksit Hareketleri Silinecek!\r\r"
                                  "Devam Etmek İstediğinizden Emin Misiniz?"});
    EXPECT_FALSE(instalments::yeniden_taksitlendir(data()).generated);
    // The stored plan still reads TL: asking comes before posting, so a No has nothing to undo.
    EXPECT_EQ(count("SELECT COUNT(*) FROM taksit WHERE AUTO_TAKSIT_NO = ? AND TAKSITLER_PARA_BIRIMI = 'TL'", {planNo}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND PARA_BIRIMI = 'TL'", {planNo}), 3);
    // Movements in the home currency carry no foreign symbol, so the null identifies the three old
    // ones.
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ? AND DOVIZ_SIMGE IS NULL", {account}), 3);
    // An add-on in the new currency is still refused: the rows are in the old one.
    boxes->expectMessage(ui::Answer::Ok, {.title = "Dikkat"});
    // An add-on would mix two currencies in one plan. The returned focus leads the user to the
    // currency field.
    EXPECT_EQ(instalments::uzerine_taksitlendir(data()).focus, GenerationFocus::Currency);

    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru"});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND PARA_BIRIMI = 'USD'", {planNo}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}), 2);
    // 600 over 2 gives 300 for each movement, now recorded as a foreign amount with its symbol.
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ? AND DOVIZ_SIMGE = 'USD' AND DOVIZ_TUTAR = 300 AND "
                    "HESAP = 1",
                    {account}),
              2);
    // Without a currency filter, 2 means that the three TL movements were deleted and not merely
    // joined by new ones.
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ?", {account}), 2);
    // Both balance rows recomputed: the TL one is empty now, the USD one carries the plan.
    EXPECT_NEAR(balance(account, "TL"), 0, 1e-9);
    EXPECT_NEAR(balance(account, "USD"), 600, 1e-9);
}

TEST_F(Generation, AddOnAppendsAndKeepsTheRowsThere)
{
    const double account = addAccount("Ali", "Kaya");
    // Starts on a month's last day so that the first series runs through the short February, while
    // the add-on below brings its own first date.
    const double planNo = newPlan(
        {.carino = account, .total = 200, .count = 2, .digit = 0, .remainderAt = 1, .first = QDate(2024, 1, 31)});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    setParameters(
        {.carino = account, .total = 300, .count = 3, .digit = 0, .remainderAt = 1, .first = QDate(2024, 6, 30)});
    ASSERT_TRUE(instalments::uzerine_taksitlendir(data()).generated);
    // Five equal rows: 200 / 2 and 300 / 3 both give 100, so neither a changed old row nor a
    // remainder can hide.
    EXPECT_EQ(amounts(planNo), (std::vector<double>{100, 100, 100, 100, 100}));
    // The new series runs from its own start, 30 June, 30 July, 30 August, and does not continue
    // from the last old row.
    EXPECT_EQ(dates(planNo).back(), QDate(2024, 8, 30));
    // The plan's total is the sum of both series, 200 + 300, and not just the figure last typed.
    EXPECT_NEAR(scalar("SELECT TOPLAM_TAKSITLENEN_TUTAR FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), 500, 1e-9);
    EXPECT_NEAR(balance(account, "TL"), 500, 1e-9);
}

TEST_F(Generation, ARowRefusedInTheMiddleLeavesNothingHalfWrittenAndNoFlagSet)
{
    const double account = addAccount("Ali", "Kaya");
    const double planNo = newPlan({.carino = account, .total = 300, .count = 3, .digit = 0, .remainderAt = 1});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    // The payment makes the old state richer: the roll-back has to restore a payment row, its
    // movement and the balance, not just the instalments.
    addPayment(150, QDate(2024, 2, 1));
    // Taken after the payment, so this is the state the failed run must return to.
    const int movementsBefore = count("SELECT COUNT(*) FROM c_hrkt");
    const double balanceBefore = balance(account, "TL");

    // The third new row's post is refused (a rule of the row view saying no, as a failing write would).
    setParameters({.carino = account, .total = 500, .down = 100, .count = 4, .digit = 0, .remainderAt = 1});
    // The hook in place is kept, both to be called from the new one and to be put back afterwards.
    auto rowPost = rows().beforePost;
    int posts = 0;
    // Runs the normal rule first, so the first two rows are posted as usual. The third post shows
    // a message and aborts, at a point where the old rows have been given up and the new ones are
    // incomplete. The lambda holds rowPost and posts by reference and must not outlive this test.
    rows().beforePost = [&](db::Table& t) {
        rowPost(t);
        if (++posts == 3) {
            ui::messages().warning("Uyarı", "Satır yazılamadı");
            db::abort();
        }
    };
    // The answers are queued in the order the boxes come up: two questions before the deletion,
    // then the warning raised by the hook.
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru"}); // the rows will be deleted
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru", .text = "Varolan Ödeme Hareketleride Silinsin Mi?"});
    boxes->expectMessage(ui::Answer::Ok, {.text = "Satır yazılamadı"});
    EXPECT_FALSE(instalments::yeniden_taksitlendir(data()).generated);
    // Put back at once, since the repeated generation below has to get past its third row.
    rows().beforePost = rowPost;

    // The old rows are back although their deletion was confirmed, so deleting and writing belong
    // to one unit that is undone as a whole.
    EXPECT_EQ(amounts(planNo), (std::vector<double>{100, 100, 100}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND LOGICAL1 = 1", {planNo}), 1);
    // With the same number of movements and the same balance, the account shows no trace of the
    // attempt.
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt"), movementsBefore);
    EXPECT_NEAR(balance(account, "TL"), balanceBefore, 1e-9);
    EXPECT_NEAR(scalar("SELECT TOPLAM_TAKSITLENEN_TUTAR FROM taksit WHERE AUTO_TAKSIT_NO = ?", {planNo}), 300, 1e-9);
    EXPECT_FALSE(platform::appState().flag(accounts::bakiye_guncellemesini_durdur));
    // Inserting rows is allowed just for the run. If the permission survived the failure, rows
    // could be added outside a generation.
    EXPECT_FALSE(rows().permits(db::Write::Insert));
    EXPECT_FALSE(platform::appState().flag(instalments::odeme_eslestirme_calisiyor));
    EXPECT_FALSE(progress.isShown());
    // The refused row must not stay open in the view, or the next operation would start in the
    // middle of an edit.
    EXPECT_FALSE(rows().isEditing());

    // The same generation goes through afterwards.
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru"});
    // This time the payments are kept, so the payment of 150 has to find its place among the new
    // rows.
    boxes->expectMessage(ui::Answer::No, {.title = "Soru"});
    ASSERT_TRUE(instalments::yeniden_taksitlendir(data()).generated);
    // The down payment and four instalments of (500 - 100) / 4 are all 100.
    EXPECT_EQ(amounts(planNo), (std::vector<double>{100, 100, 100, 100, 100}));
    // The old payment of 150 and the down payment of 100 are spread over the new rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND ODEME_DURUMU = 'Ödendi'", {planNo}), 2);
    // 150 + 100 = 250 fills two rows of 100 and leaves 50 for the third, which reads as partly
    // paid; the other two stay open.
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ? AND ODEME_DURUMU = 'Eksik Ödeme'", {planNo}), 1);
}

TEST_F(Generation, RightsAreAskedBeforeAnyWrite)
{
    const double account = addAccount("Ali", "Kaya");
    // The plan has a down payment, so generating it would add a payment as well as instalments and
    // the right to add payments comes into play.
    const double planNo =
        newPlan({.carino = account, .total = 300, .down = 100, .count = 2, .digit = 0, .remainderAt = 1});
    struct Case {
        const char* missing;
        const char* message;
    };
    const Case cases[] = {
        {"T_D", "Taksit Düzenleme İşlemi İçin Yetkilendirilmemişsiniz."},
        {"TH_E", "Taksit Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz."},
        {"TH_E_odeme", "Taksit Ödeme Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz."},
    };
    for (const Case& c : cases) {
        // Grants whatever is asked for except the one right of this case. The scope ends with the
        // loop's pass, so the next case starts from the usual rights.
        core::RightsScope without([&](const QString& right) { return right != QString::fromLatin1(c.missing); });
        boxes->expectMessage(ui::Answer::Ok, {.title = "YETKİNİZ YOK!", .text = QString::fromUtf8(c.message)});
        EXPECT_FALSE(instalments::yeniden_taksitlendir(data()).generated) << c.missing;
    }
    // One count after the loop covers the three refusals, since a row written by any of them would
    // still be there.
    EXPECT_EQ(count("SELECT COUNT(*) FROM t_hrkt WHERE TAKSITNO = ?", {planNo}), 0);
}

TEST_F(Generation, RiskCheckFindsTheSamePersonTheBlackListAndSwappedRoles)
{
    const double ali = addAccount("Ali", "Kaya");
    const double veli = addAccount("Veli", "Can");
    const double ayse = addAccount("Ayşe", "Tan");
    // LOGICAL1 on the account is the black-list mark; the last part expects it to be found in both
    // roles.
    db::Query black(program.companyDatabase(), "UPDATE cari SET LOGICAL1 = 1 WHERE AUTO_CARINO = ?");
    black.addBindValue(ayse);
    black.exec();

    // Veli bought with Ali as guarantor.
    newPlan({.carino = veli, .total = 100, .count = 1});
    plan().edit();
    plan().fieldByName("KEFILNO").setAsFloat(ali);
    plan().post();
    // Kept now because the next newPlan moves the current record on, and this number is what the
    // check must report.
    const double earlier = plan().fieldByName("AUTO_TAKSIT_NO").asFloat();

    newPlan({.carino = ali, .total = 100, .count = 1});
    plan().edit();
    // The roles are the reverse of the earlier plan: Ali buys and Veli guarantees. The plan is
    // left unposted, so the check works on the values in the edit.
    plan().fieldByName("KEFILNO").setAsFloat(veli);
    auto found = instalments::kontrol_merkezi(data());
    EXPECT_FALSE(found.sameAccount);
    // Only the earlier plan may be listed; the plan being edited is not a swap of itself.
    EXPECT_EQ(found.swappedPlans, std::vector<double>{earlier});
    // The height is written as its parts: 120 as the base and 119 for the list of swapped plans.
    EXPECT_EQ(found.panelHeight(), 120 + 119);
    // The plan found is also loaded into taksit_2, one record for the one swap.
    EXPECT_EQ(data().taksit_2().recordCount(), 1);

    plan().fieldByName("KEFILNO").setAsFloat(ali);
    // A second call must start afresh: the swap found before is gone and the shared account takes
    // its place.
    found = instalments::kontrol_merkezi(data());
    EXPECT_TRUE(found.sameAccount);
    EXPECT_TRUE(found.swappedPlans.empty());

    // Ayşe is black-listed and now stands in both roles, so the three findings come together and
    // add 38 each to the base of 120, with no swapped list.
    plan().fieldByName("CARINO").setAsFloat(ayse);
    plan().fieldByName("KEFILNO").setAsFloat(ayse);
    found = instalments::kontrol_merkezi(data());
    EXPECT_TRUE(found.sameAccount && found.accountBlackListed && found.guarantorBlackListed);
    EXPECT_EQ(found.panelHeight(), 120 + 3 * 38);
    // The edit was a means of trying out combinations and is dropped unsaved.
    plan().cancel();
}

} // namespace
} // namespace kvtest
