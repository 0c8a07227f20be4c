// The line arithmetic every document kind shares, as one table: which input changed decides the
// currency direction; discounts, empty inputs and zero rates.

#include <gtest/gtest.h>

#include "documents/line_arithmetic.h"

namespace {

using namespace documents;

// Absolute tolerance for the currency factors only; the line values are held to EXPECT_DOUBLE_EQ,
// which allows 4 units in the last place.
constexpr double kEps = 1e-9;

// Each row hands computeLine one set of inputs, a currency and the input that changed, then checks
// all nine values that come back. A changed own price gives the foreign price and a changed
// foreign price the own one, while a changed discount or quantity leaves both prices as they were
// and only the amounts follow.
TEST(LineArithmetic, EachInputThatChangedGivesItsValues)
{
    const DocumentCurrency none{};
    // The two rates differ so that a mix-up shows: an own price of 10 is divided by the second (10
    // / 5.0 = 2), a foreign price of 2 is multiplied by the first (2 × 4.9 = 9.8).
    const DocumentCurrency usd5{true, 4.9, 5.0};
    // At 29 the prices 10 and 5 of the "both from their prices" row do not match each other, so
    // deriving either from the other would fail that row.
    const DocumentCurrency usd29{true, 29, 29};
    struct Case {
        const char* what;
        LineInputs in;
        DocumentCurrency currency;
        LineInput changed;
        LineValues expect;
    };
    // The first row traced: 10 / 5.0 = 2 foreign, gross 3 × 10 = 30 and 3 × 2 = 6, less 10 % gives
    // 27 and 5.4. The VAT rate is handed through and changes neither gross nor net.
    const Case cases[] = {
        // quantity, own, foreign, discount, VAT in; quantity, own, foreign, discount, VAT,
        // own gross, foreign gross, own net, foreign net out.
        {"own price with a discount, listed currency",
         {3, 10, {}, 10, 18},
         usd5,
         LineInput::OwnPrice,
         {3, 10, 2, 10, 18, 30, 6, 27, 5.4}},
        {"4 at 25 with 10 %, no currency",
         {4, 25, {}, 10, 18},
         none,
         LineInput::OwnPrice,
         {4, 25, 0, 10, 18, 100, 0, 90, 0}},
        {"an empty discount is none",
         {4, 25, {}, {}, 18},
         none,
         LineInput::OwnPrice,
         {4, 25, 0, 0, 18, 100, 0, 100, 0}},
        {"own 58 at rate 29", {1, 58, {}, 0, 18}, usd29, LineInput::OwnPrice, {1, 58, 2, 0, 18, 58, 2, 58, 2}},
        {"foreign price gives own × buying rate",
         {1, {}, 2, 0, 18},
         usd5,
         LineInput::ForeignPrice,
         {1, 9.8, 2, 0, 18, 9.8, 2, 9.8, 2}},
        {"zero selling rate gives a zero foreign price",
         {1, 10, 7, 0, 0},
         {true, 5, 0},
         LineInput::OwnPrice,
         {1, 10, 0, 0, 0, 10, 0, 10, 0}},
        {"an unlisted currency gives a zero foreign price",
         {1, 58, 7, 0, 18},
         {false, 29, 29},
         LineInput::OwnPrice,
         {1, 58, 0, 0, 18, 58, 0, 58, 0}},
        {"no currency: a typed foreign price zeroes the own price",
         {2, 10, 3, 0, 0},
         none,
         LineInput::ForeignPrice,
         {2, 0, 3, 0, 0, 0, 6, 0, 6}},
        {"discount 100 leaves nothing",
         {2, 10, {}, 100, 0},
         none,
         LineInput::Discount,
         {2, 10, 0, 100, 0, 20, 0, 0, 0}},
        {"discount: both from their prices",
         {2, 10, 5, 50, 18},
         usd29,
         LineInput::Discount,
         {2, 10, 5, 50, 18, 20, 10, 10, 5}},
        {"a negative discount is a surcharge",
         {1, 100, {}, -10, 0},
         none,
         LineInput::Discount,
         {1, 100, 0, -10, 0, 100, 0, 110, 0}},
        {"quantity keeps both prices", {4, 10, 2, 0, 0}, usd5, LineInput::Quantity, {4, 10, 2, 0, 0, 40, 8, 40, 8}},
        {"an empty quantity gives no amounts",
         {{}, 10, {}, 0, 18},
         none,
         LineInput::OwnPrice,
         {0, 10, 0, 0, 18, 0, 0, 0, 0}},
        {"empty inputs count as 0", {}, usd5, LineInput::Vat, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LineValues v = computeLine(c.in, c.currency, c.changed);
        EXPECT_DOUBLE_EQ(v.quantity, c.expect.quantity);
        EXPECT_DOUBLE_EQ(v.ownPrice, c.expect.ownPrice);
        EXPECT_DOUBLE_EQ(v.foreignPrice, c.expect.foreignPrice);
        EXPECT_DOUBLE_EQ(v.discount, c.expect.discount);
        EXPECT_DOUBLE_EQ(v.vat, c.expect.vat);
        EXPECT_DOUBLE_EQ(v.ownGross, c.expect.ownGross);
        EXPECT_DOUBLE_EQ(v.foreignGross, c.expect.foreignGross);
        EXPECT_DOUBLE_EQ(v.ownNet, c.expect.ownNet);
        EXPECT_DOUBLE_EQ(v.foreignNet, c.expect.foreignNet);
    }
}

TEST(LineArithmetic, ZeroRatesGiveZeroFactorsNeverADivisionByZero)
{
    struct Case {
        bool same;
        double cardRate, documentRate, factor;
    };
    // The factor is card rate / document rate, as in 36 / 32 = 1.125. The same currency gives 1
    // even when the document rate is 0; otherwise a zero document rate gives 0.
    const Case cases[] = {{false, 30, 0, 0}, {true, 30, 0, 1}, {false, 36, 32, 1.125}, {false, 30, 15, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.same << " " << c.cardRate << "/" << c.documentRate);
        EXPECT_NEAR(currencyFactor(c.same, c.cardRate, c.documentRate), c.factor, kEps);
    }
    // Compared exactly, as a zero divisor has to give 0 itself and not an infinity.
    EXPECT_EQ(safeDivide(10, 0), 0.0);
    EXPECT_EQ(afterDiscount(50, 0), 50.0);
}

} // namespace
