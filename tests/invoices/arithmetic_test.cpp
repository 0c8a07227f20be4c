// The arithmetic of the invoice footer, as pure functions: the numeric examples of the invoice
// rules as tables (a line's own arithmetic is the documents' shared one).

#include <gtest/gtest.h>

#include "invoices/footer_totals.h"
#include "invoices/line_arithmetic.h"

namespace {

using namespace invoices;

constexpr double kEps = 1e-9;

FooterLine line(double net, double vat, double cashPercent = 100, double quantity = 1)
{
    return {net, 0, 0, vat, net, 0, cashPercent, quantity};
}

TEST(FooterTotals, TheWorkedExamples)
{
    struct Case {
        const char* what;
        std::vector<FooterLine> lines;
        FooterInputs in;
        double gross, vat, total, net, cash, deferred;
    };
    const std::vector<FooterLine> three = {line(100, 18), line(100, 18), line(50, 8)};
    const Case cases[] = {
        {"VAT excluded", three, {.vatIncluded = false}, 250, 40, 290, 250, 290, 0},
        // Prices with VAT: each line is split from its amount with VAT, so the total is the prices
        // typed: 100 with 18 % is 84.75 + 15.25, 50 with 8 % is 46.30 + 3.70.
        {"VAT included", three, {.vatIncluded = true}, 250, 34.2, 250, 250, 250, 0},
        {"footer discount 10 % on 1000 net",
         {line(1000, 18)},
         {.vatIncluded = false, .footerDiscountOn = true, .footerPercent = 10},
         1000,
         162,
         1062,
         900,
         1062,
         0},
        {"withholding 50 on 180 VAT, excluded",
         {line(1000, 18)},
         {.vatIncluded = false, .withholding = true, .withholdingText = "50"},
         1000,
         90,
         1090,
         1000,
         1090,
         0},
        // The buyer pays without the withheld VAT whether the prices include VAT or not: the total
        // is what the account is charged and what the e-invoice asks.
        {"withholding 50 on 180 VAT, included",
         {line(1180, 18)},
         {.vatIncluded = true, .withholding = true, .withholdingText = "50"},
         1180,
         90,
         1090,
         1090,
         1090,
         0},
        {"cash percentage 40", {line(100, 18, 40)}, {.vatIncluded = false}, 100, 18, 118, 100, 47.2, 70.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Footer f = computeFooter(c.lines, std::nullopt, c.in);
        EXPECT_NEAR(f.ownGross, c.gross, 1e-9);
        EXPECT_NEAR(f.ownVat, c.vat, 1e-9);
        EXPECT_NEAR(f.ownTotal, c.total, 1e-9);
        EXPECT_NEAR(f.ownNetSubtotal, c.net, 1e-9);
        EXPECT_NEAR(f.cashPart, c.cash, 1e-9);
        EXPECT_NEAR(f.deferredPart, c.deferred, 1e-9);
    }
}

TEST(FooterTotals, VatBucketsByRateWithDiscountAndWithholding)
{
    const std::vector<FooterLine> lines = {line(100, 18), line(100, 18), line(50, 8), line(20, 0)};
    Footer f = computeFooter(lines, std::nullopt, {.vatIncluded = false});
    EXPECT_EQ(f.buckets[0].rate, "18");
    EXPECT_NEAR(f.buckets[0].amount, 36, 1e-9);
    EXPECT_EQ(f.buckets[1].rate, "8");
    EXPECT_NEAR(f.buckets[1].amount, 4, 1e-9);
    EXPECT_EQ(f.buckets[2].rate, "0") << "a 0 % line takes a bucket";
    EXPECT_EQ(f.buckets[2].amount, 0);
    EXPECT_TRUE(f.buckets[3].rate.isEmpty());

    // The footer discount takes its share off every bucket; withholding halves them.
    f = computeFooter(lines, std::nullopt,
                      {.vatIncluded = false,
                       .footerDiscountOn = true,
                       .footerPercent = 10,
                       .withholding = true,
                       .withholdingText = "50"});
    EXPECT_NEAR(f.buckets[0].amount, 36 * 0.9 * 0.5, 1e-9);
    EXPECT_NEAR(f.buckets[1].amount, 4 * 0.9 * 0.5, 1e-9);
    EXPECT_NEAR(f.withheld, 40 * 0.9 * 0.5, 1e-9);

    // A seventh rate finds no bucket; its VAT still counts in the total.
    std::vector<FooterLine> seven;
    for (double rate : {1, 2, 3, 4, 5, 6, 7})
        seven.push_back(line(100, rate));
    f = computeFooter(seven, std::nullopt, {.vatIncluded = false});
    EXPECT_TRUE(f.rateLeftOut);
    EXPECT_NEAR(f.ownVat, 28, 1e-9);
    EXPECT_EQ(f.buckets[5].rate, "6");
}

// The totals are sums of lines rounded to the kuruş: a rate's VAT is the sum of its lines' VAT,
// and the total is the lines, their VAT, less the withheld VAT, to the kuruş.
TEST(FooterTotals, TheTotalsAreSumsOfLinesRoundedToTheKurus)
{
    struct Case {
        const char* what;
        std::vector<FooterLine> lines;
        FooterInputs in;
        double gross, lineDiscount, footerDiscount, vat, total, bucket0;
    };
    const std::vector<FooterLine> threeOdd = {line(10.03, 18), line(10.03, 18), line(10.03, 18)};
    FooterLine discounted = line(100, 20);
    discounted.discount = 12.5;
    discounted.ownNet = 87.5;
    FooterLine surcharge = line(100, 20);
    surcharge.discount = -10;
    surcharge.ownNet = 110;
    const std::vector<FooterLine> shop = {line(59, 18), line(59, 18), line(10, 18)};
    FooterLine discountedWithVat = line(118, 18);
    discountedWithVat.discount = 10;
    discountedWithVat.ownNet = 106.2;
    const Case cases[] = {
        // Each line's VAT is 1.8054: 1.81 three times, not 30.09 × 18 % = 5.4162.
        {"three lines of 10.03 at 18 %", threeOdd, {.vatIncluded = false}, 30.09, 0, 0, 5.43, 35.52, 5.43},
        // The footer discount of 10 % of 30.09 is 3.01, spread 1.01 + 1.00 + 1.00.
        {"a footer discount spread over the lines",
         threeOdd,
         {.vatIncluded = false, .footerDiscountOn = true, .footerPercent = 10},
         30.09,
         0,
         3.01,
         4.88,
         31.96,
         4.88},
        {"a line discount of 12.5 %", {discounted}, {.vatIncluded = false}, 100, 12.5, 0, 17.5, 105, 17.5},
        {"a negative discount is a surcharge", {surcharge}, {.vatIncluded = false}, 100, -10, 0, 22, 132, 22},
        // 12.345 is a line of 12.35 with 2.47 VAT; half of the two lines' 4.94 is withheld.
        {"withholding of a rounded VAT",
         {line(12.345, 20), line(12.345, 20)},
         {.vatIncluded = false, .withholding = true, .withholdingText = "50"},
         24.7,
         0,
         0,
         2.47,
         27.17,
         2.47},
        // Prices with VAT come to the prices typed: 50 + 9 twice and 8.47 + 1.53 are 128, where
        // 8.47 × 18 % = 1.52 would give 127.99.
        {"2 × 59 + 10 at 18 % with VAT", shop, {.vatIncluded = true}, 128, 0, 0, 19.53, 128, 19.53},
        // 10 % of 128 with VAT is 12.80, spread 5.90, 5.90, 1.00: the lines come to 53.10, 53.10, 9.
        {"a footer discount on the amounts with VAT",
         shop,
         {.vatIncluded = true, .footerDiscountOn = true, .footerPercent = 10},
         128,
         0,
         12.8,
         17.57,
         115.2,
         17.57},
        {"a line discount with VAT", {discountedWithVat}, {.vatIncluded = true}, 118, 11.8, 0, 16.2, 106.2, 16.2},
        // Half of the 19.53 VAT (9.765 → 9.77) is withheld from what the buyer pays.
        {"withholding with VAT",
         shop,
         {.vatIncluded = true, .withholding = true, .withholdingText = "50"},
         128,
         0,
         0,
         9.76,
         118.23,
         9.76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Footer f = computeFooter(c.lines, std::nullopt, c.in);
        EXPECT_NEAR(f.ownGross, c.gross, kEps);
        EXPECT_NEAR(f.ownLineDiscount, c.lineDiscount, kEps);
        EXPECT_NEAR(f.ownFooterDiscount, c.footerDiscount, kEps);
        EXPECT_NEAR(f.ownVat, c.vat, kEps);
        EXPECT_NEAR(f.ownTotal, c.total, kEps);
        EXPECT_NEAR(f.buckets[0].amount, c.bucket0, kEps);
        // What the screen shows adds up: subtotal − discounts + VAT = total; with VAT in the
        // prices the subtotal holds the VAT, and only the withheld part leaves the total.
        const double added = c.in.vatIncluded ? -f.withheld : f.ownVat;
        EXPECT_NEAR(f.ownGross - f.ownLineDiscount - f.ownFooterDiscount + added, f.ownTotal, kEps);
    }
}

TEST(FooterTotals, ALineBeingTypedCountsInTheSumsButNotInTheBuckets)
{
    const std::vector<FooterLine> stored = {line(100, 18)};
    // A new line of 50 at 8 %.
    Footer f = computeFooter(stored, EditedLine{line(50, 8), std::nullopt}, {.vatIncluded = false});
    EXPECT_NEAR(f.ownGross, 150, 1e-9);
    EXPECT_NEAR(f.ownVat, 22, 1e-9);
    EXPECT_TRUE(f.buckets[1].rate.isEmpty());
    // The stored line edited from 100 to 200: its stored values come off.
    f = computeFooter(stored, EditedLine{line(200, 18), line(100, 18)}, {.vatIncluded = false});
    EXPECT_NEAR(f.ownGross, 200, 1e-9);
    EXPECT_NEAR(f.ownVat, 36, 1e-9);
    EXPECT_NEAR(f.buckets[0].amount, 18, 1e-9);
}

TEST(FooterTotals, TheFooterDiscountTriadAndItsBases)
{
    // Gross 1000, line discounts 100.
    const FooterBases afterLines = footerDiscountBases(1000, 100, 200, 20, false);
    const FooterBases onGross = footerDiscountBases(1000, 100, 200, 20, true);
    EXPECT_EQ(afterLines.own, 900);
    EXPECT_EQ(onGross.own, 1000);
    FooterDiscount d = discountFromPercent(10, afterLines, true);
    EXPECT_NEAR(d.own, 90, 1e-9);
    EXPECT_NEAR(d.foreign, 18, 1e-9);
    d = discountFromPercent(10, afterLines, false);
    EXPECT_EQ(d.own, 0);
    EXPECT_EQ(d.foreign, 0);
    d = discountFromOwnAmount(45, afterLines);
    EXPECT_NEAR(d.percent, 5, 1e-9);
    EXPECT_NEAR(d.foreign, 9, 1e-9);
    d = discountFromForeignAmount(36, afterLines);
    EXPECT_NEAR(d.percent, 20, 1e-9);
    EXPECT_NEAR(d.own, 180, 1e-9);
    d = discountFromOwnAmount(45, {0, 0});
    EXPECT_EQ(d.percent, 0) << "a zero base gives 0 %";
}

TEST(FooterTotals, TextsOfRatesPercentagesAndTheStatus)
{
    EXPECT_EQ(rateText(18), "18");
    EXPECT_EQ(rateText(18.5), "18,5");
    EXPECT_EQ(percentOfText("50"), 50);
    EXPECT_EQ(percentOfText("50,5"), 50.5);
    EXPECT_EQ(percentOfText("5/10"), 50) << "the fraction withheld, as invoices print it";
    EXPECT_EQ(percentOfText("yarım"), 0) << "a stored text that is no rate counts as 0";
    EXPECT_EQ(linesStatusText(3, 12), " Listelenen Kayıt Sayısı = 3  -  Listedeki Parça Sayısı = 12");
    EXPECT_EQ(linesStatusText(3, 12, false), " Listelenen Kayıt Sayısı = 3  Listedeki Parça Sayısı = 12");
}

} // namespace
