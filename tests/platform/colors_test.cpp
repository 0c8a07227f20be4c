/*
 * Checks the conversions between Windows colour numbers, their decimal text, spreadsheet palette
 * indexes and QColor. A plain number holds blue, green and red from its high byte down to its low
 * one, while 0xFF in the top byte makes the low part a system colour index. Numbers and text that
 * name no colour must give an invalid QColor, but a palette index outside 1 to 56 an empty
 * optional.
 */
#include <gtest/gtest.h>

#include "platform/colors.h"

namespace colors = platform::colors;

TEST(Colors, WindowsColourNumbersTurnIntoRgb)
{
    struct Case {
        std::int64_t number;
        QColor expected;
    };
    // 6965248 is 0x6A4800, so blue is 106, green 72 and red 0; -16777201 is 0xFF00000F in 32 bits,
    // so system colour 15.
    const Case cases[] = {
        {6965248, QColor(0, 72, 106)},     // the title colour of the exports
        {8388608, QColor(0, 0, 128)},      // navy
        {33023, QColor(255, 128, 0)},      // orange
        {255, QColor(255, 0, 0)},          // red sits in the low byte
        {16772332, QColor(236, 236, 255)}, // alternating row colour of a statement
        {0, QColor(0, 0, 0)},
        {0xFFFFFF, QColor(255, 255, 255)},
        {-16777201, QColor(240, 240, 240)},  // button face
        {-16777208, QColor(0, 0, 0)},        // window text
        {-16777211, QColor(255, 255, 255)},  // window
        {0xFF00000F, QColor(240, 240, 240)}, // the same bits read unsigned
    };
    for (const Case& c : cases)
        EXPECT_EQ(colors::fromTColor(c.number), c.expected) << c.number;
}

TEST(Colors, SpecialAndInvalidNumbers)
{
    EXPECT_EQ(colors::fromTColor(colors::kNone).alpha(), 0);
    EXPECT_FALSE(colors::fromTColor(colors::kDefault).isValid());
    EXPECT_FALSE(colors::fromTColor(-16777191).isValid()) << "system colour 25 is unused";
    EXPECT_FALSE(colors::fromTColor(-16777100).isValid()) << "beyond the system colours";
    EXPECT_FALSE(colors::fromTColor(-1).isValid());
    // One past 0xFFFFFF: too large for a plain colour, and its top byte is 0x01, not 0xFF.
    EXPECT_FALSE(colors::fromTColor(0x1000000).isValid());
}

TEST(Colors, DecimalTextAsStored)
{
    EXPECT_EQ(colors::fromTColorText(QStringLiteral("00000077")), QColor(77, 0, 0)) << "decimal, not hex";
    EXPECT_EQ(colors::fromTColorText(QStringLiteral(" 6965248 ")), QColor(0, 72, 106));
    EXPECT_EQ(colors::fromTColorText(QStringLiteral("-16777201")), QColor(240, 240, 240));
    EXPECT_FALSE(colors::fromTColorText(QStringLiteral("clRed")).isValid());
    EXPECT_FALSE(colors::fromTColorText(QString()).isValid());
}

TEST(Colors, RgbBackToWindowsNumber)
{
    // System colours are left out because the RGB value no longer tells the index: -16777201
    // becomes (240, 240, 240), as 0xF0F0F0 does.
    for (const std::int64_t n : {6965248LL, 8388608LL, 33023LL, 0LL, 16777215LL, 12345678LL})
        EXPECT_EQ(colors::toTColor(colors::fromTColor(n)), n);
}

TEST(Colors, SpreadsheetPaletteIndexes)
{
    EXPECT_EQ(colors::excelPaletteColor(1), QColor(0, 0, 0));
    EXPECT_EQ(colors::excelPaletteColor(2), QColor(255, 255, 255));
    EXPECT_EQ(colors::excelPaletteColor(19), QColor(0xFF, 0xFF, 0xCC));
    EXPECT_EQ(colors::excelPaletteColor(34), QColor(0xCC, 0xFF, 0xFF));
    EXPECT_EQ(colors::excelPaletteColor(36), QColor(0xFF, 0xFF, 0x99));
    EXPECT_EQ(colors::excelPaletteColor(56), QColor(0x33, 0x33, 0x33));
    for (const int outside : {0, 57, -4142, -4105})
        EXPECT_FALSE(colors::excelPaletteColor(outside).has_value()) << outside;
}
