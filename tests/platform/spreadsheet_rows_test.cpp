// Sheets read row by row: the rows equal the whole sheet's on every file kind (the reader is read
// through once when it opens, then again from the start), CSV files larger than one read piece
// split no character, quote or line break, and a file that cannot be read is refused when it is
// opened, before any row is given.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/external_tool.h"
#include "platform/spreadsheet_error.h"
#include "platform/spreadsheet_reader.h"
#include "platform/spreadsheet_rows.h"
#include "platform/text_encoding.h"

using namespace platform;

namespace {

QString fixture(const QString& name)
{
    return QDir(QStringLiteral(KALVEROS_PLATFORM_FIXTURES)).filePath(name);
}

SpreadsheetReadOptions sheetNumber(int index)
{
    SpreadsheetReadOptions options;
    options.sheetIndex = index;
    return options;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every row of the reader against the table read whole: numbers, cells (type and value) and
// refusals, and the last row.
void expectSameRows(const QString& path, const SpreadsheetReadOptions& options = {})
{
    SCOPED_TRACE(path.toStdString());
    const SpreadsheetTable whole = readSpreadsheet(path, options);
    const std::unique_ptr<SpreadsheetRowReader> rows = openSpreadsheetRows(path, options);
    EXPECT_EQ(rows->lastRow(), whole.rowCount());
    EXPECT_EQ(rows->sheetName(), whole.sheetName());
    auto expected = whole.rows().begin();
    SpreadsheetRow row;
    int given = 0;
    while (rows->next(row)) {
        ++given;
        ASSERT_NE(expected, whole.rows().end()) << "row " << row.number << " beyond the sheet";
        ASSERT_EQ(row.number, expected->first);
        ASSERT_EQ(row.cells.size(), expected->second.size()) << "row " << row.number;
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            EXPECT_EQ(row.cells[i].first, expected->second[i].first) << "row " << row.number;
            EXPECT_EQ(row.cells[i].second.type, expected->second[i].second.type) << "row " << row.number;
            EXPECT_EQ(row.cells[i].second.value, expected->second[i].second.value) << "row " << row.number;
        }
        EXPECT_EQ(row.refusal, whole.rowRefusal(row.number));
        ++expected;
    }
    EXPECT_EQ(given, static_cast<int>(whole.rows().size()));
    EXPECT_FALSE(rows->next(row)) << "the end stays the end";
}

} // namespace

TEST(SpreadsheetRows, TheRowsEqualTheWholeSheetOnEveryFileKind)
{
    for (const char* name : {"libreoffice.xlsx", "libreoffice.xls", "formula-results.xls", "formula-results.csv",
                             "libreoffice-1.csv", "libreoffice-2.csv", "libreoffice-3.csv", "libreoffice-4.csv",
                             "libreoffice-5.csv"})
        expectSameRows(fixture(QLatin1String(name)));
    // Every worksheet of the workbooks, not only the first (the .xls's fifth holds formula texts
    // it does not store, and is refused).
    for (int sheet = 1; sheet < 5; ++sheet) {
        expectSameRows(fixture(QStringLiteral("libreoffice.xlsx")), sheetNumber(sheet));
        if (sheet < 4)
            expectSameRows(fixture(QStringLiteral("libreoffice.xls")), sheetNumber(sheet));
    }

    // A workbook with rows far apart, a row refused for its date, and a sheet of nothing.
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("seyrek.xlsx"));
    const QString xls = dir.filePath(QStringLiteral("seyrek.xls"));
    const auto run = testsupport::runPython(QStringLiteral(R"PY(
import sys, datetime, openpyxl, xlwt
wb = openpyxl.Workbook()
ws = wb.active
ws['B2'] = 'iki'; ws['A7'] = 7; ws['C7'] = 'yedi'; ws['A5000'] = 'son'
ws['B9'] = -3; ws['B9'].number_format = 'dd.mm.yyyy'
wb.create_sheet('Bos')
wb.save(sys.argv[1])
old = xlwt.Workbook(encoding='utf-8')
s = old.add_sheet('Sayfa1')
s.write(1, 1, 'iki'); s.write(6, 0, 7); s.write(6, 2, 'yedi'); s.write(4999, 0, 'son')
old.add_sheet('Bos')
old.save(sys.argv[2])
)PY"),
                                            {xlsx, xls});
    ASSERT_TRUE(run.ok()) << run.describe(QStringLiteral("python3")).toStdString();
    for (const QString& file : {xlsx, xls}) {
        expectSameRows(file);
        expectSameRows(file, sheetNumber(1));
        EXPECT_EQ(openSpreadsheetRows(file, sheetNumber(1))->lastRow(), 0);
        EXPECT_EQ(openSpreadsheetRows(file)->lastRow(), 5000);
    }
    EXPECT_FALSE(readSpreadsheet(xlsx).rowRefusal(9).isEmpty());
}

// Files of several read pieces (a piece is 1 MiB): a letter of two or three bytes, a quoted field
// with separators, quotes and line breaks, and CRLF may each fall across a piece boundary; the rows
// come out as written, in UTF-8 (with a byte-order mark) and in Windows-1254.
TEST(SpreadsheetRows, ACsvOfManyReadPiecesSplitsNoLetterQuoteOrLineBreak)
{
    struct Case {
        const char* what;
        bool utf8;
        const char* lineEnd;
    };
    const Case cases[] = {
        {"UTF-8 with a byte-order mark, CRLF", true, "\r\n"},
        {"UTF-8, LF, a euro sign of three bytes", true, "\n"},
        {"Windows-1254, CR", false, "\r"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        constexpr int kRows = 90'000;
        const auto name = [](int i) { return QStringLiteral("Şeker Ğıda %1 ").arg(i) + QString(i % 13, u'ç'); };
        const auto note = [](int i) { return QStringLiteral("a;\"b\"\nİ%1").arg(i % 97); };
        QString text;
        for (int i = 1; i <= kRows; ++i) {
            text += name(i) + u';' + QString::number(i) + (c.utf8 ? QStringLiteral("€") : QString()) + u';';
            text += u'"' + QString(note(i)).replace(u'"', QStringLiteral("\"\"")) + u'"';
            text += QLatin1String(c.lineEnd);
        }
        const QByteArray bytes = c.utf8 ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() : encodeWindows1254(text);
        ASSERT_GT(bytes.size(), 3 << 20);
        const QString path = dir.filePath(QStringLiteral("buyuk.csv"));
        writeBytes(path, bytes);

        const std::unique_ptr<SpreadsheetRowReader> rows = openSpreadsheetRows(path);
        EXPECT_EQ(rows->lastRow(), kRows);
        SpreadsheetRow row;
        int expected = 0;
        while (rows->next(row)) {
            ++expected;
            ASSERT_EQ(row.number, expected);
            ASSERT_EQ(row.cells.size(), 3u) << expected;
            ASSERT_EQ(row.text(1), name(expected));
            ASSERT_EQ(row.text(2), QString::number(expected) + (c.utf8 ? QStringLiteral("€") : QString()));
            ASSERT_EQ(row.text(3), note(expected));
        }
        EXPECT_EQ(expected, kRows);
    }
}

// What readSpreadsheet refuses, opening the rows refuses too — also when the fault lies after the
// first read piece — so an import has written nothing when it is told.
TEST(SpreadsheetRows, AFileThatCannotBeReadIsRefusedWhenOpened)
{
    QTemporaryDir dir;
    const QByteArray rows = QByteArray("Ad;Fiyat\n") + QByteArray("Çay;12,5\n").repeated(200'000);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message; // a part of the refusal
    };
    const Case cases[] = {
        {"a cell too long at the end", rows + "x;" + QByteArray(40'000, 'y') + "\n",
         "B200002 hücresinin metni çok uzun"},
        {"a Windows-1254 letter after pieces of UTF-8", rows + "\xDE" "eker;1\n", "iki karakter kodlaması karışık"},
        {"too many columns", rows + QByteArray(20'000, ';') + "x\n", "sütundan fazla"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("hatali.csv"));
        writeBytes(path, c.bytes);
        QString message = QStringLiteral("<no error>");
        try {
            openSpreadsheetRows(path);
        } catch (const SpreadsheetError& e) {
            message = e.message();
        }
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
        QString whole = QStringLiteral("<no error>");
        try {
            readSpreadsheet(path);
        } catch (const SpreadsheetError& e) {
            whole = e.message();
        }
        EXPECT_EQ(whole, message);
    }
}
