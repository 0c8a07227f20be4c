// The lines of a document to the kuruş: rounding as amounts read, the footer discount spread so
// that the lines' shares are the discount itself, surcharges, prices with VAT.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "documents/kurus_amounts.h"

namespace {

using namespace documents;

TEST(KurusAmounts, RoundsHalvesAwayFromZeroAsTheAmountReads)
{
    const struct {
        double amount;
        qint64 kurus;
    } cases[] = {{1.005, 101}, {-1.005, -101}, {2.675, 268}, {0.125, 13}, {0.0049, 0}, {1234567.895, 123456790},
                 {-0.005, -1},  {12.3449, 1234}};
    for (const auto& c : cases)
        EXPECT_EQ(toKurus(c.amount, 2), c.kurus) << c.amount;
}

TEST(KurusAmounts, EveryTotalIsTheSumOfItsRoundedLines)
{
    struct Case {
        const char* what;
        std::vector<KurusLineInput> lines;
        bool vatIncluded;
        FooterDiscountInput footer;
        qint64 gross, lineDiscount, footerDiscount, net, vat;
        std::vector<qint64> shares; // each line's footer share
    };
    const std::vector<KurusLineInput> thirds = {{33.33, 0, 20}, {33.33, 0, 20}, {33.33, 0, 20}};
    const Case cases[] = {
        // 10 % of 99.99 is 10.00: 3.333… each, the kuruş left over goes to the first line.
        {"a footer discount spread with its remainder", thirds, false, {true, 10, false}, 9999, 0, 1000, 8999, 1800,
         {334, 333, 333}},
        // 12.5 % of 17.77 × 3 = 53.31 is 6.66; the footer's 5 % is taken of 46.65 + 10.03.
        {"line discounts and a footer discount on what they leave",
         {{53.31, 12.5, 20}, {10.03, 0, 18}},
         false,
         {true, 5, false},
         6334,
         666,
         283,
         5385,
         1058,
         {233, 50}},
        // The footer's percentage of the gross subtotal, before line discounts.
        {"a footer discount on the gross", {{100, 50, 20}, {100, 0, 20}}, false, {true, 10, true}, 20000, 5000, 2000,
         13000, 2600, {667, 1333}},
        {"a negative discount is a surcharge", {{100, -10, 20}}, false, {true, -5, false}, 10000, -1000, -550, 11550,
         2310, {-550}},
        // 118 with 18 % is 100 + 18; 100 with 18 % is 84.75 + 15.25: the lines come to 218.
        {"prices with VAT are split from what the lines come to", {{118, 0, 18}, {100, 0, 18}}, true, {}, 18475, 0, 0,
         18475, 3325, {0, 0}},
        {"no lines", {}, false, {true, 10, false}, 0, 0, 0, 0, 0, {}},
        {"a footer discount over lines that come to nothing", {{100, 100, 20}}, false, {true, 10, false}, 10000,
         10000, 0, 0, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KurusTotals t = kurusTotals(c.lines, c.vatIncluded, c.footer, 2);
        EXPECT_EQ(t.gross, c.gross);
        EXPECT_EQ(t.lineDiscount, c.lineDiscount);
        EXPECT_EQ(t.footerDiscount, c.footerDiscount);
        EXPECT_EQ(t.net, c.net);
        EXPECT_EQ(t.vat, c.vat);
        ASSERT_EQ(t.lines.size(), c.shares.size());
        for (std::size_t i = 0; i < t.lines.size(); ++i) {
            const KurusLine& l = t.lines[i];
            EXPECT_EQ(l.footerDiscount, c.shares[i]) << "line " << i;
            EXPECT_EQ(l.amount, l.base - l.lineDiscount - l.footerDiscount) << "line " << i;
        }
        // The totals are the lines' sums, and what the subtotal less the discounts leaves.
        const auto sum = [&t](qint64 KurusLine::*field) {
            return std::accumulate(t.lines.begin(), t.lines.end(), qint64(0),
                                   [field](qint64 s, const KurusLine& l) { return s + l.*field; });
        };
        EXPECT_EQ(sum(&KurusLine::amount), t.net);
        EXPECT_EQ(sum(&KurusLine::vat), t.vat);
        EXPECT_EQ(t.gross - t.lineDiscount - t.footerDiscount, t.net);
        // Without VAT in the prices the document shows the figures it sums.
        if (!c.vatIncluded) {
            EXPECT_EQ(t.statedGross, t.gross);
            EXPECT_EQ(t.statedLineDiscount, t.lineDiscount);
            EXPECT_EQ(t.statedFooterDiscount, t.footerDiscount);
        }
    }
}

// Prices with VAT: the lines come to the prices typed, less their discounts, to the kuruş; each is
// split into its amount and a VAT within a kuruş of amount × rate, and its figures without VAT
// still add up.
TEST(KurusAmounts, PricesWithVatComeToThePricesTyped)
{
    struct Case {
        const char* what;
        std::vector<KurusLineInput> lines;
        FooterDiscountInput footer;
        qint64 statedGross, statedLineDiscount, statedFooterDiscount; // with VAT
        qint64 gross, lineDiscount, footerDiscount, net;               // without VAT
        std::vector<qint64> vat;                                       // each line's
    };
    const std::vector<KurusLineInput> shop = {{59, 0, 18}, {59, 0, 18}, {10, 0, 18}};
    const Case cases[] = {
        // 50 + 9, 50 + 9 and 8.47 + 1.53: 128.00, where 8.47 × 18 % would give 1.52 and 127.99.
        {"2 × 59 + 10 at 18 %", shop, {}, 12800, 0, 0, 10847, 0, 0, 10847, {900, 900, 153}},
        {"several rates and a free line",
         {{59, 0, 18}, {33.33, 0, 8}, {12.99, 0, 1}, {100, 0, 20}, {7.77, 0, 10}, {25, 0, 0}},
         {},
         23809, 0, 0, 20911, 0, 0, 20911,
         {900, 247, 13, 1667, 71, 0}},
        // 33.33 less 7.5 % (2.50) is 30.83: 25.69 + 5.14; its base 27.78 less 25.69 is its discount.
        {"line discounts", {{118, 10, 18}, {33.33, 7.5, 20}, {10, 0, 18}}, {}, 16133, 1430, 0, 13625, 1209, 0, 12416,
         {1620, 514, 153}},
        // 10 % of 128 is 12.80, spread 5.90, 5.90, 1.00 over what the lines come to.
        {"a footer discount on the amounts with VAT", shop, {true, 10, false}, 12800, 0, 1280, 10847, 0, 1084, 9763,
         {810, 810, 137}},
        {"line and footer discounts",
         {{118, 10, 18}, {33.33, 7.5, 20}, {10, 0, 8}},
         {true, 7.25, false},
         16133, 1430, 1066, 13704, 1209, 906, 11589,
         {1503, 476, 69}},
        {"a footer discount on the gross", {{118, 50, 18}, {10, 0, 18}}, {true, 10, true}, 12800, 5900, 1280, 10847,
         5000, 1084, 4763, {733, 124}},
        {"surcharges on a line and on the footer", {{100, -10, 20}, {33.33, 0, 20}}, {true, -5, false}, 13333, -1000,
         -717, 11111, -834, -597, 12542, {1925, 583}},
        // 2.125 × 910.4567 and 1.125 × 3.17: the amounts with VAT are rounded before they are split.
        {"amounts with more than two decimals", {{1934.7204875, 0, 1}, {3.56625, 2.5, 20}}, {}, 193829, 9, 0, 191854, 8,
         0, 191846, {1916, 58}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KurusTotals t = kurusTotals(c.lines, true, c.footer, 2);
        EXPECT_EQ(t.statedGross, c.statedGross);
        EXPECT_EQ(t.statedLineDiscount, c.statedLineDiscount);
        EXPECT_EQ(t.statedFooterDiscount, c.statedFooterDiscount);
        EXPECT_EQ(t.gross, c.gross);
        EXPECT_EQ(t.lineDiscount, c.lineDiscount);
        EXPECT_EQ(t.footerDiscount, c.footerDiscount);
        EXPECT_EQ(t.net, c.net);
        // What the lines come to is the subtotal with VAT less its discounts, to the kuruş.
        EXPECT_EQ(t.net + t.vat, t.statedGross - t.statedLineDiscount - t.statedFooterDiscount);
        EXPECT_EQ(t.gross - t.lineDiscount - t.footerDiscount, t.net);
        ASSERT_EQ(t.lines.size(), c.vat.size());
        qint64 vat = 0;
        for (std::size_t i = 0; i < t.lines.size(); ++i) {
            const KurusLine& l = t.lines[i];
            EXPECT_EQ(l.vat, c.vat[i]) << "line " << i;
            EXPECT_EQ(l.amount, l.base - l.lineDiscount - l.footerDiscount) << "line " << i;
            EXPECT_LE(std::fabs(double(l.amount) * c.lines[i].vat / 100.0 - double(l.vat)), 1.0) << "line " << i;
            // A line without a discount shows none.
            if (c.lines[i].discount == 0.0) {
                EXPECT_EQ(l.lineDiscount, 0) << "line " << i;
            }
            if (!c.footer.on) {
                EXPECT_EQ(l.footerDiscount, 0) << "line " << i;
            }
            vat += l.vat;
        }
        EXPECT_EQ(vat, t.vat);
    }
}

TEST(KurusAmounts, TheWithheldPartIsRoundedOnce)
{
    EXPECT_EQ(withheldKurus(18000, 50, 2), 9000);
    EXPECT_EQ(withheldKurus(4943, 50, 2), 2472); // 24.715 → 24.72
    EXPECT_EQ(withheldKurus(3600, 90, 2), 3240);
}

} // namespace
