// Workbooks saved by a real office suite read as the suite shows them. The fixtures were made once
// from fixtures/libreoffice.fods and fixtures/formula-results.fods with LibreOffice headless
// (--convert-to xlsx, xls, and csv of every sheet with the cells as shown); the csv files are what
// the suite shows.

#include <QDir>
#include <gtest/gtest.h>

#include "platform/spreadsheet_error.h"
#include "platform/spreadsheet_reader.h"

using namespace platform;

namespace {

QString fixture(const QString& name)
{
    return QDir(QStringLiteral(KALVEROS_PLATFORM_FIXTURES)).filePath(name);
}

SpreadsheetTable sheetOf(const QString& file, int index)
{
    SpreadsheetReadOptions options;
    options.sheetIndex = index;
    return readSpreadsheet(fixture(file), options);
}

// A cell as the suite's csv writes it (its numbers with a decimal point, its Booleans as TRUE/FALSE).
QString shownAs(const SpreadsheetCell& cell)
{
    switch (cell.type) {
    case CellType::Number: return cell.text().replace(u',', u'.');
    case CellType::Boolean: return cell.value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default: return cell.text();
    }
}

// Every cell of `read` against the suite's csv of the same sheet.
void expectShownAs(const SpreadsheetTable& read, const SpreadsheetTable& shown)
{
    ASSERT_GE(shown.rowCount(), 1);
    EXPECT_EQ(read.rowCount(), shown.rowCount());
    for (int r = 1; r <= shown.rowCount(); ++r)
        for (int col = 1; col <= std::max(shown.columnCount(), read.columnCount()); ++col)
            EXPECT_EQ(shownAs(read.cell(r, col)).toStdString(), shown.text(r, col).toStdString())
                << "row " << r << " column " << col;
}

} // namespace

TEST(OfficeFiles, XlsxAndXlsReadCellForCellAsTheSuiteShowsThem)
{
    struct Case {
        int sheet;
        const char* csv;
    };
    const std::vector<Case> sheets{
        {0, "libreoffice-1.csv"}, {1, "libreoffice-2.csv"}, {2, "libreoffice-3.csv"}, {4, "libreoffice-5.csv"}};
    for (const QString& file : {QStringLiteral("libreoffice.xlsx"), QStringLiteral("libreoffice.xls")})
        for (const Case& c : sheets) {
            if (file.endsWith(u".xls") && c.sheet == 4)
                continue; // the .xls holds no text results of formulas (below)
            SCOPED_TRACE(file.toStdString() + " sheet " + std::to_string(c.sheet));
            const SpreadsheetTable shown = readSpreadsheet(fixture(QString::fromLatin1(c.csv)));
            const SpreadsheetTable read = sheetOf(file, c.sheet);
            ASSERT_GE(shown.rowCount(), 1);
            EXPECT_EQ(read.rowCount(), shown.rowCount());
            int compared = 0;
            for (int r = 1; r <= shown.rowCount(); ++r)
                for (int col = 1; col <= std::max(shown.columnCount(), read.columnCount()); ++col) {
                    EXPECT_EQ(shownAs(read.cell(r, col)), shown.text(r, col)) << "row " << r << " column " << col;
                    ++compared;
                }
            EXPECT_GT(compared, 0);
        }
}

TEST(OfficeFiles, FormulaResultsBooleansAndDatesKeepTheirTypes)
{
    for (const QString& file : {QStringLiteral("libreoffice.xlsx"), QStringLiteral("libreoffice.xls")}) {
        SCOPED_TRACE(file.toStdString());
        const SpreadsheetTable t = sheetOf(file, 0);
        EXPECT_EQ(t.sheetName(), QStringLiteral("Fiyatlar"));
        // =C2*D2, =E2>40, =C2/0, =NA(), =SUM(D2:D3), a formula on another sheet.
        EXPECT_EQ(t.cell(2, 5).type, CellType::Number);
        EXPECT_EQ(t.cell(2, 5).number(), 50.0);
        EXPECT_EQ(t.cell(2, 8).type, CellType::Boolean);
        EXPECT_EQ(t.cell(2, 8).value.toBool(), true);
        EXPECT_EQ(t.cell(3, 8).type, CellType::Boolean);
        EXPECT_EQ(t.cell(3, 8).value.toBool(), false);
        EXPECT_EQ(t.cell(2, 9).type, CellType::Error);
        EXPECT_EQ(t.text(2, 9), QStringLiteral("#DIV/0!"));
        EXPECT_EQ(t.text(3, 9), QStringLiteral("#N/A"));
        EXPECT_EQ(t.cell(4, 4).number(), 4.0);
        EXPECT_EQ(t.cell(5, 4).number(), 42.0);
        EXPECT_TRUE(t.cell(2, 14).isEmpty()) << "=\"\" is an empty text";
        // Booleans typed in.
        EXPECT_EQ(t.cell(2, 7).type, CellType::Boolean);
        EXPECT_EQ(t.cell(3, 7).type, CellType::Boolean);
        // Dates, a date-time and a time by their formats, and a formula's date.
        EXPECT_EQ(t.cell(2, 10).type, CellType::Date);
        EXPECT_EQ(t.cell(2, 10).date(), QDate(2024, 2, 29));
        EXPECT_EQ(t.cell(3, 10).date(), QDate(1900, 3, 1));
        EXPECT_EQ(t.cell(3, 11).date(), QDate(1904, 1, 1));
        EXPECT_EQ(t.cell(2, 12).type, CellType::DateTime);
        EXPECT_EQ(t.cell(2, 12).value.toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30)));
        EXPECT_EQ(t.cell(2, 13).type, CellType::Time);
        EXPECT_EQ(t.cell(2, 13).time(), QTime(8, 30));
        EXPECT_EQ(t.cell(3, 12).date(), QDate(2024, 3, 1));
        // A merged range: the value in its top-left cell, the rest empty.
        EXPECT_EQ(t.text(4, 1), QStringLiteral("Birleşik Hücre"));
        EXPECT_TRUE(t.cell(4, 2).isEmpty());
        EXPECT_TRUE(t.cell(5, 1).isEmpty());
        EXPECT_EQ(t.text(2, 15), QStringLiteral("8690000000001"));

        const SpreadsheetTable second = sheetOf(file, 1);
        EXPECT_EQ(second.sheetName(), QStringLiteral("İkinci"));
        const SpreadsheetTable many = sheetOf(file, 2);
        EXPECT_EQ(many.rowCount(), 700);
        EXPECT_EQ(many.text(699, 1), QStringLiteral("Satır 699 ĞÜŞİÖÇ ğüşıöç"));
    }
}

TEST(OfficeFiles, ADateTheFormatCannotHoldRefusesItsRowNamingTheCell)
{
    // 15.03.1850, which LibreOffice saves as a negative date serial: its row is refused, naming the
    // cell, and the file still reads.
    for (const QString& file : {QStringLiteral("libreoffice.xlsx"), QStringLiteral("libreoffice.xls")}) {
        const SpreadsheetTable t = sheetOf(file, 3);
        const QString message = t.rowRefusal(1);
        EXPECT_TRUE(message.contains(QStringLiteral("B1 hücresindeki tarih")))
            << file.toStdString() << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("01.01.1900"))) << message.toStdString();
        EXPECT_EQ(t.cell(1, 2).type, CellType::Refused);
        EXPECT_TRUE(t.text(1, 2).isEmpty());
        EXPECT_FALSE(t.cell(1, 2).date());
    }
}

TEST(OfficeFiles, TextResultsOfFormulas)
{
    // =B1&" ("&A1&")", =UPPER(B1), =REPT("ab";5000), =IF(C1>3;"çok";"az").
    const SpreadsheetTable t = sheetOf(QStringLiteral("libreoffice.xlsx"), 4);
    EXPECT_EQ(t.cell(2, 1).type, CellType::Text);
    EXPECT_EQ(t.text(2, 1), QStringLiteral("Çay Bardağı (A001)"));
    EXPECT_EQ(t.text(2, 2), QStringLiteral("ÇAY BARDAĞI"));
    EXPECT_EQ(t.text(2, 3), QStringLiteral("ab").repeated(5000));
    EXPECT_EQ(t.text(2, 4), QStringLiteral("çok"));

    // LibreOffice stores 0 for them in an .xls (it calculates them again on opening): refused, never 0.
    QString message;
    try {
        sheetOf(QStringLiteral("libreoffice.xls"), 4);
    } catch (const SpreadsheetError& e) {
        message = e.message();
    }
    EXPECT_TRUE(message.contains(QStringLiteral("A2 hücresindeki formülün metin sonucu dosyada saklanmamış")))
        << message.toStdString();
}

// formula-results.xls: results LibreOffice calculated when it loaded the source (a reference onto a
// text, CONCATENATE, IF giving a text, a comparison, a division by zero, an empty text: text results
// in the STRING record after their formula) and references it saved without calculating them again,
// whose stored result is the number 0 (or 1) whatever the cell they point to holds: onto a text on
// the same sheet, onto such a reference, onto another sheet, and a reference copied down as a shared
// formula.
TEST(OfficeFiles, XlsFormulaResultsReadAsTheSuiteShowsThem)
{
    const SpreadsheetTable read = readSpreadsheet(fixture(QStringLiteral("formula-results.xls")));
    expectShownAs(read, readSpreadsheet(fixture(QStringLiteral("formula-results.csv"))));

    struct Case {
        int row, column;
        CellType type;
    };
    const std::vector<Case> cases{
        {2, 1, CellType::Text},  {2, 2, CellType::Text},    {2, 3, CellType::Boolean}, {2, 4, CellType::Error},
        {2, 5, CellType::Empty}, {2, 6, CellType::Text},    {2, 7, CellType::Number},  {2, 8, CellType::Number},
        {4, 1, CellType::Text},  {4, 3, CellType::Boolean}, {4, 4, CellType::Number},  {4, 5, CellType::Number},
        {5, 2, CellType::Text},  {6, 1, CellType::Text},    {6, 2, CellType::Text},    {6, 3, CellType::Number},
        {7, 2, CellType::Text},  {9, 2, CellType::Text},
    };
    for (const Case& c : cases)
        EXPECT_EQ(int(read.cell(c.row, c.column).type), int(c.type)) << "row " << c.row << " column " << c.column;
    EXPECT_EQ(read.text(5, 2), QStringLiteral("Çay Bardağı"));
    EXPECT_EQ(read.text(6, 1), QStringLiteral("Şeker"));
    EXPECT_EQ(read.text(9, 2), QStringLiteral("Pirinç"));
}
