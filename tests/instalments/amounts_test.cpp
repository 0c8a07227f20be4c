/*
 * Checks the arithmetic behind an instalment plan without a database: rounding, the amount and
 * count, the generated rows, the state of a row and the sequence of due dates. The amount tests
 * follow the order of a plan, where the total less the down payment is divided and rounded, the
 * difference becomes a remainder, and the series places that remainder or the leftover cents on
 * one row. The date test feeds each result into the next call, since the day to aim for travels
 * with the date. The tests are tables of inputs and expected results and share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/settings/company_settings.h"
#include "instalments/amounts.h"

namespace {

using namespace instalments;

// The digit is a power of ten: 2 rounds to hundreds, -2 to hundredths. Ties go to the even
// neighbour, so 1250 is 12.5 hundreds and gives 1200, while 1350 is 13.5 hundreds and gives 1400.
TEST(InstalmentAmounts, RoundingGoesToTheEvenNeighbourWithExactPowers)
{
    struct Case {
        double x;
        int digit;
        double expected;
    };
    const Case cases[] = {
        {2.5, 0, 2},     {3.5, 0, 4},     {-2.5, 0, -2},     {225.0, -2, 225.0}, {333.333333, 0, 333}, {1.005, -2, 1.0},
        {1250, 2, 1200}, {1350, 2, 1400}, {0.125, -2, 0.12}, {0.135, -2, 0.14},  {123456, 3, 123000},  {7.77, 8, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(roundTo(c.x, c.digit), c.expected) << c.x << " to " << c.digit;
    // Compared exactly and not within a tolerance, because an error in the power would spread into
    // every amount rounded with it.
    EXPECT_EQ(powerOfTen(-2), 1.0 / 100.0);
    EXPECT_EQ(powerOfTen(3), 1000.0);
}

TEST(InstalmentAmounts, AmountCountAndRemainderOfThePlan)
{
    // total, down payment, count, digit -> amount, remainder
    struct Case {
        double total, down;
        int count;
        // Without a digit the amount is not rounded at all, so the plan has no rounding remainder.
        std::optional<int> digit;
        double amount, remainder;
    };
    // 1000 / 3 rounds to 333, and 3 x 333 = 999 leaves 1. Rounding up makes the remainder
    // negative: 1000 / 6 goes to 200 at digit 2, and 6 x 200 = 1200 leaves -200.
    const Case cases[] = {
        {1000, 100, 3, 0, 300, 0},  {1000, 0, 3, 0, 333, 1},
        {1000, 100, 4, -2, 225, 0}, {1000, 0, 3, std::nullopt, 1000.0 / 3.0, 0},
        {1000, 0, 6, 2, 200, -200}, {99.99, 0, 4, -2, 25.0, -0.01},
    };
    for (const Case& c : cases) {
        const double amount = instalmentAmount(c.total, c.down, c.count, c.digit);
        EXPECT_NEAR(amount, c.amount, 1e-9) << c.total << "/" << c.count;
        // The remainder is worked out from the amount just computed, as the two calls are meant to
        // be chained.
        EXPECT_NEAR(roundingRemainder(c.total, c.down, c.count, amount, c.digit), c.remainder, 1e-9);
    }
    // A typed amount sets the count by truncation, never below one.
    EXPECT_EQ(countForAmount(1000, 100, 300), 3);
    // 900 / 1000 truncates to 0 and is raised to 1.
    EXPECT_EQ(countForAmount(1000, 100, 1000), 1);
    EXPECT_EQ(countForAmount(1000, 100, 450), 2);
    // A zero amount must not end in a division by zero; it gives one instalment.
    EXPECT_EQ(countForAmount(1000, 100, 0), 1);
}

TEST(InstalmentAmounts, AGeneratedSeriesIsMoneyAndAddsUpToThePlan)
{
    // amount, count, rounding remainder and its instalment, decimals -> the rows
    struct Case {
        const char* name;
        double amount;
        int count;
        double remainder;
        // Counted from one: 2 puts the remainder on the second row.
        std::optional<int> remainderAt;
        int decimals;
        std::vector<double> rows;
    };
    // Without a remainder row the last row takes what rounding left: 11 x 833.33 = 9166.63, and
    // 10000 - 9166.63 = 833.37. For 0.01 over 7 the single share rounds to 0, so the last row
    // carries the whole cent.
    const std::vector<Case> cases = {
        {"10.000 / 12", 10000.0 / 12, 12, 0, std::nullopt, 2,
         {833.33, 833.33, 833.33, 833.33, 833.33, 833.33, 833.33, 833.33, 833.33, 833.33, 833.33, 833.37}},
        {"100 / 3", 100.0 / 3, 3, 0, std::nullopt, 2, {33.33, 33.33, 33.34}},
        {"0,01 x 7", 0.07 / 7, 7, 0, std::nullopt, 2, {0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01}},
        {"0,01 over 7", 0.01 / 7, 7, 0, std::nullopt, 2, {0, 0, 0, 0, 0, 0, 0.01}},
        {"whole units", 100.0 / 3, 3, 0, std::nullopt, 0, {33, 33, 34}},
        {"digit remainder on the first", 333, 3, 1, 1, 2, {334, 333, 333}},
        {"digit remainder on the second", 33.33, 3, 0.01, 2, 2, {33.33, 33.34, 33.33}},
        {"a typed amount stays as typed", 300, 3, 0, std::nullopt, 2, {300, 300, 300}},
        {"no instalments", 100, 0, 0, std::nullopt, 2, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = instalmentSeries(c.amount, c.count, c.remainder, c.remainderAt, c.decimals);
        // ASSERT, because the loop below indexes both vectors with one counter.
        ASSERT_EQ(got.size(), c.rows.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i], c.rows[i]) << c.name << " row " << i;
            // Each amount is what the screen shows: nothing below the last decimal.
            EXPECT_DOUBLE_EQ(got[i], roundMoney(got[i], c.decimals)) << c.name << " row " << i;
        }
    }
}

TEST(InstalmentAmounts, MoneyDecimalsAndWholeCounts)
{
    // Unset, negative, fractional and too large settings fall back to 2 decimals; 0, 3 and 4 are
    // taken as they are.
    const std::pair<std::optional<double>, int> settings[] = {
        {std::nullopt, 2}, {0, 0}, {3, 3}, {4, 4}, {5, 2}, {-1, 2}, {2.5, 2}};
    for (const auto& [setting, decimals] : settings)
        EXPECT_EQ(core::amountDecimals(setting), decimals) << (setting ? *setting : -99);
    EXPECT_EQ(roundMoney(833.333333333333, 2), 833.33);
    EXPECT_EQ(roundMoney(2.675, 2), 2.68);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is checked instead; a negative zero
    // could be shown as "-0".
    EXPECT_FALSE(std::signbit(roundMoney(-0.001, 2)));
    for (const double whole : {1.0, 12.0, 100.0})
        EXPECT_TRUE(isWholeCount(whole)) << whole;
    // 12.000001 must fail too, so a near miss is not taken for a whole number.
    for (const double broken : {2.5, 0.1, 12.000001})
        EXPECT_FALSE(isWholeCount(broken)) << broken;
}

TEST(InstalmentAmounts, StatusOfARow)
{
    struct Case {
        double t, o;
        const char* word;
        double remaining;
    };
    // A row of 0 has nothing left to pay and reads paid. An overpaid row also reads paid, and its
    // remaining amount goes below zero: 100 - 120 = -20.
    const Case cases[] = {
        {100, 0, "Ödenmedi", 100}, {100, 50, "Eksik Ödeme", 50}, {100, 100, "Ödendi", 0},
        {0, 0, "Ödendi", 0},       {100, 120, "Ödendi", -20},
    };
    for (const Case& c : cases) {
        const RowStatus s = rowStatus(c.t, c.o);
        EXPECT_EQ(s.word, QString::fromUtf8(c.word)) << c.t << "/" << c.o;
        EXPECT_EQ(s.remaining, c.remaining);
    }
}

TEST(InstalmentAmounts, NextDatesAcrossMonthEndsKeepTheAnchorOfTheDatesProduced)
{
    struct Case {
        QDate first;
        std::optional<int> months, days;
        std::vector<QDate> expected;
    };
    // After 31 January the date shrinks to 29 February and then stays on the 29th, because the
    // anchor follows the date produced. Months are added before days: 10 January becomes 10
    // February, then 25 February. With neither months nor days the date stands still.
    const std::vector<Case> cases = {
        {QDate(2024, 1, 31),
         1,
         std::nullopt,
         {QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 29), QDate(2024, 4, 29)}},
        {QDate(2023, 1, 31), 1, std::nullopt, {QDate(2023, 1, 31), QDate(2023, 2, 28), QDate(2023, 3, 28)}},
        {QDate(2024, 12, 15), 2, std::nullopt, {QDate(2024, 12, 15), QDate(2025, 2, 15)}},
        {QDate(2024, 3, 1),
         std::nullopt,
         30,
         {QDate(2024, 3, 1), QDate(2024, 3, 31), QDate(2024, 4, 30), QDate(2024, 5, 30)}},
        {QDate(2024, 1, 10), 1, 15, {QDate(2024, 1, 10), QDate(2024, 2, 25), QDate(2024, 4, 9)}},
        {QDate(2024, 5, 5), 0, 0, {QDate(2024, 5, 5), QDate(2024, 5, 5), QDate(2024, 5, 5)}},
        {QDate(2024, 5, 5), std::nullopt, std::nullopt, {QDate(2024, 5, 5), QDate(2024, 5, 5)}},
        {QDate(2024, 11, 30), 3, std::nullopt, {QDate(2024, 11, 30), QDate(2025, 2, 28), QDate(2025, 5, 28)}},
    };
    for (const Case& c : cases) {
        QDate date = c.first;
        int anchor = date.day();
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(date, c.expected[i]) << c.first.toString(Qt::ISODate).toStdString() << " step " << i;
            // Date and anchor are both carried over; passing the first day again would bring the
            // 31st back in March. The call after the last comparison yields a date nobody looks
            // at.
            const NextDate next = nextInstalmentDate(date, anchor, c.months, c.days);
            date = next.date;
            anchor = next.anchor;
        }
    }
}

} // namespace
