// Reading spreadsheets written by independent writers (python3: openpyxl, xlwt, zipfile, codecs).

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/external_tool.h"
#include "platform/spreadsheet_error.h"
#include "platform/spreadsheet_reader.h"

using namespace platform;

namespace {

// Contains the dotted İ and the dotless ı beside the other Turkish letters. The python scripts
// below spell the same text out as a literal, so a change here has to be made there too.
const QString kTurkish = QStringLiteral("ĞÜŞİÖÇ ğüşıöç");

// Runs a script with args as sys.argv[1] onwards and fails the test with the tool's own output if
// it does not succeed. ASSERT_TRUE needs a void function and returns from this helper only, so the
// calling test carries on after a failure.
void python(const char* script, const QStringList& args)
{
    const auto run = testsupport::runPython(QString::fromUtf8(script), args);
    ASSERT_TRUE(run.ok()) << run.describe(QStringLiteral("python3")).toStdString();
}

// Turns the outcome of a read into a string that tests can search. A read that succeeds gives "<no
// error>", which contains none of the expected phrases, so a missing refusal shows up as a failed
// check. Exceptions of other types are not caught here and end the test.
QString messageOf(const QString& path, const SpreadsheetReadOptions& options = {})
{
    try {
        readSpreadsheet(path, options);
    } catch (const SpreadsheetError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// WriteOnly empties an existing file first, so a test may call this repeatedly with one path. The
// bytes are on disk when the function returns, because the QFile closes as it goes out of scope.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(XlsxReader, TypesAndDatesFromAnOpenpyxlWorkbook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stok.xlsx"));
    python(R"PY(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Sayfa1'
ws['A1'] = 'ĞÜŞİÖÇ ğüşıöç'
ws['B1'] = 12.5
ws['C1'] = 8690000000001
ws['D1'] = True
ws['E1'] = datetime.date(2019, 12, 30); ws['E1'].number_format = 'dd.mm.yyyy'
ws['F1'] = datetime.datetime(2019, 12, 30, 23, 59, 59); ws['F1'].number_format = 'dd.mm.yyyy hh:mm:ss'
ws['G1'] = datetime.time(23, 59, 59); ws['G1'].number_format = 'hh:mm:ss'
ws['H1'] = 43829; ws['H1'].number_format = '#,##0'
ws['I1'] = 0.75; ws['I1'].number_format = 'mm:ss'
ws['CG3'] = 'son sütun'
ws['A2'] = '=1+1'
ws2 = wb.create_sheet('İkinci')
ws2['A1'] = 'ikinci sayfa'
wb.save(sys.argv[1])
)PY",
           {path});

    // Without options the first sheet is read. Rows and columns count from 1 here, so cell(1, 2)
    // is B1.
    const SpreadsheetTable t = readSpreadsheet(path);
    EXPECT_EQ(t.sheetName(), QStringLiteral("Sayfa1"));
    EXPECT_EQ(t.text(1, 1), kTurkish);
    EXPECT_EQ(t.cell(1, 2).type, CellType::Number);
    // text() writes a number with a decimal comma, whatever form the file stores it in.
    EXPECT_EQ(t.text(1, 2), QStringLiteral("12,5"));
    EXPECT_EQ(t.text(1, 3), QStringLiteral("8690000000001")) << "a barcode number in full";
    EXPECT_EQ(t.cell(1, 4).type, CellType::Boolean);
    EXPECT_EQ(t.cell(1, 4).value.toBool(), true);
    // The workbook stores a date as a plain serial number; the number format of the cell is what
    // makes it a Date, a DateTime or a Time.
    EXPECT_EQ(t.cell(1, 5).type, CellType::Date);
    EXPECT_EQ(t.cell(1, 5).value.toDate(), QDate(2019, 12, 30));
    EXPECT_EQ(t.text(1, 5), QStringLiteral("30.12.2019"));
    EXPECT_EQ(t.cell(1, 6).type, CellType::DateTime);
    EXPECT_EQ(t.cell(1, 6).value.toDateTime(), QDateTime(QDate(2019, 12, 30), QTime(23, 59, 59)));
    EXPECT_EQ(t.cell(1, 7).type, CellType::Time);
    EXPECT_EQ(t.cell(1, 7).time(), QTime(23, 59, 59));
    EXPECT_EQ(t.cell(1, 8).type, CellType::Number) << "a grouped number is no date";
    // 43829 is the serial of 30.12.2019. The type follows the cell's format, while date() converts
    // the number when asked to, so an importer can still get a date out of a badly formatted
    // column.
    EXPECT_EQ(t.cell(1, 8).date(), QDate(2019, 12, 30)) << "but may be read as a date serial";
    // The letter m stands for months in dd.mm.yyyy but for minutes next to seconds, so the format
    // has to be judged by its neighbours and not by the letter alone.
    EXPECT_EQ(t.cell(1, 9).type, CellType::Time) << "mm:ss is minutes";
    EXPECT_EQ(t.text(3, 85), QStringLiteral("son sütun"));
    EXPECT_EQ(t.columnCount(), 85);
    // openpyxl stores the formula but computes no result, and the reader does not evaluate =1+1
    // itself.
    EXPECT_EQ(t.text(2, 1), QString()) << "a formula without a stored result reads empty";

    // sheetIndex counts from 0, unlike rows and columns, so 1 is the second sheet.
    SpreadsheetReadOptions second;
    second.sheetIndex = 1;
    const SpreadsheetTable t2 = readSpreadsheet(path, second);
    EXPECT_EQ(t2.sheetName(), QStringLiteral("İkinci"));
    EXPECT_EQ(t2.text(1, 1), QStringLiteral("ikinci sayfa"));
    // Index 2 asks for a third sheet in a workbook of two. The message counts from 1 for the user,
    // hence "3. sayfa yok".
    second.sheetIndex = 2;
    EXPECT_TRUE(messageOf(path, second).contains(QStringLiteral("3. sayfa yok")));
}

// The parts can be found only by following relationships: the package points to /kitap/wb.xml with
// an absolute target, and the workbook points to sayfalar/s.xml relative to its own folder. A
// reader that assumes xl/workbook.xml, or that matches element names together with their prefix,
// fails here.
TEST(XlsxReader, HandMadePartsInlineStringsEscapesAnd1904Dates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("elde.xlsx"));
    // Prefixed elements, inline strings, a formula's text result, an error, cells without "r", a
    // date-typed cell, _xHHHH_ escapes, the 1904 date system and a workbook at a non-default place.
    python(R"PY(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)
z.writestr('[Content_Types].xml', '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
z.writestr('_rels/.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="/kitap/wb.xml"/></Relationships>')
z.writestr('kitap/wb.xml', '<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
  'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><x:workbookPr date1904="1"/>'
  '<x:sheets><x:sheet name="Veri" sheetId="7" r:id="rIdS"/></x:sheets></x:workbook>')
z.writestr('kitap/_rels/wb.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  '<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="sayfalar/s.xml"/>'
  '<Relationship Id="rIdT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="stiller.xml"/></Relationships>')
z.writestr('kitap/stiller.xml', '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
  '<numFmts count="1"><numFmt numFmtId="164" formatCode="[$-41F]dd\\.mm\\.yyyy;@"/></numFmts>'
  '<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="14"/></cellXfs></styleSheet>')
z.writestr('kitap/sayfalar/s.xml', '<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>'
  '<x:row><x:c t="inlineStr"><x:is><x:t>Satır_x000D_bir</x:t></x:is></x:c><x:c t="inlineStr"><x:is><x:r><x:t>Ka</x:t></x:r><x:r><x:t xml:space="preserve"> lın</x:t></x:r></x:is></x:c>'
  '<x:c t="str"><x:f>A1</x:f><x:v>hesaplandı</x:v></x:c><x:c t="e"><x:v>#DIV/0!</x:v></x:c></x:row>'
  '<x:row r="3"><x:c r="B3" s="1"><x:v>0</x:v></x:c><x:c s="2"><x:v>1</x:v></x:c><x:c r="E3" t="d"><x:v>2020-02-29T10:20:30</x:v></x:c>'
  '<x:c r="F3" t="inlineStr"><x:is><x:t xml:space="preserve">  </x:t></x:is></x:c></x:row>'
  '</x:sheetData></x:worksheet>')
z.close()
)PY",
           {path});

    const SpreadsheetTable t = readSpreadsheet(path);
    EXPECT_EQ(t.sheetName(), QStringLiteral("Veri"));
    // _x000D_ is the file format's escape for the character U+000D, so the text holds a real
    // carriage return between the two words.
    EXPECT_EQ(t.text(1, 1), QStringLiteral("Satır\rbir"));
    // The text is split into two formatted runs, "Ka" and " lın". They are joined in order, and
    // the leading blank of the second must survive.
    EXPECT_EQ(t.text(1, 2), QStringLiteral("Ka lın"));
    // For a formula cell the stored result counts, not the formula text "A1".
    EXPECT_EQ(t.text(1, 3), QStringLiteral("hesaplandı"));
    EXPECT_EQ(t.cell(1, 4).type, CellType::Error);
    EXPECT_EQ(t.text(1, 4), QStringLiteral("#DIV/0!"));
    // The sheet jumps from the first row to r="3", so row 2 exists only as a gap and reads as
    // empty.
    EXPECT_TRUE(t.cell(2, 1).isEmpty());
    // s="1" selects the second cellXfs entry, which leads to the custom format 164. Its locale tag
    // in brackets and its "@" section must not keep it from being seen as a date. Serial 0 is then
    // the first day of the 1904 system.
    EXPECT_EQ(t.cell(3, 2).value.toDate(), QDate(1904, 1, 1)) << "1904 system, custom date format";
    // The cell has no reference of its own and takes the column after B3. Its style uses format
    // 14, a built-in date format that the styles part does not have to define.
    EXPECT_EQ(t.cell(3, 3).value.toDate(), QDate(1904, 1, 2)) << "the cell after B3 is C3";
    // A t="d" cell holds ISO 8601 text instead of a serial, so neither the 1904 setting nor a
    // style has a part in it.
    EXPECT_EQ(t.cell(3, 5).value.toDateTime(), QDateTime(QDate(2020, 2, 29), QTime(10, 20, 30)));
    EXPECT_EQ(t.text(3, 6), QStringLiteral("  ")) << "blanks are kept";
}

TEST(XlsReader, AWorkbookWrittenByXlwt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("eski.xls"));
    python(R"PY(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Sayfa1')
ws.write(0, 0, 'ĞÜŞİÖÇ ğüşıöç')
ws.write(0, 1, 12.5)
ws.write(0, 2, 42)
ws.write(0, 3, datetime.date(2019, 12, 30), xlwt.easyxf(num_format_str='dd.mm.yyyy'))
ws.write(0, 4, datetime.datetime(2019, 12, 30, 23, 59, 59), xlwt.easyxf(num_format_str='dd.mm.yyyy hh:mm:ss'))
ws.write(0, 5, datetime.time(8, 30, 0), xlwt.easyxf(num_format_str='hh:mm:ss'))
ws.write(2, 84, 'CG')
ws.write(3, 0, '8690000000001')
ws2 = wb.add_sheet('İkinci')
ws2.write(0, 0, 'ikinci sayfa')
wb.save(sys.argv[1])
)PY",
           {path});

    // xlwt counts rows and columns from 0 and the table from 1: write(2, 84) arrives as cell (3,
    // 85), and write(3, 0) as cell (4, 1).
    const SpreadsheetTable t = readSpreadsheet(path);
    EXPECT_EQ(t.sheetName(), QStringLiteral("Sayfa1"));
    EXPECT_EQ(t.text(1, 1), kTurkish);
    EXPECT_DOUBLE_EQ(*t.cell(1, 2).number(), 12.5);
    EXPECT_EQ(t.text(1, 3), QStringLiteral("42"));
    EXPECT_EQ(t.cell(1, 4).type, CellType::Date);
    EXPECT_EQ(t.cell(1, 4).date(), QDate(2019, 12, 30));
    // The time is compared to the second. The file holds it as a fraction of a day, so a
    // conversion that truncates could give 23:59:58.
    EXPECT_EQ(t.cell(1, 5).value.toDateTime(), QDateTime(QDate(2019, 12, 30), QTime(23, 59, 59)));
    EXPECT_EQ(t.cell(1, 6).time(), QTime(8, 30));
    EXPECT_TRUE(t.cell(2, 1).isEmpty());
    EXPECT_EQ(t.text(3, 85), QStringLiteral("CG"));
    // The digits were written as a string and must stay one; the type comes from the file, not
    // from what the text looks like.
    EXPECT_EQ(t.cell(4, 1).type, CellType::Text);
    EXPECT_EQ(t.text(4, 1), QStringLiteral("8690000000001"));

    SpreadsheetReadOptions second;
    second.sheetIndex = 1;
    EXPECT_EQ(readSpreadsheet(path, second).text(1, 1), QStringLiteral("ikinci sayfa"));
}

// The first three files hold the same table, so one set of checks covers UTF-8 with a byte-order
// mark, UTF-8 without one and Windows-1254. The second also ends its lines with \n where the
// others use \r\n.
TEST(CsvReader, EncodingsAndSeparators)
{
    QTemporaryDir dir;
    const QString utf8Bom = dir.filePath(QStringLiteral("bom.csv"));
    const QString utf8 = dir.filePath(QStringLiteral("duz.csv"));
    const QString cp1254 = dir.filePath(QStringLiteral("eski.csv"));
    const QString comma = dir.filePath(QStringLiteral("virgul.txt"));
    // The 1254 file is encoded by python's own codec, so our table is checked against another one.
    python(R"PY(
import sys
text = 'Adı;Fiyat;Açıklama\r\nĞÜŞİÖÇ ğüşıöç;12,5;"iki; satır\r\n""alıntı"""\r\n;;\r\nSon;€‰;\r\n'
open(sys.argv[1], 'wb').write(b'\xef\xbb\xbf' + text.encode('utf-8'))
open(sys.argv[2], 'wb').write(text.replace('\r\n', '\n').encode('utf-8'))
open(sys.argv[3], 'wb').write(text.encode('cp1254'))
open(sys.argv[4], 'wb').write('Kod,Ad\n001,"Virgül, içinde"\n002,Çay'.encode('utf-8'))
)PY",
           {utf8Bom, utf8, cp1254, comma});

    for (const QString& path : {utf8Bom, utf8, cp1254}) {
        SCOPED_TRACE(path.toStdString());
        const SpreadsheetTable t = readSpreadsheet(path);
        EXPECT_EQ(t.text(1, 1), QStringLiteral("Adı")) << "no byte-order mark left in the first cell";
        EXPECT_EQ(t.text(1, 3), QStringLiteral("Açıklama"));
        EXPECT_EQ(t.text(2, 1), kTurkish);
        // A CSV field carries no type, so it stays Text; number() converts it only when an
        // importer asks.
        EXPECT_EQ(t.cell(2, 2).type, CellType::Text);
        EXPECT_DOUBLE_EQ(*t.cell(2, 2).number(), 12.5) << "decimal comma";
        // Inside quotes the semicolon and the line break belong to the text, and a doubled quote
        // stands for one. The \r is dropped before comparing because just two of the three files
        // have it.
        EXPECT_EQ(t.text(2, 3).remove(u'\r'), QStringLiteral("iki; satır\n\"alıntı\""));
        // The line ";;" is a row of three empty fields and is not skipped, which is why "Son"
        // stands in row 4.
        EXPECT_TRUE(t.cell(3, 1).isEmpty());
        // Windows-1254 has € and ‰ at 0x80 and 0x89, where ISO 8859-9 has control codes, so this
        // tells the two closely related tables apart.
        EXPECT_EQ(t.text(4, 2), QStringLiteral("€‰"));
        // The text has five line breaks but four rows: one break is inside quotes, and the last
        // one ends row 4 without starting a fifth.
        EXPECT_EQ(t.rowCount(), 4);
        EXPECT_EQ(t.columnCount(), 3);
    }
    // The file has a .txt name and no line break after its last row, which must still be read.
    const SpreadsheetTable c = readSpreadsheet(comma);
    EXPECT_EQ(c.text(2, 2), QStringLiteral("Virgül, içinde"));
    // The leading zeros survive because the code is kept as text and not turned into a number.
    EXPECT_EQ(c.text(3, 1), QStringLiteral("002"));
    EXPECT_EQ(c.text(3, 2), QStringLiteral("Çay"));
}

// The Ç is a valid UTF-8 pair, but the byte 0xDE opens a two-byte sequence and is followed by a
// plain "e", so the file as a whole is not UTF-8. Reading it as Windows-1254 would succeed and
// garble the Ç, hence the refusal. The literal is split after \xDE because "e" is a hex digit and
// would otherwise join the escape.
TEST(CsvReader, AFileOfTwoEncodingsIsRefusedNotReadAsOne)
{
    QTemporaryDir dir;
    const QString mixed = dir.filePath(QStringLiteral("karisik.csv"));
    // A UTF-8 file to which a line saved as Windows-1254 was appended.
    writeBytes(mixed,
               QStringLiteral("Kod;Ad\n001;Çay\n").toUtf8()
                   + QByteArray("002;\xDE"
                                "eker\n"));
    const QString message = messageOf(mixed);
    EXPECT_TRUE(message.contains(QStringLiteral("karakter kodlaması karışık"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("karisik.csv"))) << message.toStdString();
}

// Each case names one cell that comes out right only under the correct separator. In
// "a;b\n1,2;3,4" a comma would give one field and then three, while the semicolon gives two on
// both lines, so cell (2, 2) is "3,4".
TEST(CsvReader, TheSeparatorThatSplitsEveryLineAlike)
{
    QTemporaryDir dir;
    struct Case {
        const char* content;
        // Row and column count from 1, as in the table that is read.
        int row;
        int column;
        // Expected text of that cell, in UTF-8 like the content.
        const char* text;
    };
    const Case cases[] = {
        {"1,5;2,5", 1, 2, "2,5"},            // decimal commas between semicolons
        {"Kod,Ad\n1,a;b\n2,c", 2, 2, "a;b"}, // a semicolon inside a comma file's text
        {"a,b,c\n1,2,3", 2, 3, "3"},
        {"a;b\n1,2;3,4\n", 2, 2, "3,4"},
        {"yalnız bir sütun\nikinci", 2, 1, "ikinci"},
        {"\"x;y\",z\n\"p;q\",r", 2, 2, "r"}, // quoted separators do not count
        {"a;b;c\n1;2", 2, 2, "2"},           // short lines: still the one that splits
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case a file of its own, so no case can see the content of
        // another.
        const QString path = dir.filePath(QStringLiteral("%1.csv").arg(++n));
        writeBytes(path, QByteArray(c.content));
        EXPECT_EQ(readSpreadsheet(path).text(c.row, c.column), QString::fromUtf8(c.text)) << c.content;
    }
}

// Needs no files: cells are built directly, and number(), date(), time() and text() are checked on
// their own. A value that cannot be converted gives an empty optional, not zero and not an
// exception.
TEST(SpreadsheetCell, ConversionsForImports)
{
    // Blanks around the digits are ignored, and a comma is the decimal separator unless another is
    // passed.
    const SpreadsheetCell text{CellType::Text, QStringLiteral(" 12,5 ")};
    EXPECT_DOUBLE_EQ(*text.number(), 12.5);
    EXPECT_FALSE(text.number(u'.').has_value()) << "read with the separator given";
    EXPECT_DOUBLE_EQ(*SpreadsheetCell({CellType::Text, QStringLiteral("12.5")}).number(u'.'), 12.5);
    EXPECT_FALSE(SpreadsheetCell({CellType::Text, QStringLiteral("1.250,50")}).number().has_value()) << "no grouping";
    // With the default comma a point is not accepted. Dropping it as a grouping mark would turn
    // 12.5 into 125 without notice, so the text is refused.
    EXPECT_FALSE(SpreadsheetCell({CellType::Text, QStringLiteral("12.5")}).number().has_value());
    EXPECT_FALSE(SpreadsheetCell({CellType::Text, QStringLiteral("abc")}).number().has_value());
    EXPECT_FALSE(SpreadsheetCell{}.number().has_value());
    EXPECT_EQ(SpreadsheetCell({CellType::Text, QStringLiteral("30.12.2019")}).date(), QDate(2019, 12, 30));
    // Day and month may have one digit, the day comes first, and a time behind the date does not
    // stop date().
    EXPECT_EQ(SpreadsheetCell({CellType::Text, QStringLiteral("1.2.2020 08:00")}).date(), QDate(2020, 2, 1));
    // 2020 is a leap year, but February still ends on the 29th. An impossible day is refused, not
    // carried over into March.
    EXPECT_EQ(SpreadsheetCell({CellType::Text, QStringLiteral("2020-02-30")}).date(), std::nullopt);
    EXPECT_EQ(SpreadsheetCell({CellType::Text, QStringLiteral("23:59:59")}).time(), QTime(23, 59, 59));
    EXPECT_EQ(SpreadsheetCell({CellType::Text, QStringLiteral("25:00")}).time(), std::nullopt);
    // The whole part of a serial is the day and the fraction is the share of the day gone by:
    // 43829 is 30.12.2019 and .5 is 12:00.
    EXPECT_EQ(SpreadsheetCell({CellType::Number, 43829.5}).date(), QDate(2019, 12, 30));
    EXPECT_EQ(SpreadsheetCell({CellType::Number, 43829.5}).time(), QTime(12, 0));
    // Excel's 1900 system counts a 29 February 1900 that never existed as serial 60. So 59 is 28
    // February and 61 is 1 March, two serials apart for neighbouring days; a single fixed offset
    // would get one of these two lines wrong.
    EXPECT_EQ(SpreadsheetCell({CellType::Number, 61.0}).date(), QDate(1900, 3, 1));
    EXPECT_EQ(SpreadsheetCell({CellType::Number, 59.0}).date(), QDate(1900, 2, 28));
    // The sum is 0.30000000000000004 as a double, so text() must round off the binary noise
    // instead of printing every digit.
    EXPECT_EQ(SpreadsheetCell({CellType::Number, 0.1 + 0.2}).text(), QStringLiteral("0,3"));
    EXPECT_EQ(SpreadsheetCell({CellType::Number, -7.0}).text(), QStringLiteral("-7"));
    EXPECT_EQ(SpreadsheetCell({CellType::Boolean, false}).text(), QStringLiteral("False"));
}

TEST(SpreadsheetReader, DamagedAndUnsupportedFilesNameTheFile)
{
    QTemporaryDir dir;
    // Demands two things of each refusal: the full path in double quotes, so that the user knows
    // which file is meant, and the phrase that belongs to this kind of damage.
    auto expectMessage = [&](const QString& path, const QString& part) {
        const QString message = messageOf(path);
        EXPECT_TRUE(message.contains(QStringLiteral("\"") + path + QStringLiteral("\""))) << message.toStdString();
        EXPECT_TRUE(message.contains(part)) << message.toStdString();
    };

    const QString garbage = dir.filePath(QStringLiteral("çöp.xlsx"));
    writeBytes(garbage, QByteArray("this is no spreadsheet at all"));
    expectMessage(garbage, QStringLiteral("bozuk"));

    // A ZIP archive keeps its directory at the end, so half a file starts like a workbook but has
    // no list of its parts.
    const QString truncated = dir.filePath(QStringLiteral("yarım.xlsx"));
    python(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook(); wb.active['A1'] = 'x'; wb.save(sys.argv[1])
data = open(sys.argv[1], 'rb').read()
open(sys.argv[1], 'wb').write(data[:len(data) // 2])
)PY",
           {truncated});
    expectMessage(truncated, QStringLiteral("bozuk"));

    // The archive itself is intact and merely holds no workbook, so the message must say that
    // instead of calling the file damaged.
    const QString otherZip = dir.filePath(QStringLiteral("arsiv.xlsx"));
    python("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w'); z.writestr('a.txt', 'x'); z.close()\n",
           {otherZip});
    expectMessage(otherZip, QStringLiteral("çalışma kitabı bulunamadı"));

    // The other parts are copied unchanged and just the sheet is replaced by XML that breaks off
    // inside a row. The message has to name that inner part as well as the file.
    const QString badXml = dir.filePath(QStringLiteral("kirik.xlsx"));
    python(R"PY(
import sys, zipfile, openpyxl
wb = openpyxl.Workbook(); wb.active['A1'] = 'x'; wb.save(sys.argv[1] + '.tmp')
src = zipfile.ZipFile(sys.argv[1] + '.tmp')
z = zipfile.ZipFile(sys.argv[1], 'w')
for i in src.infolist():
    data = src.read(i.filename)
    z.writestr(i, b'<worksheet><sheetData><row>' if i.filename == 'xl/worksheets/sheet1.xml' else data)
z.close()
)PY",
           {badXml});
    expectMessage(badXml, QStringLiteral("xl/worksheets/sheet1.xml"));

    // Has the .xls name, but its 608 bytes are eight leading ones and 600 copies of a single
    // value. It must be reported as damaged, not as an unsupported type.
    const QString oldXls = dir.filePath(QStringLiteral("bozuk.xls"));
    writeBytes(oldXls, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\x07'));
    expectMessage(oldXls, QStringLiteral("bozuk"));

    const QString word = dir.filePath(QStringLiteral("mektup.doc"));
    writeBytes(word, QByteArray("{\\rtf1 merhaba}"));
    expectMessage(word, QStringLiteral("desteklenmeyen dosya türü"));

    // A missing file has its own wording, so it is not mistaken for a damaged one.
    const QString missing = dir.filePath(QStringLiteral("yok.xlsx"));
    EXPECT_TRUE(messageOf(missing).contains(QStringLiteral("bulunamadı")));
}

TEST(SpreadsheetReader, HugeSheetsAreRefusedWithinTheLimits)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("buyuk.xlsx"));
    // 200,000 cells whose sheet part unpacks to several megabytes from a small file.
    python(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook(write_only=True); ws = wb.create_sheet('Sayfa1')
for r in range(20000): ws.append([r] * 10)
wb.save(sys.argv[1])
)PY",
           {path});
    // Each check uses a fresh options object, so one limit at a time is lowered and the refusal
    // can only come from that one.
    SpreadsheetReadOptions part;
    // The limit applies to the unpacked size of a part, which the small size of the packed file
    // says nothing about.
    part.limits.maxPartBytes = 1024 * 1024;
    EXPECT_TRUE(messageOf(path, part).contains(QStringLiteral("çok büyük"))) << messageOf(path, part).toStdString();
    SpreadsheetReadOptions cells;
    // The sheet has 20,000 rows of 10 cells, twice this limit. The message states the limit
    // itself, not the number found.
    cells.limits.maxCells = 100000;
    EXPECT_TRUE(messageOf(path, cells).contains(QStringLiteral("100000 hücreden fazla")));
    // The same file reads in full under the default limits, which shows that the refusals above
    // came from the lowered values.
    EXPECT_EQ(readSpreadsheet(path).cellCount(), 200000);

    const QString csv = dir.filePath(QStringLiteral("buyuk.csv"));
    writeBytes(csv, QByteArray(3000, 'x'));
    SpreadsheetReadOptions file;
    // 3000 bytes against a limit of 2000; this limit concerns the file on disk and so applies to a
    // CSV too.
    file.limits.maxFileBytes = 2000;
    EXPECT_TRUE(messageOf(csv, file).contains(QStringLiteral("çok büyük")));
}

namespace {

// The peak resident memory of this process, in kilobytes.
qint64 peakMemoryKb()
{
    // Linux provides this file; where it cannot be opened the result is -1, which callers must not
    // take for a measurement. VmHWM is a high-water mark that does not fall when memory is freed,
    // so the difference of two calls shows growth beyond the earlier peak.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

TEST(SpreadsheetReader, MemoryFollowsTheCellsPresentNotTheirColumns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seyrek.xlsx"));
    // A few kilobytes: 2000 rows with one cell each in the last column, XFD.
    python(R"PY(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)
z.writestr('[Content_Types].xml', '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
z.writestr('_rels/.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
z.writestr('xl/workbook.xml', '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
  'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
  '<sheets><sheet name="Sayfa1" sheetId="1" r:id="rIdS"/></sheets></workbook>')
z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  '<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="s.xml"/></Relationships>')
rows = ''.join('<row r="%d"><c r="XFD%d"><v>%d</v></c></row>' % (r, r, r) for r in range(1, 2001))
z.writestr('xl/s.xml', '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
  + rows + '</sheetData></worksheet>')
z.close()
)PY",
           {path});
    // Makes sure the input is tiny, so memory use beyond the bound could come only from the way
    // the table is stored.
    EXPECT_LT(QFileInfo(path).size(), 64 * 1024);
    const qint64 before = peakMemoryKb();
    // The table stays alive until the end of the test, so its storage is included in the second
    // reading.
    const SpreadsheetTable t = readSpreadsheet(path);
    const qint64 after = peakMemoryKb();
    EXPECT_EQ(t.rowCount(), 2000);
    // XFD is 24 * 676 + 6 * 26 + 4 = 16384. A full grid of 2000 such rows would have 32,768,000
    // cells, about 250 MB at 8 bytes each and far beyond the 64 MB allowed below.
    EXPECT_EQ(t.columnCount(), 16384);
    EXPECT_EQ(t.cellCount(), 2000);
    EXPECT_EQ(t.text(1500, 16384), QStringLiteral("1500"));
    // Asking for a cell that was never stored gives an empty one, so callers need not know which
    // cells exist.
    EXPECT_TRUE(t.cell(1500, 16383).isEmpty());
    // peakMemoryKb() gives -1 when it has no figure, and a difference of two such values would be
    // 0 and pass the next check for nothing.
    ASSERT_GT(before, 0);
    EXPECT_LT(after - before, 64 * 1024) << "peak grew by " << (after - before) << " kB";
}

TEST(SpreadsheetReader, ACellTextBeyondTheLimitIsRefusedWhileItIsRead)
{
    // Small files whose one cell unpacks to 64 MB: a shared string, an inline string, a CSV field.
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("paylasilan.xlsx"));
    const QString inlined = dir.filePath(QStringLiteral("satirici.xlsx"));
    python(R"PY(
import sys, zipfile
huge = 'a' * (64 * 1024 * 1024)
def book(path, sheet, strings):
    z = zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED)
    z.writestr('[Content_Types].xml', '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
    z.writestr('_rels/.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
      '<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    z.writestr('xl/workbook.xml', '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="s1"/></sheets></workbook>')
    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
      '<Relationship Id="s1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="s.xml"/>'
      '<Relationship Id="t1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="t.xml"/></Relationships>')
    z.writestr('xl/t.xml', '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">' + strings + '</sst>')
    z.writestr('xl/s.xml', '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>' + sheet + '</sheetData></worksheet>')
    z.close()
book(sys.argv[1], '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>',
     '<si><t>kısa</t></si><si><t>' + huge + '</t></si>')
book(sys.argv[2], '<row r="1"><c r="A1" t="s"><v>0</v></c></row><row r="2"><c r="C2" t="inlineStr"><is><t>' + huge + '</t></is></c></row>',
     '<si><t>kısa</t></si>')
)PY",
           {shared, inlined});
    // Under 1 MB packed against 64 MB unpacked: the size on disk gives no warning, so the text has
    // to be measured while it is being unpacked.
    ASSERT_LT(QFileInfo(shared).size(), 1024 * 1024);

    // This message names no cell. The long text stands in the shared string table, which cells
    // refer to by index, here B1 to entry 1.
    EXPECT_TRUE(messageOf(shared).contains(
        QStringLiteral("bir hücrenin metni çok uzun (bir hücre en çok 32.767 karakter tutar)")))
        << messageOf(shared).toStdString();
    // An inline string belongs to its cell, so the message can say where it is: C2, in the second
    // row, after a first row that reads normally.
    EXPECT_TRUE(messageOf(inlined).contains(QStringLiteral("C2 hücresinin metni çok uzun")))
        << messageOf(inlined).toStdString();

    // A text at the limit reads; one character more does not (the limit is the decoded text's).
    SpreadsheetReadOptions small;
    // Five characters, so the boundary can be tested with a few letters.
    small.limits.maxCellText = 5;
    const QString exact = dir.filePath(QStringLiteral("sinir.csv"));
    writeBytes(exact, "ab;x\nçşğüö;x\n");
    // The five letters take ten bytes in UTF-8. Passing a limit of 5 shows that characters are
    // counted, not bytes.
    EXPECT_EQ(readSpreadsheet(exact, small).text(2, 1), QStringLiteral("çşğüö"));
    // One letter more, in the same cell of the same file, which writeBytes() replaces.
    writeBytes(exact, "ab;x\nçşğüöı;x\n");
    EXPECT_TRUE(messageOf(exact, small).contains(QStringLiteral("A2 hücresinin metni çok uzun")))
        << messageOf(exact, small).toStdString();
}

// A CSV of one line of 50 MB whose first row passes the sheet's limits under either separator
// is refused at its beginning, while the separator is looked for: neither the line nor a field of
// it is held whole (memory grows by far less than the file), and the refusal names the limit the
// first row passes as the rows would have been read.
TEST(CsvReader, AOneLineFileBeyondTheLimitsIsRefusedAtItsBeginning)
{
    struct Case {
        // Shown by SCOPED_TRACE when a check fails.
        const char* what;
        QByteArray piece; // repeated to 50 MB, no line break
        const char* message;
    };
    // With "x;" the semicolon gives too many columns, while the comma sees a single endless field.
    // The message must follow the separator that really splits the line, so it speaks of columns.
    // Without a separator there is one field, and its length in A1 is what counts.
    const Case cases[] = {
        {"fields of ';' (one field of ',' too long)", "x;", "16384 sütundan fazla"},
        {"fields of ',' (one field of ';' too long)", "x,", "16384 sütundan fazla"},
        {"both separators, columns", "1,5;", "16384 sütundan fazla"},
        {"no separator at all", "abcdefgh", "A1 hücresinin metni çok uzun"},
        {"Turkish letters, no separator", "çşğüöı", "A1 hücresinin metni çok uzun"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("tek_satir.csv"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Whole pieces only, so no letter is cut in two. A piece of 8 bytes fills the megabyte
            // exactly; the 12 bytes of the Turkish letters leave 4 over.
            const QByteArray mb = c.piece.repeated(1024 * 1024 / c.piece.size());
            for (int i = 0; i < 50; ++i)
                ASSERT_EQ(f.write(mb), mb.size());
        }
        // Asks for 49 MB and not 50 because a piece that does not divide a megabyte evenly leaves
        // the file slightly short. The inner block has closed the file by now, so its size is
        // final.
        ASSERT_GE(QFileInfo(path).size(), 49LL * 1024 * 1024);
        // Read directly before and after the refusal, so writing the file is not counted. The
        // bound below is 16 MB, about a third of the file, which a line held whole would exceed.
        const qint64 before = peakMemoryKb();
        const QString message = messageOf(path);
        const qint64 grew = peakMemoryKb() - before;
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
#ifndef __SANITIZE_ADDRESS__
        // The address sanitizer keeps freed blocks in quarantine, so under it the peak measures
        // the sanitizer, not the reader.
        EXPECT_LT(grew, 16 * 1024) << "peak grew by " << grew << " kB";
#else
        (void)grew;
#endif
    }
}

TEST(SpreadsheetReader, ADateBefore1900RefusesItsRowAndTheOtherRowsRead)
{
    // LibreOffice saves a date before 1900 as a negative serial under a date format.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("eski_tarih.xlsx"));
    python(R"PY(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)
z.writestr('[Content_Types].xml', '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
z.writestr('_rels/.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  '<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
z.writestr('xl/workbook.xml', '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
  'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="s1"/></sheets></workbook>')
z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  '<Relationship Id="s1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="s.xml"/>'
  '<Relationship Id="y1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="y.xml"/></Relationships>')
z.writestr('xl/y.xml', '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
  '<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>')
z.writestr('xl/s.xml', '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
  '<row r="1"><c r="A1" t="inlineStr"><is><t>Bir</t></is></c><c r="B1" s="1"><v>45731</v></c></row>'
  '<row r="2"><c r="A2" t="inlineStr"><is><t>İki</t></is></c><c r="B2" s="1"><v>-18189</v></c></row>'
  '<row r="3"><c r="A3" t="inlineStr"><is><t>Üç</t></is></c><c r="B3" s="1"><v>1</v></c></row>'
  '</sheetData></worksheet>')
z.close()
)PY",
           {path});
    // The read must not throw: a bad date costs its row and not the file. Style 1 leads to the
    // built-in date format 14 in B1, B2 and B3 alike, so only the negative serial sets row 2
    // apart.
    const SpreadsheetTable t = readSpreadsheet(path);
    EXPECT_EQ(t.cell(1, 2).date(), QDate(2025, 3, 15));
    // Serial 1 is the earliest day checked here, 1 January 1900, and still counts as a valid date.
    EXPECT_EQ(t.cell(3, 2).date(), QDate(1900, 1, 1));
    EXPECT_EQ(t.text(2, 1), QStringLiteral("İki")) << "the refused row's other cells are read";
    // An empty string means that the row was not refused.
    EXPECT_TRUE(t.rowRefusal(1).isEmpty());
    EXPECT_TRUE(t.rowRefusal(3).isEmpty());
    // The refusal begins with the cell's address, so a user can find the date in the sheet.
    EXPECT_TRUE(t.rowRefusal(2).startsWith(QStringLiteral("B2 hücresindeki tarih bir Excel tarihi olarak tutulamaz")))
        << t.rowRefusal(2).toStdString();
    EXPECT_EQ(t.refusedRows().size(), 1u);
}

TEST(CsvReader, ValidUtf8IsReadAsUtf8WhereverItsLettersStand)
{
    // The choice looks at the whole file: Turkish letters only far down in a UTF-8 file, and a
    // Windows-1254 file whose first megabyte is plain ASCII.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("uzun.csv"));
    // 40,000 lines without a byte above 127. They read the same in both encodings, so nothing
    // before the last line can decide between them.
    QByteArray ascii;
    for (int i = 0; i < 40000; ++i)
        ascii += "Kod" + QByteArray::number(i) + ";Ad\n";
    struct Case {
        const char* name;
        // The bytes of the final line, the only place where the encodings differ.
        QByteArray last;
        // The first cell of that line once it is decoded.
        QString expected;
    };
    // In the last case each letter stands alone before a semicolon or a line break. 0xFC cannot
    // occur in UTF-8, and 0xE7 would need two continuation bytes, so only Windows-1254 remains.
    // The literals are split after \xde and \xc7 because the next letters, e and a, are hex
    // digits.
    const Case cases[] = {
        {"utf-8", QStringLiteral("Şeker;Çay").toUtf8(), QStringLiteral("Şeker")},
        {"windows-1254",
         QByteArray("\xde"
                    "eker;\xc7"
                    "ay"),
         QStringLiteral("Şeker")},
        {"windows-1254, one letter a field", QByteArray("\xfc;\xe7"), QStringLiteral("ü")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, ascii + c.last + "\n");
        const SpreadsheetTable t = readSpreadsheet(path);
        // Rows count from 1, so the line after the 40,000 generated ones is row 40001.
        EXPECT_EQ(t.text(40001, 1), c.expected);
        // The generated codes start at 0, so Kod0 in row 1 shows that the beginning of the file
        // was kept as well.
        EXPECT_EQ(t.text(1, 1), QStringLiteral("Kod0"));
    }
}
