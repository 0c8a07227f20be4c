// A sheet laid out as the report exports lay it out, written by us, read back by our reader and by
// an independent one (python3 with openpyxl).

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <clocale>
#include <functional>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "../support/external_tool.h"
#include "../support/recording_opener.h"
#include "platform/colors.h"
#include "platform/file_opener.h"
#include "platform/number_format.h"
#include "platform/numeric_locale.h"
#include "platform/sheet.h"
#include "platform/spreadsheet_error.h"
#include "platform/spreadsheet_reader.h"
#include "platform/xlsx_writer.h"

using namespace platform;

namespace {

// Capital and small letters beyond ASCII, among them the dotted capital İ and the dotless small ı.
// The same constant is compared after our reader and after openpyxl, so a letter lost in writing
// shows in either test.
const QString kTurkish = QStringLiteral("ĞÜŞİÖÇ ğüşıöç");

// The export layout: title A1:G2, decimal note K2:N2, headers in row 3, data from row 4, a blank row
// and a subtotal block.
Sheet exportLayout()
{
    // The tests below address these cells by fixed positions (A4, A7, C8 and so on), so moving a
    // row or column here means changing their expectations too.
    Sheet sheet;
    // A TColor holds red in its lowest byte: 6965248 is 0x6A4800, so red 0x00, green 0x48 and blue
    // 0x6A, which the openpyxl test reads back as 00486A.
    const QColor title = colors::fromTColor(6965248);
    CellStyle titleStyle;
    titleStyle.bold = true;
    titleStyle.fontSize = 14;
    titleStyle.fontColor = title;
    titleStyle.horizontal = HorizontalAlignment::Center;
    titleStyle.vertical = VerticalAlignment::Center;
    sheet.setText(1, 1, QStringLiteral("STOK LİSTESİ"));
    sheet.setStyle(1, 1, titleStyle);
    // The text and style go to A1 alone. The other cells of the merged range hold no value, which
    // the reading test checks at B1.
    sheet.merge(*Range::parse(u"A1:G2"));

    sheet.setText(2, 11, QStringLiteral("ondalık gösterim ( , den sonra): 2 basamak"));
    sheet.setStyle(2, 11, CellStyle{.underline = true, .fontSize = 8, .horizontal = HorizontalAlignment::Center});
    sheet.merge(*Range::parse(u"K2:N2"));

    const QStringList headers{QStringLiteral("Stok Kodu"), QStringLiteral("Cinsi"), QStringLiteral("Fiyat"),
                              QStringLiteral("Kdv Dahil")};
    const QColor header34 = *colors::excelPaletteColor(34);
    for (int c = 1; c <= headers.size(); ++c) {
        // Rows 1 to 3 of the column take the fill, so it also reaches the title cell. changeStyle
        // alters the one field and leaves the others: A1 keeps its bold, size 14 and centring
        // while gaining the colour. Giving A1 its title style has to come first.
        sheet.changeStyle(Range{1, c, 3, c}, [&](CellStyle& s) { s.fill = header34; });
        sheet.setText(3, c, headers[c - 1]);
        sheet.changeStyle(Range::cell(3, c), [&](CellStyle& s) {
            // These fields are added to the fill set just above; C3 is later expected to be bold,
            // bordered and still filled with palette colour 34.
            s.bold = true;
            s.border = true;
            s.fontColor = title;
            s.vertical = VerticalAlignment::Center;
            // Column 3 holds the prices, which are right-aligned, so its header is right-aligned
            // as well; the other headers stay left.
            s.horizontal = c == 3 ? HorizontalAlignment::Right : HorizontalAlignment::Left;
        });
    }
    // A height with no short decimal form (200/7), so digits dropped in writing would show against
    // the 1e-9 tolerance of the openpyxl test.
    sheet.setRowHeight(3, 28.571428571428573);

    // The program's own format for a decimal comma and two places is turned into the workbook's
    // notation, where the decimal sign is a point whatever the desktop shows: openpyxl reads it as
    // #,##0.00.
    const QString amount = xlsxNumberFormat(programNumberFormat(QStringLiteral(","), 2));
    // The text format, "@" in the file, goes with codes such as 001, whose leading zeros a number
    // could not hold.
    const CellStyle text{.numberFormat = kTextFormat};
    const CellStyle number{.horizontal = HorizontalAlignment::Right, .numberFormat = amount};
    struct Row {
        const char* code;
        QString name;
        double price;
        const char* vat;
    };
    // 1234.5 and 0.125 are sums of powers of two, so a double holds them exactly and the tests can
    // compare without a tolerance.
    const Row rows[] = {{"001", kTurkish, 1234.5, "Dahil"}, {"002", QStringLiteral("Çay"), 0.125, "Hariç"}};
    int r = 4;
    for (const Row& row : rows) {
        sheet.setText(r, 1, QString::fromUtf8(row.code));
        sheet.setStyle(r, 1, text);
        sheet.setText(r, 2, row.name);
        sheet.setStyle(r, 2, text);
        sheet.setNumber(r, 3, row.price);
        sheet.setStyle(r, 3, number);
        sheet.setText(r, 4, QString::fromUtf8(row.vat)); // a Boolean as its display text
        sheet.setStyle(r, 4, text);
        ++r;
    }
    const QColor subtotal36 = *colors::excelPaletteColor(36);
    ++r; // one blank row
    // The loop fills rows 4 and 5 and leaves r at 6. The step above passes over that row, so this
    // heading lands in A7 and the total below it in row 8.
    sheet.setText(r, 1, QStringLiteral("Hesap"));
    sheet.setStyle(r, 1,
                   CellStyle{.bold = true,
                             .fontColor = title,
                             .fill = subtotal36,
                             .border = true,
                             .vertical = VerticalAlignment::Center});
    sheet.setRowHeight(r, 28.571428571428573);
    ++r;
    sheet.setText(r, 1, QStringLiteral("TL"));
    sheet.setNumber(r, 3, 1234.625);
    sheet.setStyle(r, 3, CellStyle{.bold = true, .numberFormat = amount});
    // Comes after the texts are in place, since the widths follow from them. The range reaches
    // well beyond the filled cells, which end at row 8.
    sheet.autofitColumns(*Range::parse(u"A1:Z100"));
    return sheet;
}

// Prints one JSON object to standard output for the C++ side to parse. Cells with neither value
// nor style are left out, so asking for such a cell gives an empty object. Colours are cut to
// their last six digits, dropping the alpha byte, and a colour not given as RGB becomes null.
// Merged ranges are sorted because openpyxl keeps them without a fixed order. Widths are listed
// just for columns marked as having a custom width.
const char* kOpenpyxlDump = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
def rgb(c):
    if c is None or c.type != 'rgb' or c.rgb is None: return None
    return c.rgb[-6:].upper()
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None and not c.has_style: continue
        cells[c.coordinate] = {
            'value': c.value, 'format': c.number_format, 'bold': bool(c.font.b), 'underline': c.font.u,
            'size': c.font.sz, 'color': rgb(c.font.color),
            'fill': rgb(c.fill.fgColor) if c.fill.fill_type == 'solid' else None,
            'border': [c.border.left.style, c.border.top.style, c.border.right.style, c.border.bottom.style],
            'h': c.alignment.horizontal, 'v': c.alignment.vertical}
out = {'sheet': ws.title, 'cells': cells,
       'merges': sorted(str(r) for r in ws.merged_cells.ranges),
       'heights': {str(k): v.height for k, v in ws.row_dimensions.items() if v.height},
       'widths': {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth}}
print(json.dumps(out, ensure_ascii=False))
)PY";

} // namespace

// Checks types as well as texts: a code must come back as Text and a price as Number, since both
// could show the same characters while behaving differently in an import.
TEST(XlsxRoundTrip, OurReaderReadsWhatWeWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    writeXlsx(exportLayout(), path);

    const SpreadsheetTable table = readSpreadsheet(path);
    EXPECT_EQ(table.sheetName(), QStringLiteral("Sayfa1"));
    EXPECT_EQ(table.text(1, 1), QStringLiteral("STOK LİSTESİ"));
    EXPECT_TRUE(table.cell(1, 2).isEmpty()) << "merged cells other than the first hold nothing";
    EXPECT_EQ(table.text(3, 3), QStringLiteral("Fiyat"));
    EXPECT_EQ(table.cell(4, 1).type, CellType::Text);
    EXPECT_EQ(table.text(4, 1), QStringLiteral("001")) << "codes stay text";
    EXPECT_EQ(table.text(4, 2), kTurkish);
    EXPECT_EQ(table.cell(4, 3).type, CellType::Number);
    EXPECT_DOUBLE_EQ(*table.cell(4, 3).number(), 1234.5);
    // The same cell through the other accessor: number() gives the double, text() gives it with a
    // decimal comma.
    EXPECT_EQ(table.text(4, 3), QStringLiteral("1234,5"));
    EXPECT_EQ(table.text(5, 4), QStringLiteral("Hariç"));
    // The blank row between the data and the subtotal block stays blank and does not pull the
    // later rows up.
    EXPECT_TRUE(table.cell(6, 1).isEmpty());
    EXPECT_DOUBLE_EQ(*table.cell(8, 3).number(), 1234.625);
    // This is the number of the last row in use, not a count of filled rows: row 6 is blank, so
    // seven rows hold something and the result is still 8.
    EXPECT_EQ(table.rowCount(), 8);
}

// Texts of every kind, written whole and streamed (rows crossed by a merged range and rows that
// are not), read back as they were: letters beyond ASCII, a pair of surrogates, a long text, and a
// surrogate without its pair as QString::toUtf8 writes it.
TEST(XlsxRoundTrip, TextsComeBackAsWritten)
{
    const QString texts[] = {
        kTurkish,
        QStringLiteral("a"),
        QString::fromUtf8("fiş 😀 sonu"),
        QString(4000, QChar(u'ş')),
        QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y"),
        QStringLiteral("<&\">"),
    };
    auto filled = [&](Sheet& sheet) {
        // Row 1, columns 1 to 3. It is the one row here crossed by a merged range; the rows from 2
        // on are not.
        sheet.merge({1, 1, 1, 3});
        sheet.setText(1, 1, texts[0]);
        for (int i = 0; i < int(std::size(texts)); ++i) {
            sheet.setText(i + 2, 1, texts[i]);
            // The second column holds the next text, wrapping round at the end: row 2 has texts 0
            // and 1, row 7 has texts 5 and 0. Neighbouring cells thus differ, and swapped columns
            // would be noticed.
            sheet.setText(i + 2, 2, texts[(i + 1) % std::size(texts)]);
        }
    };
    QTemporaryDir dir;
    const QString whole = dir.filePath(QStringLiteral("whole.xlsx"));
    const QString streamed = dir.filePath(QStringLiteral("streamed.xlsx"));
    {
        Sheet sheet;
        filled(sheet);
        writeXlsx(sheet, whole);
    }
    {
        Sheet sheet;
        filled(sheet);
        SheetStream stream(sheet, streamed);
        // Rows 1 to 3 go out here, and finish() writes rows 4 to 7 and completes the workbook. The
        // comparison below covers both parts, so a row lost or doubled at the seam fails it.
        stream.writeRowsThrough(3);
        stream.finish();
    }
    for (const QString& path : {whole, streamed}) {
        SCOPED_TRACE(path.toStdString());
        const SpreadsheetTable table = readSpreadsheet(path);
        EXPECT_EQ(table.text(1, 1), texts[0]);
        for (int i = 0; i < int(std::size(texts)); ++i) {
            // The expected text takes the same trip through UTF-8. That changes nothing in
            // well-formed texts, but a lone 0xD800 has no UTF-8 form and is replaced, so comparing
            // with the original string would fail for that entry.
            EXPECT_EQ(table.text(i + 2, 1), QString::fromUtf8(texts[i].toUtf8())) << i;
            EXPECT_EQ(table.text(i + 2, 2), QString::fromUtf8(texts[(i + 1) % std::size(texts)].toUtf8())) << i;
        }
    }
}

TEST(XlsxRoundTrip, AnIndependentReaderSeesValuesMergesFormatsAndColours)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    writeXlsx(exportLayout(), path);

    const auto run = testsupport::runPython(QString::fromUtf8(kOpenpyxlDump), {path});
    // Stops here when the script fails, because its output would otherwise parse to an empty
    // object and every check below would fail with a misleading reason.
    ASSERT_TRUE(run.ok()) << run.describe(QStringLiteral("python3 (openpyxl)")).toStdString();
    const QJsonObject dump = QJsonDocument::fromJson(run.out).object();
    const QJsonObject cells = dump[QStringLiteral("cells")].toObject();
    // A name missing from the dump gives an empty object instead of an error, which the check on
    // E3 relies on.
    auto cell = [&](const char* name) { return cells[QString::fromLatin1(name)].toObject(); };

    EXPECT_EQ(dump[QStringLiteral("sheet")].toString(), QStringLiteral("Sayfa1"));
    const QJsonArray merges = dump[QStringLiteral("merges")].toArray();
    // The extra parentheses keep the macro from taking the commas between the braces as argument
    // separators.
    EXPECT_EQ(merges, (QJsonArray{QStringLiteral("A1:G2"), QStringLiteral("K2:N2")}));

    const QJsonObject title = cell("A1");
    EXPECT_EQ(title[QStringLiteral("value")].toString(), QStringLiteral("STOK LİSTESİ"));
    EXPECT_TRUE(title[QStringLiteral("bold")].toBool());
    EXPECT_EQ(title[QStringLiteral("size")].toDouble(), 14);
    EXPECT_EQ(title[QStringLiteral("color")].toString(), QStringLiteral("00486A")) << "6965248 is RGB(0,72,106)";
    EXPECT_EQ(title[QStringLiteral("h")].toString(), QStringLiteral("center"));
    EXPECT_EQ(title[QStringLiteral("v")].toString(), QStringLiteral("center"));
    EXPECT_EQ(title[QStringLiteral("fill")].toString(), QStringLiteral("CCFFFF")) << "palette 34 in row 1";
    EXPECT_EQ(cell("K2")[QStringLiteral("size")].toDouble(), 8);
    EXPECT_EQ(cell("K2")[QStringLiteral("underline")].toString(), QStringLiteral("single"));
    // openpyxl gives None for no underline, which becomes a JSON null. A key missing from the dump
    // would be undefined, for which isNull() is false, so this also proves that the key was
    // written.
    EXPECT_TRUE(title[QStringLiteral("underline")].isNull()) << "underlined only when asked";

    const QJsonObject header = cell("C3");
    EXPECT_EQ(header[QStringLiteral("value")].toString(), QStringLiteral("Fiyat"));
    EXPECT_TRUE(header[QStringLiteral("bold")].toBool());
    EXPECT_EQ(header[QStringLiteral("fill")].toString(), QStringLiteral("CCFFFF"));
    EXPECT_EQ(
        header[QStringLiteral("border")].toArray(),
        (QJsonArray{QStringLiteral("thin"), QStringLiteral("thin"), QStringLiteral("thin"), QStringLiteral("thin")}));
    EXPECT_EQ(header[QStringLiteral("h")].toString(), QStringLiteral("right"));
    EXPECT_TRUE(cell("E3").isEmpty()) << "only the header columns are filled";

    EXPECT_EQ(cell("A4")[QStringLiteral("value")].toString(), QStringLiteral("001"));
    EXPECT_EQ(cell("A4")[QStringLiteral("format")].toString(), QStringLiteral("@"));
    EXPECT_EQ(cell("B4")[QStringLiteral("value")].toString(), kTurkish);
    EXPECT_EQ(cell("C4")[QStringLiteral("value")].toDouble(), 1234.5);
    EXPECT_EQ(cell("C4")[QStringLiteral("format")].toString(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(cell("D4")[QStringLiteral("value")].toString(), QStringLiteral("Dahil"));

    const QJsonObject subtotal = cell("A7");
    EXPECT_EQ(subtotal[QStringLiteral("fill")].toString(), QStringLiteral("FFFF99")) << "palette 36";
    EXPECT_EQ(cell("C8")[QStringLiteral("value")].toDouble(), 1234.625);

    const QJsonObject heights = dump[QStringLiteral("heights")].toObject();
    EXPECT_NEAR(heights[QStringLiteral("3")].toDouble(), 28.571428571428573, 1e-9);
    EXPECT_NEAR(heights[QStringLiteral("7")].toDouble(), 28.571428571428573, 1e-9);
    const QJsonObject widths = dump[QStringLiteral("widths")].toObject();
    EXPECT_TRUE(widths.contains(QStringLiteral("B")));
    // Widths are compared with each other, not with fixed figures, because the exact result of the
    // fitting is not what is tested.
    EXPECT_GT(widths[QStringLiteral("B")].toDouble(), widths[QStringLiteral("A")].toDouble())
        << "the Turkish name is longer than the codes";
}

namespace {

// The process's numbers as the application object leaves them on a Turkish desktop (LC_NUMERIC
// of tr_TR.UTF-8: printf writes "57,5"); the previous setting comes back at the end.
class TurkishProcessNumbers {
public:
    // setlocale with a null pointer asks without changing anything. The answer is copied into a
    // string because a later setlocale call may overwrite the buffer it points to.
    TurkishProcessNumbers() : previous_(std::setlocale(LC_NUMERIC, nullptr))
    {
        // A null result means the system lacks this locale, and the setting is then unchanged.
        // Tests must check set() before relying on decimal commas.
        set_ = std::setlocale(LC_NUMERIC, "tr_TR.UTF-8") != nullptr;
    }
    // Runs also when an ASSERT leaves the test early, so later tests in the same process do not
    // inherit the comma.
    ~TurkishProcessNumbers() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    bool set() const { return set_; }

private:
    std::string previous_;
    bool set_ = false;
};

// Shows which decimal sign the C library uses at this moment: 57.5 gives "57,5" under the Turkish
// setting and "57.5" under the C one. %g keeps six significant digits, enough for the values used
// here.
std::string printed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

const char* kOpenpyxlNumbers = R"PY(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps({'A1': ws['A1'].value, 'B1': ws['B1'].value, 'A2': ws['A2'].value,
                  'height': ws.row_dimensions[1].height, 'width': ws.column_dimensions['A'].width}))
)PY";

} // namespace

TEST(XlsxRoundTrip, NumbersStayReadableWhenTheProcessWritesDecimalCommas)
{
    // Declared first, so the comma is in force for all the writing and reading below and is undone
    // last.
    const TurkishProcessNumbers turkish;
    ASSERT_TRUE(turkish.set()) << "the tr_TR.UTF-8 locale is not generated (scripts/install-deps generates it)";
    ASSERT_EQ(printed(57.5), "57,5") << "the process's numbers as a Turkish desktop has them";

    QTemporaryDir dir;
    // Fractions in each place a sheet holds a number: cells, a row height and a column width. A
    // comma in one of them would make the file's XML number unreadable.
    auto filled = [](Sheet& sheet) {
        sheet.setNumber(1, 1, 57.5);
        sheet.setText(1, 2, QStringLiteral("Çay"));
        sheet.setNumber(2, 1, -0.125);
        sheet.setRowHeight(1, 28.5);
        sheet.setColumnWidth(1, 12.25);
    };
    struct Case {
        const char* name;
        std::function<void(const QString&)> write;
    };
    const Case cases[] = {
        {"whole sheet",
         [&](const QString& path) {
             Sheet sheet;
             filled(sheet);
             writeXlsx(sheet, path);
         }},
        {"streamed",
         [&](const QString& path) {
             Sheet sheet;
             filled(sheet);
             SheetStream stream(sheet, path);
             // Row 1 is streamed and row 2 is left to finish(), so both steps write a fraction:
             // 57.5 and then -0.125.
             stream.writeRowsThrough(1);
             stream.finish();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
        c.write(path);
        const auto run = testsupport::runPython(QString::fromUtf8(kOpenpyxlNumbers), {path});
        ASSERT_TRUE(run.ok()) << run.describe(QStringLiteral("python3 (openpyxl)")).toStdString();
        const QJsonObject cells = QJsonDocument::fromJson(run.out).object();
        EXPECT_EQ(cells[QStringLiteral("A1")].toDouble(), 57.5);
        EXPECT_EQ(cells[QStringLiteral("B1")].toString(), QStringLiteral("Çay"));
        EXPECT_EQ(cells[QStringLiteral("A2")].toDouble(), -0.125);
        EXPECT_EQ(cells[QStringLiteral("height")].toDouble(), 28.5);
        EXPECT_GT(cells[QStringLiteral("width")].toDouble(), 12.0);
        // Our reader runs here while the process still uses commas, so its number parsing is
        // tested under the same setting as the writer.
        EXPECT_DOUBLE_EQ(*readSpreadsheet(path).cell(1, 1).number(), 57.5);
    }
    EXPECT_EQ(printed(57.5), "57,5") << "the writer leaves the process's setting as it was";
}

TEST(NumericLocale, TheScopeGivesTheThreadCNumbersAndPutsItsLocaleBack)
{
    const TurkishProcessNumbers turkish;
    ASSERT_TRUE(turkish.set()) << "the tr_TR.UTF-8 locale is not generated (scripts/install-deps generates it)";
    {
        // While this object lives, snprintf writes a decimal point although the process's setting
        // remains Turkish.
        const CNumericScope outer;
        EXPECT_EQ(printed(1234.5), "1234.5");
        {
            // Scopes may nest. The end of the inner one must return to what it found, the outer
            // scope's C numbers, and not to the Turkish setting.
            const CNumericScope inner;
            EXPECT_EQ(printed(0.25), "0.25");
        }
        EXPECT_EQ(printed(0.25), "0.25") << "the inner scope gives the outer one back";
    }
    // With both scopes ended, the comma is back.
    EXPECT_EQ(printed(0.25), "0,25");
}

using kvtest::RecordingOpener;

TEST(XlsxExport, WrittenToTheTemporaryFolderAndHandedToTheOpener)
{
    RecordingOpener recorder;
    // Puts the recorder in place for the call without an opener argument, so no real program is
    // started. The recorder is declared before it and therefore outlives it.
    ScopedFileOpener scoped(recorder);
    const QString path = openInSpreadsheet(exportLayout(), QStringLiteral("STOK LİSTESİ / Ocak"));
    ASSERT_EQ(recorder.opened.size(), 1u);
    EXPECT_EQ(recorder.opened.front(), QUrl::fromLocalFile(path));
    const QFileInfo info(path);
    EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    // The space, slash and space together become one underscore, and Turkish letters are kept.
    // What follows the hyphen is not fixed, so just the beginning and the extension are checked.
    EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("STOK_LİSTESİ_Ocak-"))) << path.toStdString();
    EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".xlsx")));
    EXPECT_EQ(readSpreadsheet(path).text(1, 1), QStringLiteral("STOK LİSTESİ"));
    // The file lies in the system's temporary folder, not in a QTemporaryDir, so nothing else here
    // would delete it.
    QFile::remove(path);
}

TEST(XlsxExport, ARefusingDesktopIsReported)
{
    RecordingOpener recorder;
    recorder.answer = false;
    try {
        // The opener is passed directly this time, so no scoped replacement is needed.
        const QString path = openInSpreadsheet(exportLayout(), QStringLiteral("liste"), recorder);
        FAIL() << "no error for " << path.toStdString();
    } catch (const SpreadsheetError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("açacak bir program bulunamadı")));
    }
}

TEST(XlsxExport, AnUnwritableFileGivesAClearError)
{
    QTemporaryDir dir;
    // Neither folder of this path exists in the fresh directory. The writer is expected to fail,
    // not to create them.
    const QString path = dir.filePath(QStringLiteral("yok/klasör/liste.xlsx"));
    try {
        writeXlsx(exportLayout(), path);
        FAIL();
    } catch (const SpreadsheetError& e) {
        // The message names the file in the platform's own notation, so the expected path is
        // converted before the search.
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.message().toStdString();
    }
}
