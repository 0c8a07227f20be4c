// The cell readings of the spreadsheet imports: numbers typed with the decimal comma and grouped
// thousands, dates and times, column letters of a failure.

#include <gtest/gtest.h>

#include "core/helpers/sheet_import.h"

TEST(SheetImport, NumberTexts)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12,5", 12.5},
        {"1250,50", 1250.5},
        {"1.250,50", 1250.5},
        {" 1 250,50 ", 1250.5},
        {"-3", -3.0},
        {"1.234.567", 1234567.0},
        {"0,", 0.0},
        {",5", 0.5},
        {"12.5", std::nullopt},
        {"1,2,3", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"1.25,0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::importNumberText(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(SheetImport, CellsOfARow)
{
    platform::SpreadsheetTable sheet;
    using platform::CellType;
    sheet.setCell(2, 1, {CellType::Text, QStringLiteral("1.250,50")});
    sheet.setCell(2, 2, {CellType::Number, 7.25});
    sheet.setCell(2, 3, {CellType::Text, QStringLiteral("30.12.2019")});
    sheet.setCell(2, 4, {CellType::Date, QDate(2020, 1, 2)});
    sheet.setCell(2, 5, {CellType::Text, QStringLiteral("23:59:59")});
    sheet.setCell(2, 28, {CellType::Text, QStringLiteral("bozuk")});
    const core::ImportRow row(sheet, 2);
    EXPECT_DOUBLE_EQ(row.number(1), 1250.5);
    EXPECT_DOUBLE_EQ(row.number(2), 7.25);
    EXPECT_DOUBLE_EQ(row.number(6), 0.0); // empty
    EXPECT_EQ(row.date(3).toDate(), QDate(2019, 12, 30));
    EXPECT_EQ(row.date(4).toDate(), QDate(2020, 1, 2));
    EXPECT_FALSE(row.date(6).isValid());
    EXPECT_EQ(row.time(5).toTime(), QTime(23, 59, 59));
    try {
        row.date(28);
        FAIL() << "no error";
    } catch (const core::ImportCellError& e) {
        EXPECT_EQ(e.row(), 2);
        EXPECT_EQ(e.column(), 28);
        EXPECT_EQ(core::importFailureText(e.row(), e.column(), e.message()),
                  QStringLiteral(
                      "Excel dosyasının 2. satırı, AB sütunu aktarılamadı.\r\r'bozuk' bir tarih (gg.aa.yyyy) değil"));
    }
    EXPECT_EQ(core::columnLetters(85), QStringLiteral("CG"));
    EXPECT_EQ(core::columnLetters(26), QStringLiteral("Z"));
}
