// The cell readings of the spreadsheet imports: numbers typed with the decimal comma and grouped
// thousands, dates and times, column letters of a failure.

#include <gtest/gtest.h>

#include "core/helpers/sheet_import.h"

// The comma is the decimal mark, and a dot counts only in front of a full group of three digits. A
// text that breaks this gives no value at all, which keeps it apart from a real 0.
TEST(SheetImport, NumberTexts)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // "1.250,50" has three digits after the dot and gives 1250.5, while "12.5" has one and
    // "1.25,0" two, so both are refused. Blanks are dropped, and one side of the comma may be
    // empty: "0," is 0 and ",5" is 0.5.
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
        // Exact comparison works here because the expected values, such as 12.5 and 1250.5, have
        // exact binary forms.
        EXPECT_EQ(core::importNumberText(QString::fromUtf8(c.text)), c.value);
    }
}

// An empty cell is no error: it reads as 0 or as an invalid date. A cell with text that cannot be
// read as a date throws, with the row and column for the message.
TEST(SheetImport, CellsOfARow)
{
    platform::SpreadsheetRow cells;
    cells.number = 2;
    using platform::CellType;
    cells.setCell(1, {CellType::Text, QStringLiteral("1.250,50")});
    cells.setCell(2, {CellType::Number, 7.25});
    cells.setCell(3, {CellType::Text, QStringLiteral("30.12.2019")});
    cells.setCell(4, {CellType::Date, QDate(2020, 1, 2)});
    cells.setCell(5, {CellType::Text, QStringLiteral("23:59:59")});
    // Columns count from 1, so 28 is one full round of 26 plus 2, which the failure text names as
    // AB.
    cells.setCell(28, {CellType::Text, QStringLiteral("bozuk")});
    const core::ImportRow row(cells, 2);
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
                  QStringLiteral("Excel dosyasının 2. satırı, AB sütunu aktarılamadı.\r\rYazılan \"bozuk\" geçerli bir "
                                 "tarih değil (gün.ay.yıl, örneğin 05.03.2024)."));
    }
    // 85 is 3 times 26 plus 7, hence C and G. 26 must stay the single letter Z, the edge where a
    // plain division would already carry over to a second letter.
    EXPECT_EQ(core::columnLetters(85), QStringLiteral("CG"));
    EXPECT_EQ(core::columnLetters(26), QStringLiteral("Z"));
}

// A cell that is no number is told as "bir sayı değil" with the caption of the field's box, also a
// number cell that holds no finite number; "çok büyük" only for a well-formed number past the limit.
TEST(SheetImport, ANumberCellRefusedNamesItsCaption)
{
    using platform::CellType;
    struct Case {
        const char* what;
        platform::SpreadsheetCell cell;
        const char* message;
    };
    // The cells without a finite number give just the end of the message, as the text shown for
    // such a cell is not pinned down here.
    const Case cases[] = {
        {"a word", {CellType::Text, QStringLiteral("on iki")},
         "\"Satış Fiyatı\" alanına yazılan \"on iki\" bir sayı değil."},
        {"a dot as the decimal mark", {CellType::Text, QStringLiteral("12.5")},
         "\"Satış Fiyatı\" alanına yazılan \"12.5\" bir sayı değil."},
        {"an error cell", {CellType::Error, QStringLiteral("#DIV/0!")},
         "\"Satış Fiyatı\" alanına yazılan \"#DIV/0!\" bir sayı değil."},
        {"a date", {CellType::Date, QDate(2020, 1, 2)},
         "\"Satış Fiyatı\" alanına yazılan \"02.01.2020\" bir sayı değil."},
        {"a number cell that is no number", {CellType::Number, qQNaN()}, "bir sayı değil."},
        {"an endless number cell", {CellType::Number, qInf()}, "bir sayı değil."},
        {"a number past the limit", {CellType::Number, 1e18}, "\" çok büyük: bir sayı en çok"},
        {"a typed number past the limit", {CellType::Text, QStringLiteral("1.000.000.000.000.000")},
         "\"Satış Fiyatı\" alanına yazılan \"1.000.000.000.000.000\" çok büyük"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::SpreadsheetRow cells;
        cells.number = 4;
        cells.setCell(3, c.cell);
        const core::ImportRow row(cells, 4);
        try {
            row.number(3, QStringLiteral("Satış Fiyatı"));
            // ADD_FAILURE lets the loop go on to the remaining cases; FAIL would leave the test at
            // the first one.
            ADD_FAILURE() << "no error";
        } catch (const core::ImportCellError& e) {
            EXPECT_EQ(e.row(), 4);
            EXPECT_EQ(e.column(), 3);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("\"Satış Fiyatı\" alanına yazılan")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
            // An endless number is above any limit, yet it must be told as no number. This check
            // catches a limit test that runs before the test for a finite value.
            if (!QString::fromUtf8(c.message).contains(QStringLiteral("büyük"))) {
                EXPECT_FALSE(e.message().contains(QStringLiteral("büyük"))) << e.message().toStdString();
            }
        }
    }
}
