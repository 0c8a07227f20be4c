/*
 * Checks the rules that turn a field's tag and the decimal settings into number formats, as plain
 * functions without tables or folders.
 */
#include <gtest/gtest.h>

#include "core/settings/decimal_formats.h"

namespace {

using core::DecimalSettings;
using core::FormatPair;

TEST(DecimalFormats, PairsByTagAndSetting)
{
    // Each pair is the edit format, then the display format, which adds the thousands separator;
    // the part after the semicolon is for negative numbers.
    const FormatPair two{"0.00;-0.00", ",0.00;-,0.00"};
    const FormatPair none{"0;-0", ",0;-,0"};
    const FormatPair four{"0.0000;-0.0000", ",0.0000;-,0.0000"};
    // Tags 10, 20, 30 and 40 read the first, second, fourth and fifth setting; the bool allows
    // decimals for the last two tags.
    const struct {
        int tag;
        DecimalSettings settings;
        std::optional<FormatPair> expected;
    } cases[] = {
        {10, {5.0, 2.0, false, 2.0, 2.0}, two}, // out of range: two decimals
        {10, {-1.0, 2.0, false, 2.0, 2.0}, two},
        {10, {0.0, 2.0, false, 2.0, 2.0}, none},
        {10, {std::nullopt, 2.0, false, 2.0, 2.0}, two},
        {20, {0.0, 4.0, false, 2.0, 2.0}, four},
        {30, {2.0, 2.0, false, 4.0, 2.0}, none}, // whole quantities while decimals are off
        {30, {2.0, 2.0, true, 4.0, 2.0}, four},
        {30, {2.0, 2.0, true, -3.0, 2.0}, two}, // a negative option counts as two
        {40, {2.0, 2.0, false, 2.0, 3.0}, none},
        {40, {2.0, 2.0, true, 2.0, 1.0}, FormatPair{"0.0;-0.0", ",0.0;-,0.0"}},
        {0, {2.0, 2.0, true, 2.0, 2.0}, std::nullopt},
        {50, {2.0, 2.0, true, 2.0, 2.0}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::formatPairForTag(c.tag, c.settings), c.expected) << "tag " << c.tag;
}

TEST(DecimalFormats, SpreadsheetNumberFormat)
{
    // Without a decimal count the cell format is text; an empty separator, further down, falls
    // back to the comma.
    EXPECT_EQ(core::excelNumberFormat(std::nullopt, ","), "@");
    EXPECT_EQ(core::excelNumberFormat(0, ","), "0");
    EXPECT_EQ(core::excelNumberFormat(2, ","), "0,00");
    EXPECT_EQ(core::excelNumberFormat(2, "."), "0.00");
    EXPECT_EQ(core::excelNumberFormat(3, ""), "0,000");
    EXPECT_EQ(core::loadedQuantityDecimals(std::nullopt), 2);
    EXPECT_EQ(core::loadedQuantityDecimals(0.0), 0);
}

} // namespace
