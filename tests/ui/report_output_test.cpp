// The report screens' common export and print, read back by independent readers: the sheet with
// openpyxl (title, decimal note, header row 3, data from row 4, number formats, subtotal block) and
// the printed list with pdftotext ("Sayfa" only on several pages).

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include "../support/external_tool.h"
#include "../support/recording_opener.h"
#include "../support/scripted_messages_scope.h"
#include "../support/statement_log.h"
#include "../support/temp_database.h"
#include "../support/xlsx_compare.h"
#include "db/query.h"
#include "db/table.h"
#include "platform/file_opener.h"
#include "platform/xlsx_writer.h"
#include "report/dataset_row_source.h"
#include "report/output.h"
#include "report/report.h"
#include "ui/db_grid.h"
#include "ui/progress.h"
#include "ui/report_print.h"
#include "ui/report_sheet.h"

using testsupport::alpha;
using testsupport::column;

namespace {

db::TableDef listTable()
{
    db::TableDef def;
    def.fileName = QStringLiteral("liste.db");
    def.columns = {column("NO", db::FieldType::AutoInc), alpha("KODU", 20), alpha("ADI", 30),
                   column("TUTAR", db::FieldType::Number), column("AKTIF", db::FieldType::Logical)};
    def.primaryKey = {QStringLiteral("NO")};
    return def;
}

// A second table for the block under the list. As with the first, the table is later opened by its
// file name without the extension, here "toplam".
db::TableDef subtotalTable()
{
    db::TableDef def;
    def.fileName = QStringLiteral("toplam.db");
    def.columns = {column("NO", db::FieldType::AutoInc), alpha("HESAP", 4), column("TOPLAM", db::FieldType::Number)};
    def.primaryKey = {QStringLiteral("NO")};
    return def;
}

// Opens the table and appends rows numbered from 1, leaving the cursor on the last one. It does
// not empty the table first, so a second call adds to what is there. Row 3, for example, gets
// "K003", "Şeker İçecek 3", 4.5 and false.
void fill(db::Table& t, int rows)
{
    t.open();
    for (int i = 1; i <= rows; ++i) {
        t.append();
        // Padded to three digits but not cut: 1 gives "K001" and 2500 gives "K2500".
        t.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')));
        t.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Şeker İçecek %1").arg(i));
        t.fieldByName(QStringLiteral("TUTAR")).setValue(i * 1.5);
        // Even rows are true, odd rows false, so two neighbouring rows show both Boolean words.
        t.fieldByName(QStringLiteral("AKTIF")).setValue(i % 2 == 0);
        t.post();
    }
}

// The last column is marked as not visible, so every sheet made from this list also checks that a
// hidden column takes no place.
const std::vector<ui::GridColumn> kColumns = {
    {QStringLiteral("KODU"), QStringLiteral("Kodu")},       {QStringLiteral("ADI"), QStringLiteral("Adı")},
    {QStringLiteral("TUTAR"), QStringLiteral("Tutar")},     {QStringLiteral("AKTIF"), QStringLiteral("Aktif")},
    {QStringLiteral("NO"), QStringLiteral("No"), 0, false},
};

} // namespace

TEST(ReportOutput, TheSheetInTheCommonForm)
{
    testsupport::TempDatabase store({listTable(), subtotalTable()});
    db::Table rows(store.database(), QStringLiteral("liste"));
    fill(rows, 3);
    db::Table totals(store.database(), QStringLiteral("toplam"));
    totals.open();
    // The zero sum is there on purpose: it must come out as the number 0 and not as an empty cell.
    for (const auto& [symbol, sum] : {std::pair{QStringLiteral("TL"), 9.0}, std::pair{QStringLiteral("USD"), 0.0}}) {
        totals.append();
        totals.fieldByName(QStringLiteral("HESAP")).setValue(symbol);
        totals.fieldByName(QStringLiteral("TOPLAM")).setValue(sum);
        totals.post();
    }

    ui::ListSheetOptions options;
    options.title = QStringLiteral("KART LİSTESİ");
    options.decimalNote = ui::decimalNoteText(QStringLiteral(","), 2);
    options.numberFormat = QStringLiteral("#,##0.00");
    // Builds the sheet in memory, and writeXlsx below saves it. With three data rows the layout is
    // title in rows 1 and 2, header in 3, data in 4 to 6, an empty row 7, subtotal captions in 8
    // and subtotals in 9 and 10.
    const platform::Sheet sheet = ui::listSheet(
        options, kColumns, rows, &totals,
        {{QStringLiteral("HESAP"), QStringLiteral("Hesap")}, {QStringLiteral("TOPLAM"), QStringLiteral("Toplam")}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    platform::writeXlsx(sheet, path);

    // Reads one column further than the four visible ones in the header and in row 4, so a hidden
    // column that slipped through would show up. The merged ranges are sorted to make their order
    // predictable.
    const testsupport::ToolResult r = testsupport::runPython(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
cell = lambda a: ws[a].value
out = {
  "title": cell("A1"), "merged": sorted(str(m) for m in ws.merged_cells.ranges), "note": cell("K2"),
  "header": [ws.cell(3, c).value for c in range(1, 6)], "bold": ws["A3"].font.b,
  "height": ws.row_dimensions[3].height,
  "row4": [ws.cell(4, c).value for c in range(1, 6)],
  "formats": [ws.cell(4, c).number_format for c in range(1, 5)],
  "row6": [ws.cell(6, c).value for c in range(1, 5)],
  "blank": [ws.cell(7, c).value for c in range(1, 3)],
  "subhead": [ws.cell(8, c).value for c in range(1, 3)],
  "sub": [[ws.cell(r, c).value for c in range(1, 3)] for r in (9, 10)],
  "subbold": ws["A9"].font.b,
}
print(json.dumps(out))
)"),
                                                             {path});
    // Without the script's output each check below would fail on an empty object and hide the real
    // cause.
    ASSERT_TRUE(r.ok()) << r.describe(QStringLiteral("python3")).toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o[QStringLiteral("title")].toString(), QStringLiteral("KART LİSTESİ"));
    // The title spans seven columns over two rows; the decimal note has its own merged range in
    // row 2, from K to N.
    EXPECT_EQ(o[QStringLiteral("merged")].toArray(), QJsonArray({QStringLiteral("A1:G2"), QStringLiteral("K2:N2")}));
    EXPECT_EQ(o[QStringLiteral("note")].toString(), QStringLiteral("ondalık gösterim ( , den sonra): 2 basamak"));
    EXPECT_EQ(o[QStringLiteral("header")].toArray(),
              QJsonArray({QStringLiteral("Kodu"), QStringLiteral("Adı"), QStringLiteral("Tutar"),
                          QStringLiteral("Aktif"), QJsonValue()})); // hidden columns are left out
    EXPECT_TRUE(o[QStringLiteral("bold")].toBool());
    // Compared with a tolerance, since the height is a fraction that passes through text in the
    // file.
    EXPECT_NEAR(o[QStringLiteral("height")].toDouble(), 28.571428571428573, 0.01);
    // Row 1 is odd, hence "Hayır". The amount must arrive as the number 1.5, since a JSON string
    // would not compare equal.
    EXPECT_EQ(o[QStringLiteral("row4")].toArray(),
              QJsonArray({QStringLiteral("K001"), QStringLiteral("Şeker İçecek 1"), 1.5, QStringLiteral("Hayır"),
                          QJsonValue()}));
    // The chosen number format goes to the amount alone; the other three cells, the Boolean among
    // them, carry the text format.
    EXPECT_EQ(o[QStringLiteral("formats")].toArray(),
              QJsonArray({QStringLiteral("@"), QStringLiteral("@"), QStringLiteral("#,##0.00"), QStringLiteral("@")}));
    EXPECT_EQ(o[QStringLiteral("row6")].toArray(),
              QJsonArray({QStringLiteral("K003"), QStringLiteral("Şeker İçecek 3"), 4.5, QStringLiteral("Hayır")}));
    // One empty row separates the list from the subtotal block.
    EXPECT_EQ(o[QStringLiteral("blank")].toArray(), QJsonArray({QJsonValue(), QJsonValue()}));
    EXPECT_EQ(o[QStringLiteral("subhead")].toArray(), QJsonArray({QStringLiteral("Hesap"), QStringLiteral("Toplam")}));
    EXPECT_EQ(o[QStringLiteral("sub")].toArray(),
              QJsonArray({QJsonArray({QStringLiteral("TL"), 9.0}), QJsonArray({QStringLiteral("USD"), 0.0})}));
    EXPECT_TRUE(o[QStringLiteral("subbold")].toBool());
}

// What each kind of field becomes in the sheet, read back by openpyxl: a Boolean as its words
// ("Evet" / "Hayır", or its own display words), a record number as text (never "1,00"), an amount as
// a number; a column the grid hides (by the screen at run time or in the columns given) is left out.
TEST(ReportOutput, EachFieldKindIsWrittenAsTheListShowsItAndHiddenColumnsStayOut)
{
    testsupport::TempDatabase store({listTable()});
    db::Table rows(store.database(), QStringLiteral("liste"));
    // Kept in a variable so that each case can change its display words and pass the definitions
    // again.
    db::FieldDef flag = db::FieldDef::data(QStringLiteral("AKTIF"));
    rows.setFieldDefs({db::FieldDef::data(QStringLiteral("NO")), db::FieldDef::data(QStringLiteral("KODU")),
                       db::FieldDef::data(QStringLiteral("ADI")), db::FieldDef::data(QStringLiteral("TUTAR")), flag});
    fill(rows, 2);
    ui::DbGrid grid;
    grid.setColumns({{QStringLiteral("NO"), QStringLiteral("S.No")},
                     {QStringLiteral("KODU"), QStringLiteral("Kodu")},
                     {QStringLiteral("ADI"), QStringLiteral("Adı")},
                     {QStringLiteral("TUTAR"), QStringLiteral("Tutar")},
                     {QStringLiteral("AKTIF"), QStringLiteral("Aktif")}});
    // Columns are addressed by position from 0, so 2 is "Adı".
    grid.setColumnVisible(2, false); // the screen hides "Adı" (as a mode of a report does)
    ASSERT_FALSE(grid.columns()[2].visible);

    struct Case {
        const char* what;
        QString booleanWords; // the Boolean field's display words; empty: none
        // The expected header has five cells with an empty fifth: four columns are left, and
        // "Tutar" moves up into the place of the hidden one.
        QJsonArray header, row4, row5, formats;
    };
    const Case cases[] = {
        {"a Boolean without words of its own",
         QString(),
         {QStringLiteral("S.No"), QStringLiteral("Kodu"), QStringLiteral("Tutar"), QStringLiteral("Aktif"),
          QJsonValue()},
         {QStringLiteral("1"), QStringLiteral("K001"), 1.5, QStringLiteral("Hayır")},
         {QStringLiteral("2"), QStringLiteral("K002"), 3.0, QStringLiteral("Evet")},
         {QStringLiteral("@"), QStringLiteral("@"), QStringLiteral("#,##0.00"), QStringLiteral("@")}},
        {"a Boolean with its own words",
         QStringLiteral("Satış;Alış"),
         {QStringLiteral("S.No"), QStringLiteral("Kodu"), QStringLiteral("Tutar"), QStringLiteral("Aktif"),
          QJsonValue()},
         {QStringLiteral("1"), QStringLiteral("K001"), 1.5, QStringLiteral("Alış")},
         {QStringLiteral("2"), QStringLiteral("K002"), 3.0, QStringLiteral("Satış")},
         {QStringLiteral("@"), QStringLiteral("@"), QStringLiteral("#,##0.00"), QStringLiteral("@")}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The new field definitions are set between close and open, so the rows are read under
        // this case's display words.
        rows.close();
        // The word before the semicolon stands for true, the one after it for false: with
        // "Satış;Alış", row 1 (false) shows "Alış" and row 2 (true) shows "Satış".
        flag.displayValues = c.booleanWords;
        rows.setFieldDefs({db::FieldDef::data(QStringLiteral("NO")), db::FieldDef::data(QStringLiteral("KODU")),
                           db::FieldDef::data(QStringLiteral("ADI")), db::FieldDef::data(QStringLiteral("TUTAR")),
                           flag});
        rows.open();
        ui::ListSheetOptions options;
        options.title = QStringLiteral("KART LİSTESİ");
        options.numberFormat = QStringLiteral("#,##0.00");
        const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
        // Takes the columns from the grid itself, so the visibility changed at run time travels
        // with them. The file of the previous case is written over.
        ui::writeListSheet(path, options, grid.columns(), rows);
        const testsupport::ToolResult r = testsupport::runPython(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps({
  "header": [ws.cell(3, c).value for c in range(1, 6)],
  "row4": [ws.cell(4, c).value for c in range(1, 5)],
  "row5": [ws.cell(5, c).value for c in range(1, 5)],
  "formats": [ws.cell(4, c).number_format for c in range(1, 5)],
}))
)"),
                                                                 {path});
        ASSERT_TRUE(r.ok()) << r.describe(QStringLiteral("python3")).toStdString();
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        EXPECT_EQ(o[QStringLiteral("header")].toArray(), c.header);
        EXPECT_EQ(o[QStringLiteral("row4")].toArray(), c.row4);
        EXPECT_EQ(o[QStringLiteral("row5")].toArray(), c.row5);
        EXPECT_EQ(o[QStringLiteral("formats")].toArray(), c.formats);
    }
    // Shown again, the column comes back.
    grid.setColumnVisible(2, true);
    EXPECT_TRUE(grid.columns()[2].visible);
}

// The export reads the fields its columns show, and what the view's calculated field reads, rather
// than whole rows: the calculated column is right on every row of a list longer than the rows a
// view holds, and the view reads whole rows again afterwards.
TEST(ReportOutput, TheListIsReadByItsColumnsFieldsAndItsCalculatedColumnFollowsEveryRow)
{
    // Enough rows that the list is read in several blocks, which the count of LIMIT statements
    // below confirms.
    constexpr int kRows = 700;
    testsupport::TempDatabase store({listTable()});
    db::Table rows(store.database(), QStringLiteral("liste"));
    db::FieldDef twice;
    // This field has no column in the table; its value comes from the handler below, for the row
    // the view stands on.
    twice.name = QStringLiteral("IKI_KAT");
    twice.kind = db::FieldKind::Calculated;
    twice.type = db::FieldType::Number;
    rows.setFieldDefs({db::FieldDef::data(QStringLiteral("NO")), db::FieldDef::data(QStringLiteral("KODU")),
                       db::FieldDef::data(QStringLiteral("ADI")), db::FieldDef::data(QStringLiteral("TUTAR")),
                       db::FieldDef::data(QStringLiteral("AKTIF")), twice});
    // Depends on TUTAR, which is not among the exported columns.
    rows.onCalcFields = [](db::Table& t) {
        t.fieldByName("IKI_KAT").setAsFloat(t.fieldByName("TUTAR").asFloat() * 2);
    };
    // Names the field the handler reads. The export narrows its reads to the fields it needs, and
    // TUTAR has to be among them for the doubled amount to be right.
    rows.setCalcReadFields(QStringList{QStringLiteral("TUTAR")});
    fill(rows, kRows);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    QStringList blocks;
    {
        // Lives only around the export, so the statements that filled the table are not counted.
        kvtest::StatementLog statements(store.database().handle());
        ui::writeListSheet(path, {}, {{QStringLiteral("KODU"), QStringLiteral("Kodu")},
                                      {QStringLiteral("IKI_KAT"), QStringLiteral("İki Katı")}},
                           rows);
        // Block reads are recognised by their LIMIT clause; other statements are ignored.
        for (const QString& s : statements.statements)
            if (s.contains(QLatin1String("LIMIT")))
                blocks << s;
    }
    EXPECT_GT(blocks.size(), 2);
    // ADI is neither exported nor used by the calculation, so a block that mentions it was read
    // with whole rows.
    EXPECT_LE(blocks.filter(QStringLiteral("\"ADI\"")).size(), 1) << "only the first row read whole";
    // An empty list means no restriction: the narrowed reading ended with the export.
    EXPECT_TRUE(rows.readFields().isEmpty());
    // Reads down to the sheet's last used row instead of a fixed one, so surplus rows change the
    // count and are noticed.
    const testsupport::ToolResult r = testsupport::runPython(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([[ws.cell(r, 1).value, ws.cell(r, 2).value] for r in range(4, ws.max_row + 1)]))
)"),
                                                             {path});
    ASSERT_TRUE(r.ok()) << r.describe(QStringLiteral("python3")).toStdString();
    const QJsonArray cells = QJsonDocument::fromJson(r.out).array();
    // Checked before the loop, which indexes the array by row number.
    ASSERT_EQ(cells.size(), kRows);
    for (int i = 1; i <= kRows; ++i) {
        const QJsonArray row = cells[i - 1].toArray();
        ASSERT_EQ(row[0].toString(), QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'))) << i;
        // i * 1.5 doubled is i * 3, so row 700 must hold 2100. Comparing code and amount together
        // catches a calculated value left over from a neighbouring row.
        ASSERT_EQ(row[1].toDouble(), i * 3.0) << i;
    }
}

// A number cell holds the value the list shows: a sum's float residue does not reach the sheet, a
// price keeps every decimal it has.
TEST(ReportOutput, NumberCellsHoldTheValueShownNotAFloatsResidue)
{
    testsupport::TempDatabase store({listTable()});
    db::Table rows(store.database(), QStringLiteral("liste"));
    rows.open();
    // 0.1 + 0.2 is 0.30000000000000004 as a double, and the other two sums carry a similar tail.
    // 12.3456789 is the opposite case, with real decimals that must survive, and 7 has none at
    // all.
    const double values[] = {5282.07 + 0.0000000000009, 0.1 + 0.2, 184.6 + 0.00000000000002, 12.3456789, 7};
    ASSERT_NE(values[1], 0.3) << "the sum carries a residue to begin with";
    for (const double v : values) {
        rows.append();
        rows.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("K"));
        rows.fieldByName(QStringLiteral("TUTAR")).setValue(v);
        rows.post();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    // Default options, so no number format takes part; the check is on the stored value itself.
    ui::writeListSheet(path, {}, {{QStringLiteral("TUTAR"), QStringLiteral("Tutar")}}, rows);
    // repr prints the shortest digits that read back as the same number, so any residue left in
    // the file would appear as extra digits in the string.
    const testsupport::ToolResult r = testsupport::runPython(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([repr(ws.cell(r, 1).value) for r in range(4, 9)]))
)"),
                                                             {path});
    ASSERT_TRUE(r.ok()) << r.describe(QStringLiteral("python3")).toStdString();
    // The outer parentheses keep the commas of the braced list from being taken as separate macro
    // arguments.
    EXPECT_EQ(QJsonDocument::fromJson(r.out).array(),
              (QJsonArray{QStringLiteral("5282.07"), QStringLiteral("0.3"), QStringLiteral("184.6"),
                          QStringLiteral("12.3456789"), QStringLiteral("7")}))
        << r.out.toStdString();
}

// The sheet can be produced in two ways, in memory by listSheet or row by row into a file by
// writeListSheet. Both get the same options, columns and tables here, and the two files must
// agree.
TEST(ReportOutput, TheStreamedSheetIsTheSheetWrittenWhole)
{
    // Long enough for the stream to hand rows over in batches after the fitted rows; short lists
    // (the subtotal block inside A1:Z100) too.
    for (const int count : {2500, 40}) {
        SCOPED_TRACE(count);
        testsupport::TempDatabase store({listTable(), subtotalTable()});
        db::Table rows(store.database(), QStringLiteral("liste"));
        fill(rows, count);
        db::Table totals(store.database(), QStringLiteral("toplam"));
        totals.open();
        totals.append();
        totals.fieldByName(QStringLiteral("HESAP")).setValue(QStringLiteral("TL"));
        totals.fieldByName(QStringLiteral("TOPLAM")).setValue(12345.5);
        totals.post();
        const std::vector<ui::GridColumn> subtotalColumns{{QStringLiteral("HESAP"), QStringLiteral("Hesap")},
                                                          {QStringLiteral("TOPLAM"), QStringLiteral("Toplam")}};
        ui::ListSheetOptions options;
        options.title = QStringLiteral("KART LİSTESİ");
        options.decimalNote = ui::decimalNoteText(QStringLiteral(","), 2);
        options.numberFormat = QStringLiteral("#,##0.00");

        // Receives the finished sheet to write whole and a function that streams to the path it is
        // given, so the comparison chooses both files itself.
        const testsupport::XlsxComparison c = testsupport::compareWithWhole(
            ui::listSheet(options, kColumns, rows, &totals, subtotalColumns),
            [&](const QString& path) { ui::writeListSheet(path, options, kColumns, rows, &totals, subtotalColumns); });
        // ran tells whether the comparison could be made at all, same whether it found the files
        // equal; a failed tool must not pass for a difference.
        ASSERT_TRUE(c.ran) << c.report.toStdString();
        EXPECT_TRUE(c.same) << c.report.toStdString();
        // Three rows come before the data (two of title, one of header) and three after it (the
        // empty row, the subtotal captions and one subtotal). A count of 40 gives 46 rows, 2500
        // gives 2506.
        EXPECT_EQ(c.rows, count + 3 + 3);
        // The list has only four visible columns; the width comes from the decimal note, whose
        // merged range ends at N, the 14th column.
        EXPECT_EQ(c.columns, 14);
        EXPECT_TRUE(c.secondHasWidths) << "the fitted widths";
    }
}

// Rows above the list (a heading in row 2 where the title's fill lies, a long text in row 4 that
// widens column A when it counts) and below it, the columns fitted again after them or not: the
// streamed file is the sheet written whole, for a list long enough to go out in batches and for a
// short one.
TEST(ReportOutput, RowsAboveAndBelowTheListStreamAsTheyAreWrittenWhole)
{
    for (const int count : {2500, 40}) {
        // With both lengths this makes four combinations, since fitting and batching could each
        // affect the column widths.
        for (const bool refit : {false, true}) {
            SCOPED_TRACE(std::to_string(count) + (refit ? " refitted" : ""));
            testsupport::TempDatabase store({listTable()});
            db::Table rows(store.database(), QStringLiteral("liste"));
            fill(rows, count);
            ui::ListSheetOptions options;
            options.title = QStringLiteral("EKSTRE");
            options.numberFormat = QStringLiteral("#,##0.00");
            // Moves the header down from its usual row 3, which makes room for the text and the
            // number the callback puts in row 4.
            options.headerRow = 6;
            // Filled in by the below callback, which runs inside listSheet; the value is usable
            // only after that call.
            int belowAt = 0;
            ui::ListSheetExtras extras;
            // Used for both files, so it must write the same cells each time it runs. The range it
            // fits is A1:Z100, first cell and last cell given as row and column.
            extras.above = [&](platform::Sheet& sheet) {
                platform::CellStyle heading;
                heading.bold = true;
                sheet.setText(2, 1, QStringLiteral("01.01.2026 TARİHİNE DEVREDEN;"));
                sheet.setStyle(2, 1, heading);
                sheet.setText(4, 1, QStringLiteral("Devreden bakiyenin uzun açıklaması"));
                sheet.setNumber(4, 3, 1250.5);
                if (refit)
                    sheet.autofitColumns({1, 1, 100, 26});
            };
            extras.below = [&](platform::Sheet& sheet) {
                // Taken from the options and the table and not written as a constant, so it
                // follows both the lowered header and the number of rows.
                belowAt = ui::rowAfterList(options, rows) + 1;
                sheet.setText(belowAt, 1, QStringLiteral("GENEL TOPLAM"));
                sheet.setNumber(belowAt, 3, 99.0);
                if (refit) // counts the rows above only when they were fitted themselves
                    sheet.autofitColumns({1, 1, 100, 26});
            };
            QTemporaryDir dir;
            const QString whole = dir.filePath(QStringLiteral("butun.xlsx"));
            const QString streamed = dir.filePath(QStringLiteral("akis.xlsx"));
            const platform::Sheet sheet = ui::listSheet(options, kColumns, rows, nullptr, {}, extras);
            // Shows that the callback ran and that its cells landed in the sheet; otherwise two
            // files both lacking the row would still compare equal.
            EXPECT_EQ(sheet.text(belowAt, 1), QStringLiteral("GENEL TOPLAM"));
            platform::writeXlsx(sheet, whole);
            // Same arguments as listSheet above, with the path in front; the null table and empty
            // columns mean no subtotal block.
            ui::writeListSheet(streamed, options, kColumns, rows, nullptr, {}, extras);
            const testsupport::XlsxComparison same = testsupport::compareXlsx(whole, streamed);
            ASSERT_TRUE(same.ran) << same.report.toStdString();
            EXPECT_TRUE(same.same) << same.report.toStdString();
        }
    }
}

// A long list shows the progress window while its rows go into the file, with what it is doing,
// and hides it when the file is written; a short one is written without it.
TEST(ReportOutput, ALongListShowsTheProgressWindowWhileItIsWritten)
{
    using Kind = ui::ProgressRecorder::Kind;
    QTemporaryDir dir;
    // The point at which the window starts to be used lies somewhere between these two lengths.
    for (const auto& [count, shown] : {std::pair{25000, true}, std::pair{2500, false}}) {
        SCOPED_TRACE(count);
        testsupport::TempDatabase store({listTable()});
        // One recursive statement creates all rows, which is far quicker than 25000 separate
        // appends. No cell is read back in this test, so the values need not match those of
        // fill().
        db::Query(store.database(),
                  QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "INSERT INTO liste (KODU, ADI, TUTAR, AKTIF) SELECT 'K' || i, 'Şeker ' || i, "
                                 "i * 1.5, i % 2 FROM n")
                      .arg(count))
            .exec();
        db::Table rows(store.database(), QStringLiteral("liste"));
        rows.open();
        // New for each length, so the counted events belong to one export only.
        ui::ProgressRecorder recorder;
        // Declared after the recorder and therefore destroyed before it, so the recorder outlives
        // its installation.
        const ui::ProgressInstaller installed(recorder);
        ui::ListSheetOptions options;
        options.title = QStringLiteral("KART LİSTESİ");
        ui::writeListSheet(dir.filePath(QStringLiteral("uzun.xlsx")), options, kColumns, rows);
        // Exactly one show for the long list: the window must not be shown again for each batch.
        EXPECT_EQ(recorder.count(Kind::Show), shown ? 1 : 0);
        EXPECT_FALSE(recorder.isShown());
        if (shown) {
            EXPECT_EQ(recorder.label(), QStringLiteral("Kayıtlar Excele Gönderiliyor.."));
            // The maximum is the number of rows, so the gauge advances one step per record.
            EXPECT_EQ(recorder.maximum(), count);
            EXPECT_EQ(recorder.position(), count) << "stepped through every row";
        }
    }
}

// The same list is printed at two lengths: three rows fit on one page, 150 need several. The
// title, company line, date and time must be there in both.
TEST(ReportOutput, ThePrintedListShowsSayfaOnlyOnSeveralPages)
{
    testsupport::TempDatabase store({listTable()});
    QTemporaryDir dir;
    for (const int count : {3, 150}) {
        SCOPED_TRACE(count);
        db::Table rows(store.database(), QStringLiteral("liste"));
        rows.open();
        // Both rounds share one database, so the three rows of the first are removed before the
        // second; the table is closed again because fill() opens it.
        rows.emptyTable();
        rows.close();
        fill(rows, count);
        const QString pdf = dir.filePath(QStringLiteral("liste%1.pdf").arg(count));
        {
            report::Report r;
            // The list bands draw their rows from this source while exportPdf runs, so it has to
            // live until the end of that call.
            report::DataSetRowSource source(rows);
            ui::PrintFrame frame;
            frame.title = QStringLiteral("KART LİSTESİ");
            frame.companyLine = QStringLiteral("Deneme İşyeri     Tel: 0212     ");
            frame.programLabel = ui::programPrintLabel(QStringLiteral("KALVEROS PROGRAMI"));
            // The two numbers of a column are its left edge and its width: 0 to 25, 27 to 107 and
            // 110 to 140, which leaves a gap between neighbours.
            ui::addListBands(r, frame,
                             {{QStringLiteral("Kodu"), QStringLiteral("KODU"), 0, 25},
                              {QStringLiteral("Adı"), QStringLiteral("ADI"), 27, 80},
                              {QStringLiteral("Tutar"), QStringLiteral("TUTAR"), 110, 30, report::Alignment::Right}},
                             source);
            // Empty captions are allowed here: the row under the list needs only the positions of
            // its two texts.
            ui::addSummaryRows(r, {{QString(), QString(), 0, 25}, {QString(), QString(), 27, 80}},
                               {{QStringLiteral("TL"), QStringLiteral("Toplam")}});
            report::exportPdf(r, pdf);
        }
        const testsupport::ToolResult text = testsupport::pdfText(pdf);
        ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
        const QString out = QString::fromUtf8(text.out);
        EXPECT_TRUE(out.contains(QStringLiteral("KART LİSTESİ")));
        EXPECT_TRUE(out.contains(QStringLiteral("Deneme İşyeri")));
        EXPECT_TRUE(out.contains(QStringLiteral("Tarih :")));
        EXPECT_TRUE(out.contains(QStringLiteral("Saat :")));
        // Row 3 exists at both lengths, so the same text can be looked for each time.
        EXPECT_TRUE(out.contains(QStringLiteral("Şeker İçecek 3")));
        EXPECT_TRUE(out.contains(QStringLiteral("VORKANTIS - KALVEROS PROGRAMI")));
        // Checks both directions at once: the word must be present with 150 rows and absent with
        // three.
        EXPECT_EQ(out.contains(QStringLiteral("Sayfa")), count > 3);
        if (count > 3) {
            EXPECT_TRUE(out.contains(QStringLiteral("Sayfa 2")));
        }
    }
}

// The printed list read back from the PDF: every total row stands under the captions of its block
// (and a block's heading above them), and a value wider than its column goes on over a second line
// of its own instead of running into the next column.
TEST(ReportOutput, PrintedTotalsStandUnderTheirCaptionsAndLongValuesKeepToTheirColumns)
{
    testsupport::TempDatabase store({listTable()});
    db::Table rows(store.database(), QStringLiteral("liste"));
    fill(rows, 2);
    // fill() leaves the cursor on the last row; the long name is meant for the first, so that
    // another row follows it.
    rows.first();
    rows.edit();
    rows.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Müşteri-Tedarikçi Ortak Grubu"));
    rows.post();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    {
        report::Report r;
        report::DataSetRowSource source(rows);
        ui::PrintFrame frame;
        frame.title = QStringLiteral("KART LİSTESİ");
        // The name column runs from 16 to 36 and the amount starts at 37. The long name cannot fit
        // on one line of that width, so it must wrap or it would run into the amount.
        ui::addListBands(r, frame,
                         {{QStringLiteral("Kodu"), QStringLiteral("KODU"), 0, 15},
                          {QStringLiteral("Adı"), QStringLiteral("ADI"), 16, 20},
                          {QStringLiteral("Tutar"), QStringLiteral("TUTAR"), 37, 20, report::Alignment::Right}},
                         source);
        // Three blocks, each with a heading, its columns and its rows of text. The middle one has
        // captions but no rows, and the last has its own columns, so its total must stand under a
        // different caption from those of the first block.
        ui::addSummaryBlocks(
            r,
            {{QStringLiteral("# LİSTE #"),
              {{QStringLiteral("Hesap"), {}, 0, 15},
               {QStringLiteral("Borç Toplamı"), {}, 20, 30, report::Alignment::Right},
               {QStringLiteral("Alacak Toplamı"), {}, 55, 30, report::Alignment::Right}},
              {{QStringLiteral("TL"), QStringLiteral("1.150,50"), QStringLiteral("0,00")},
               {QStringLiteral("USD"), QStringLiteral("10,00"), QStringLiteral("5,00")}}},
             {QStringLiteral("# BOŞ #"), {{QStringLiteral("Hiç"), {}, 0, 15}}, {}},
             {QStringLiteral("# GENEL TOPLAM #"),
              {{QStringLiteral("Hesap"), {}, 0, 15}, {QStringLiteral("Bakiye Genel Toplamı"), {}, 55, 40}},
              {{QStringLiteral("EUR"), QStringLiteral("5,00")}}}});
        report::exportPdf(r, pdf);
    }
    const testsupport::ToolResult text = testsupport::pdfText(pdf);
    ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
    const QString out = QString::fromUtf8(text.out);
    // In order: the heading, the captions, the rows; a block without rows is left out.
    const QStringList order{QStringLiteral("# LİSTE #"),
                            QStringLiteral("Borç Toplamı"),
                            QStringLiteral("Alacak Toplamı"),
                            QStringLiteral("1.150,50"),
                            QStringLiteral("USD"),
                            QStringLiteral("# GENEL TOPLAM #"),
                            QStringLiteral("Bakiye Genel Toplamı"),
                            QStringLiteral("EUR")};
    // Starts before the first character, so that a text found at position 0 still counts as later.
    qsizetype at = -1;
    for (const QString& want : order) {
        // Each search begins behind the previous find, so a text that occurs only earlier in the
        // page is reported as missing. indexOf gives -1 in that case, which is never greater than
        // at.
        const qsizetype found = out.indexOf(want, at + 1);
        EXPECT_GT(found, at) << want.toStdString() << "\n" << out.toStdString();
        // After a miss the old position is kept, so the remaining texts are still checked from the
        // last good place.
        at = std::max(at, found);
    }
    EXPECT_FALSE(out.contains(QStringLiteral("# BOŞ #")));
    QString error;
    // Plain text cannot show whether two values overlap; this reads each word with its place on
    // the page.
    const std::vector<testsupport::PdfWord> words = testsupport::pdfWords(pdf, &error);
    ASSERT_FALSE(words.empty()) << error.toStdString();
    // Compared with an empty list and not just tested for emptiness, so a failure prints the words
    // that collide.
    EXPECT_EQ(testsupport::overlappingWords(words), QStringList());
    // The long name is whole, over more than one line.
    QStringList nameWords;
    // Negative means no word of the name has been seen yet.
    double firstTop = -1, lastTop = -1;
    // Collects the pieces of the long name wherever the lines were broken. Words of up to three
    // characters are passed over, because such a short text could lie inside the name by chance;
    // the shortest pieces wanted, "Ortak" and "Grubu", have five.
    for (const testsupport::PdfWord& w : words)
        if (QStringLiteral("Müşteri-Tedarikçi Ortak Grubu").contains(w.text) && w.text.size() > 3) {
            nameWords << w.text;
            lastTop = w.top;
            if (firstTop < 0)
                firstTop = w.top;
        }
    // Gathered only for the failure message below.
    QStringList all;
    for (const testsupport::PdfWord& w : words)
        all << w.text;
    // Joined without spaces, so the result does not depend on where the line breaks fall, yet a
    // lost or doubled piece changes it.
    EXPECT_EQ(nameWords.join(QString()).remove(QLatin1Char(' ')), QStringLiteral("Müşteri-TedarikçiOrtakGrubu"))
        << all.join(QLatin1Char('|')).toStdString();
    // Tops grow down the page, so a last piece lower than the first proves that the name takes
    // more than one line.
    EXPECT_GT(lastTop, firstTop);
}

TEST(ReportOutput, TheSummaryTextsAreTheSubtotalRowsInTheColumnsOrder)
{
    testsupport::TempDatabase store({subtotalTable()});
    db::Table totals(store.database(), QStringLiteral("toplam"));
    // The amount comes first in this list although it is placed to the right of the symbol. The
    // texts must follow the list's order, neither the positions nor the table's own order.
    const std::vector<ui::PrintColumn> columns = {{QStringLiteral("Toplam"), QStringLiteral("TOPLAM"), 30, 40},
                                                  {QStringLiteral("Hesap"), QStringLiteral("HESAP"), 0, 20}};
    EXPECT_TRUE(ui::summaryTexts(totals, columns).empty()); // closed: no rows
    totals.open();
    for (const auto& [symbol, sum] : {std::pair{"TL", 12.5}, std::pair{"USD", 3.0}}) {
        totals.append();
        totals.fieldByName(QStringLiteral("HESAP")).setValue(QLatin1String(symbol));
        totals.fieldByName(QStringLiteral("TOPLAM")).setValue(sum);
        totals.post();
    }
    totals.first();
    // The expected text is taken from the field itself, so the check holds whatever way the number
    // is formatted for display.
    const QString firstSum = totals.fieldByName(QStringLiteral("TOPLAM")).displayText();
    // Also sets up the last check: the cursor stands on "USD" before summaryTexts walks the table
    // and must stand there afterwards.
    totals.last();
    const QString lastSum = totals.fieldByName(QStringLiteral("TOPLAM")).displayText();
    const std::vector<QStringList> rows = ui::summaryTexts(totals, columns);
    // Must hold before the two rows are indexed.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (QStringList{firstSum, QStringLiteral("TL")}));
    EXPECT_EQ(rows[1], (QStringList{lastSum, QStringLiteral("USD")}));
    EXPECT_EQ(totals.fieldByName(QStringLiteral("HESAP")).asString(), QStringLiteral("USD")); // the cursor stays
}

namespace {

// One column for each kind of value with a spreadsheet format of its own: date, date with time,
// time alone and amount.
db::TableDef datedTable()
{
    db::TableDef def;
    def.fileName = QStringLiteral("tarihli.db");
    def.columns = {column("NO", db::FieldType::AutoInc), column("TARIH", db::FieldType::Date),
                   column("ANI", db::FieldType::Timestamp), column("SAAT", db::FieldType::Time),
                   column("TUTAR", db::FieldType::Number)};
    def.primaryKey = {QStringLiteral("NO")};
    return def;
}

// A data field with a display format, written in the program's own pattern letters. The export has
// to translate it: "nn" for minutes becomes "mm" in the sheet.
db::FieldDef shown(const char* name, const char* format)
{
    db::FieldDef def = db::FieldDef::data(QLatin1String(name));
    def.displayFormat = QLatin1String(format);
    return def;
}

} // namespace

TEST(ReportOutput, ExportAsksWhereAndWritesNumbersAndDatesAsTyped)
{
    // "Excele Gönder" offers the title's file in the folder of the last export, writes numbers and
    // dates as values under the formats the list shows them in (read back by openpyxl), keeps a date
    // before 1900 as its text, and hands the file to the spreadsheet program; a cancelled dialog
    // writes nothing.
    QTemporaryDir dir;
    // Sends user settings in INI format to the temporary folder, so remembering the last export
    // folder does not touch the settings of whoever runs the test. It affects only settings
    // objects created later, so it comes before the first export.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(QStringLiteral("ayarlar")));
    // The dialog's scripted answer lies in this folder, which must exist before the file is
    // written.
    QDir(dir.path()).mkpath(QStringLiteral("disa"));
    testsupport::TempDatabase store({datedTable()});
    db::Table rows(store.database(), QStringLiteral("tarihli"));
    rows.setFieldDefs({db::FieldDef::data(QStringLiteral("NO")), shown("TARIH", "dd.mm.yyyy"),
                       shown("ANI", "dd.mm.yyyy hh:nn"), shown("SAAT", "hh:nn:ss"), shown("TUTAR", ",0.00;-,0.00")});
    rows.open();
    // Each row gets the same two times of day; only the date and the amount vary, as these are
    // what the three rows test.
    const auto add = [&](QDate date, double amount) {
        rows.append();
        rows.fieldByName(QStringLiteral("TARIH")).setAsDate(date);
        rows.fieldByName(QStringLiteral("ANI")).setAsDateTime(QDateTime(date, QTime(14, 30)));
        rows.fieldByName(QStringLiteral("SAAT")).setAsTime(QTime(8, 5, 9));
        rows.fieldByName(QStringLiteral("TUTAR")).setAsFloat(amount);
        rows.post();
    };
    add(QDate(2025, 3, 15), 1234.5);
    add(QDate(1900, 2, 27), -7); // before the spreadsheet's 29.02.1900
    add(QDate(1899, 12, 1), 0);  // no spreadsheet date
    const std::vector<ui::GridColumn> columns = {{QStringLiteral("TARIH"), QStringLiteral("Tarih")},
                                                 {QStringLiteral("ANI"), QStringLiteral("An")},
                                                 {QStringLiteral("SAAT"), QStringLiteral("Saat")},
                                                 {QStringLiteral("TUTAR"), QStringLiteral("Tutar")}};
    ui::ListSheetOptions options; // no amount format set in the options: the field's own
    options.title = QStringLiteral("CARİ EKSTRE");

    // Takes the place of the program that would open the file and notes each address it is given.
    kvtest::RecordingOpener opener;
    platform::ScopedFileOpener useOpener(opener);
    const QString chosen = dir.filePath(QStringLiteral("disa/ekstre")); // ".xlsx" is added
    {
        kvtest::ScriptedMessagesScope boxes;
        // The answer is prepared before the export asks for it. The title is given too, so it is
        // clear which dialog is meant.
        boxes->expectSaveFile(chosen, {.title = QStringLiteral("Excel Dosyasını Kaydet")});
        // The returned path is the one really written, with the extension added to the name the
        // dialog gave.
        EXPECT_EQ(ui::openListInSpreadsheet(options.title, options, columns, rows), chosen + QStringLiteral(".xlsx"));
        ASSERT_EQ(boxes->saveDialogs().size(), 1u);
        // The suggested name comes from the title, with its space turned into an underscore. Only
        // the end is compared, since no earlier export has fixed the folder yet.
        EXPECT_TRUE(boxes->saveDialogs()[0].suggestedPath.endsWith(QStringLiteral("/CARİ_EKSTRE.xlsx")));
    }
    const QString path = chosen + QStringLiteral(".xlsx");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo(path).permissions().testFlag(QFileDevice::ReadOther))
        << "a document, not a 0600 temporary file";
    // Compares the whole list, so the file must be handed over exactly once.
    EXPECT_EQ(opener.opened, std::vector<QUrl>{QUrl::fromLocalFile(path)});
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("disa")))
                    .entryList(QDir::Files | QDir::Hidden)
                    .contains(QStringLiteral("ekstre.xlsx")));
    // Hidden files are included in the listing, so a temporary file with a leading dot would be
    // counted too.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("disa"))).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no half-written file stays beside it";

    // Gives four entries per cell: type, whether it is a date, value and number format. JSON has
    // no dates, so these are turned into ISO text first.
    const testsupport::ToolResult r = testsupport::runPython(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
out = []
for row in range(4, 7):
    cells = []
    for col in range(1, 5):
        c = ws.cell(row, col)
        v = c.value
        cells.append([c.data_type, c.is_date, v.isoformat() if hasattr(v, "isoformat") else v, c.number_format])
    out.append(cells)
print(json.dumps(out))
)"),
                                                             {path});
    ASSERT_TRUE(r.ok()) << r.describe(QStringLiteral("python3")).toStdString();
    const QJsonArray got = QJsonDocument::fromJson(r.out).array();
    const auto cell = [&](int row, int col) { return got[row][col].toArray(); };
    // Row and column count from 0 within the data, so (0, 0) is cell A4 of the sheet.
    const auto expectCell = [&](int row, int col, const char* type, bool date, const QJsonValue& value,
                                const char* format) {
        const QJsonArray c = cell(row, col);
        EXPECT_EQ(c[0].toString(), QLatin1String(type)) << row << "," << col;
        EXPECT_EQ(c[1].toBool(), date) << row << "," << col;
        // Compared as JSON values, so a number stored as text fails even when its digits are
        // right.
        EXPECT_EQ(c[2], value) << row << "," << col;
        EXPECT_EQ(c[3].toString(), QLatin1String(format)) << row << "," << col;
    };
    // openpyxl gives a number under a date format as a date ("d"), a plain number as "n".
    expectCell(0, 0, "d", true, QStringLiteral("2025-03-15T00:00:00"), "dd.mm.yyyy");
    expectCell(0, 1, "d", true, QStringLiteral("2025-03-15T14:30:00"), "dd.mm.yyyy hh:mm");
    expectCell(0, 2, "d", true, QStringLiteral("08:05:09"), "hh:mm:ss");
    // The leading comma of the field's format asks for thousands separators and becomes "#,##" in
    // the sheet, in the positive and in the negative half.
    expectCell(0, 3, "n", false, 1234.5, "#,##0.00;-#,##0.00");
    // Spreadsheets count 1 January 1900 as day 1, which makes this date 58. Counting from 30
    // December 1899, as works for dates from March 1900 on, would give 59 and read back as the
    // 28th.
    expectCell(1, 0, "d", true, QStringLiteral("1900-02-27T00:00:00"), "dd.mm.yyyy");
    expectCell(1, 3, "n", false, -7.0, "#,##0.00;-#,##0.00");
    // Type "s" is text: the date lies before the first day a spreadsheet can count, so the cell
    // keeps it as the list displays it.
    EXPECT_EQ(cell(2, 0)[0].toString(), QStringLiteral("s"));
    EXPECT_EQ(cell(2, 0)[2].toString(), QStringLiteral("01.12.1899"));

    // The next export offers the same folder; a cancelled dialog writes and opens nothing.
    {
        kvtest::ScriptedMessagesScope boxes;
        // No path stands for a cancelled dialog.
        boxes->expectSaveFile(std::nullopt);
        EXPECT_TRUE(ui::openListInSpreadsheet(options.title, options, columns, rows).isEmpty());
        ASSERT_EQ(boxes->saveDialogs().size(), 1u);
        // This time the full path is compared: the folder must be the one chosen in the first
        // export, and the suggested name again comes from the title.
        EXPECT_EQ(boxes->saveDialogs()[0].suggestedPath,
                  QDir(dir.filePath(QStringLiteral("disa"))).filePath(QStringLiteral("CARİ_EKSTRE.xlsx")));
    }
    // Still only the file of the first export.
    EXPECT_EQ(opener.opened.size(), 1u);
}
