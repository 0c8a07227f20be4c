/*
 * Checks the translation between sheet addresses as text and as numbers, for columns, cells and
 * ranges. Rows and columns count from 1, which leaves 0 free to mean "no such column"; a bad range
 * gives no value instead.
 */
#include <gtest/gtest.h>

#include "platform/sheet_address.h"

using platform::columnLetters;
using platform::columnNumber;
using platform::Range;

TEST(SheetAddress, ColumnLettersToNumbers)
{
    // CG is 3 * 26 + 7 = 85. XFD is the last column, so XFE gives 0, as do small letters, digits
    // and spaces.
    const std::pair<const char*, int> cases[] = {
        {"A", 1},   {"Z", 26}, {"AA", 27}, {"AZ", 52}, {"BA", 53}, {"CG", 85}, {"CH", 86}, {"XFD", 16384}, {"XFE", 0},
        {"ZZZ", 0}, {"", 0},   {"a", 0},   {"cg", 0},  {"A1", 0},  {" A", 0},  {"Ç", 0},   {"AAAA", 0},
    };
    for (const auto& [letters, number] : cases)
        EXPECT_EQ(columnNumber(QString::fromUtf8(letters)), number) << letters;
}

TEST(SheetAddress, NumbersToLettersAndBackForEveryColumn)
{
    EXPECT_EQ(columnLetters(85), QStringLiteral("CG"));
    // There is no digit for zero: ZZ is 26 * 26 + 26 = 702, and 703 needs a third letter.
    EXPECT_EQ(columnLetters(702), QStringLiteral("ZZ"));
    EXPECT_EQ(columnLetters(703), QStringLiteral("AAA"));
    EXPECT_TRUE(columnLetters(0).isEmpty());
    EXPECT_TRUE(columnLetters(16385).isEmpty());
    for (int c = 1; c <= platform::kMaxSheetColumns; ++c)
        ASSERT_EQ(columnNumber(columnLetters(c)), c);
}

TEST(SheetAddress, CellsAndRanges)
{
    // The order is first row, first column, last row, last column, so G2 ends as 2, 7.
    EXPECT_EQ(Range::parse(u"A1:G2"), (Range{1, 1, 2, 7}));
    EXPECT_EQ(Range::parse(u"G2:A1"), (Range{1, 1, 2, 7})) << "corners put in order";
    EXPECT_EQ(Range::parse(u"K2"), Range::cell(2, 11));
    EXPECT_EQ(Range::parse(u"A1:Z100")->name(), QStringLiteral("A1:Z100"));
    EXPECT_EQ(platform::parseCellAddress(u"XFD1048576"), (platform::CellAddress{1048576, 16384}));
    for (const char16_t* bad : {u"A0", u"1A", u"A", u"A01", u"A1048577", u"A1:", u"a1", u"A1:B", u""})
        EXPECT_FALSE(Range::parse(bad).has_value()) << QString::fromUtf16(bad).toStdString();
    // Sharing the single cell G2 is enough; ranges that only lie side by side do not intersect.
    EXPECT_TRUE(Range::parse(u"A1:G2")->intersects(*Range::parse(u"G2:H3")));
    EXPECT_FALSE(Range::parse(u"A1:G2")->intersects(*Range::parse(u"H1:H2")));
}
