// The lines of a document to the kuruş: rounding as amounts read, the footer discount spread so
// that the lines' shares are the discount itself, surcharges, prices with VAT.

#include <gtest/gtest.h>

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
        EXPECT_EQ(toKurus(c.amount), c.kurus) << c.amount;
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
        // 118 with 18 % is 100 + 18; 100 with 18 % is 84.75 + 15.26: the net line leads.
        {"prices with VAT are taken net", {{118, 0, 18}, {100, 0, 18}}, true, {}, 18475, 0, 0, 18475, 3326, {0, 0}},
        {"no lines", {}, false, {true, 10, false}, 0, 0, 0, 0, 0, {}},
        {"a footer discount over lines that come to nothing", {{100, 100, 20}}, false, {true, 10, false}, 10000,
         10000, 0, 0, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KurusTotals t = kurusTotals(c.lines, c.vatIncluded, c.footer);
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
    }
}

TEST(KurusAmounts, TheWithheldPartIsRoundedOnce)
{
    EXPECT_EQ(withheldKurus(18000, 50), 9000);
    EXPECT_EQ(withheldKurus(4943, 50), 2472); // 24.715 → 24.72
    EXPECT_EQ(withheldKurus(3600, 90), 3240);
}

} // namespace
