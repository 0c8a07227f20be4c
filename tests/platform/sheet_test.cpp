/*
 * Checks the in-memory sheet that is filled before it is written as a workbook: its limits,
 * merges, shared styles, column widths, text search and the dropping of rows already written, then
 * the day serials for dates. Input the sheet can't hold must throw a SpreadsheetError, while a
 * date without a serial gives no value.
 */
#include <gtest/gtest.h>

#include "platform/excel_dates.h"
#include "platform/sheet.h"
#include "platform/spreadsheet_error.h"
#include "platform/xlsx_writer.h"

using platform::CellStyle;
using platform::Range;
using platform::Sheet;
using platform::SpreadsheetError;

TEST(Sheet, ValuesBeyondTheSheetLimitsAreRefused)
{
    Sheet sheet;
    // The last row and the last column are still valid; one past either of them throws, and so
    // does row 0.
    EXPECT_NO_THROW(sheet.setText(1048576, 16384, QStringLiteral("son")));
    EXPECT_THROW(sheet.setText(1048577, 1, QStringLiteral("x")), SpreadsheetError);
    EXPECT_THROW(sheet.setNumber(1, 16385, 1), SpreadsheetError);
    EXPECT_THROW(sheet.setNumber(0, 1, 1), SpreadsheetError);
    EXPECT_THROW(sheet.setText(1, 1, QString(32768, u'x')), SpreadsheetError);
    EXPECT_NO_THROW(sheet.setText(1, 1, QString(32767, u'x')));
}

TEST(Sheet, LongListsAreRefusedWithAMessageBeforeFilling)
{
    EXPECT_NO_THROW(platform::checkRowsFit(4, 1048573)); // rows 4 .. 1,048,576
    try {
        // Rows 4 to 1,048,577 would be needed, one more than a sheet has. The message must name
        // both the limit and the count asked for, grouped with points.
        platform::checkRowsFit(4, 1048574);
        FAIL() << "one row too many";
    } catch (const SpreadsheetError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("1.048.576"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("1.048.574"))) << e.message().toStdString();
    }
}

TEST(Sheet, MergesMayNotOverlap)
{
    Sheet sheet;
    sheet.merge(*Range::parse(u"A1:G2"));
    sheet.merge(*Range::parse(u"K2:N2"));
    EXPECT_THROW(sheet.merge(*Range::parse(u"G2:H3")), SpreadsheetError);
    // The refused merge must leave the list as it was.
    EXPECT_EQ(sheet.merges().size(), 2u);
    EXPECT_EQ(sheet.mergeAt(2, 3), Range::parse(u"A1:G2"));
    EXPECT_FALSE(sheet.mergeAt(3, 1).has_value());
    // Merged ranges count towards the used area although no cell holds a value: K2:N2 reaches
    // column 14.
    EXPECT_EQ(sheet.rowCount(), 2);
    EXPECT_EQ(sheet.columnCount(), 14);
}

TEST(Sheet, StylesAreKeptOnceAndChangedInPlace)
{
    Sheet sheet;
    CellStyle bold;
    bold.bold = true;
    sheet.setStyle(*Range::parse(u"A3:C3"), bold);
    // The callback changes the style each cell already has. A1 and A2 start from the default and
    // end up only filled, while A3 lies in both ranges and gets bold and fill together.
    sheet.changeStyle(*Range::parse(u"A1:A3"), [](CellStyle& s) { s.fill = QColor(0xCC, 0xFF, 0xFF); });
    EXPECT_TRUE(sheet.style(3, 1).bold) << "the fill kept the bold";
    EXPECT_EQ(sheet.style(3, 1).fill, QColor(0xCC, 0xFF, 0xFF));
    EXPECT_FALSE(sheet.style(1, 1).bold);
    // Cells with equal styles share one id, so styles can be compared by id.
    EXPECT_EQ(sheet.styleId(3, 2), sheet.styleId(3, 3));
    EXPECT_EQ(sheet.styleCount(), 4u) << "default, bold, filled, bold+filled";
}

TEST(Sheet, AutofitLooksOnlyInsideItsRangeAndSkipsMergedCells)
{
    Sheet sheet;
    sheet.setText(1, 1, QStringLiteral("A very long merged title that must not widen column A"));
    sheet.merge(*Range::parse(u"A1:G2"));
    sheet.setText(3, 1, QStringLiteral("Kodu"));
    sheet.setText(4, 1, QStringLiteral("STK-000001"));
    sheet.setNumber(4, 2, 1234567.5);
    sheet.setStyle(4, 2, CellStyle{.numberFormat = QStringLiteral("#,##0.00")});
    sheet.setText(101, 1, QString(80, u'x')); // below the range
    sheet.setText(3, 3, QStringLiteral("Kodu"));
    sheet.setStyle(3, 3, CellStyle{.bold = true});

    // The width is the length of the longest shown text plus 1.5. STK-000001 has 10 characters and
    // gives 11.5; the number is measured as formatted, 1,234,567.50 with 12 characters, and gives
    // 13.5. The merged title and row 101 do not count.
    sheet.autofitColumns(*Range::parse(u"A1:Z100"));
    ASSERT_TRUE(sheet.columnWidth(1).has_value());
    EXPECT_NEAR(*sheet.columnWidth(1), 10 + 1.5, 0.01) << "widest is STK-000001";
    EXPECT_NEAR(*sheet.columnWidth(2), 12 + 1.5, 0.01) << "1,234,567.50 as shown";
    EXPECT_GT(*sheet.columnWidth(3), 4 + 1.5) << "bold is wider";
    EXPECT_FALSE(sheet.columnWidth(4).has_value()) << "no text, width kept";
}

TEST(Sheet, FindsAHeaderByItsText)
{
    Sheet sheet;
    sheet.setText(3, 1, QStringLiteral("STOK KODU"));
    sheet.setText(3, 5, QStringLiteral("BARKODU"));
    sheet.setText(4, 5, QStringLiteral("BARKODU"));
    // Both row 3 and row 4 hold the text; the upper one is returned. Letter case must match.
    EXPECT_EQ(sheet.find(QStringLiteral("BARKODU")), (platform::CellAddress{3, 5}));
    EXPECT_FALSE(sheet.find(QStringLiteral("barkodu")).has_value());
}

// A stream forgets the rows it wrote; the rows after them, the used area and the row heights stay,
// and a forgotten row written again holds its new cells until it is forgotten again.
TEST(Sheet, ForgottenRowsLeaveTheRestAsTheyStand)
{
    Sheet sheet;
    for (int r = 1; r <= 5; ++r)
        sheet.setNumber(r, 2, r);
    sheet.setRowHeight(2, 20);
    sheet.dropRowsThrough(3);
    EXPECT_EQ(sheet.rowCount(), 5);
    EXPECT_EQ(sheet.columnCount(), 2);
    EXPECT_EQ(*sheet.rowHeight(2), 20);
    // Returns -1 for a cell that holds no number, a value none of the rows is given, so a
    // forgotten cell can't be mistaken for a kept one.
    auto number = [&](int row) {
        const platform::SheetValue value = sheet.value(row, 2);
        const auto* n = std::get_if<double>(&value);
        return n ? *n : -1.0;
    };
    const double kept[] = {-1, -1, -1, 4, 5};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(number(r), kept[r - 1]) << r;
        EXPECT_EQ(sheet.usedColumns(r), r <= 3 ? 0 : 2) << r;
    }
    // Writing into forgotten row 2 brings back that row alone; its neighbours 1 and 3 stay empty.
    sheet.setText(2, 1, QStringLiteral("yeniden"));
    EXPECT_EQ(sheet.text(2, 1), QStringLiteral("yeniden"));
    EXPECT_EQ(sheet.usedColumns(1), 0);
    EXPECT_EQ(sheet.usedColumns(3), 0);
    EXPECT_EQ(number(4), 4);
    // Row 2 was written again after the first drop, so this one has to forget it a second time,
    // together with row 4.
    sheet.dropRowsThrough(4);
    EXPECT_EQ(sheet.text(2, 1), QString());
    EXPECT_EQ(number(4), -1);
    EXPECT_EQ(number(5), 5);
    sheet.setNumber(7, 1, 7);
    EXPECT_EQ(sheet.rowCount(), 7);
    EXPECT_EQ(sheet.text(7, 1), QStringLiteral("7"));
    // A row far beyond the used area is allowed and simply forgets everything up to row 7.
    sheet.dropRowsThrough(100);
    EXPECT_EQ(sheet.rowCount(), 7) << "the used area does not shrink";
    EXPECT_EQ(sheet.usedColumns(7), 0);
}

// Day serials in the spreadsheet's 1900 system, which counts a 29.02.1900 that never was.
TEST(ExcelDates, DaysCountAsTheSpreadsheetCountsThem)
{
    struct Case {
        QDate day;
        std::optional<double> serial;
    };
    // The serial goes from 59 on 28.02.1900 straight to 61 on 01.03.1900, because 60 belongs to
    // the day that never was. Days before 1900, after the year 9999 or invalid have no serial.
    const Case cases[] = {
        {QDate(1900, 1, 1), 1},           {QDate(1900, 2, 28), 59},       {QDate(1900, 3, 1), 61},
        {QDate(2024, 1, 1), 45292},       {QDate(9999, 12, 31), 2958465}, {QDate(1899, 12, 31), std::nullopt},
        {QDate(10000, 1, 1), std::nullopt}, {QDate(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(platform::excel::serialFromDate(c.day), c.serial);
        // The time is the fraction of a day, so noon adds 0.5: 01.01.2024 at 12:00 is 45292.5. A
        // day without a serial has none with a time either.
        const auto noon = platform::excel::serialFromDateTime(QDateTime(c.day, QTime(12, 0)));
        EXPECT_EQ(noon, c.serial ? std::optional<double>(*c.serial + 0.5) : std::nullopt);
    }
}
