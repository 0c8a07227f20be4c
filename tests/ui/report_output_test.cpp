// The report screens' common export and print, read back by independent readers: the sheet with
// openpyxl (title, decimal note, header row 3, data from row 4, number formats, subtotal block) and
// the printed list with pdftotext ("Sayfa" only on several pages).

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "../support/external_tool.h"
#include "../support/temp_database.h"
#include "../support/xlsx_compare.h"
#include "db/table.h"
#include "platform/xlsx_writer.h"
#include "report/dataset_row_source.h"
#include "report/output.h"
#include "report/report.h"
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

db::TableDef subtotalTable()
{
    db::TableDef def;
    def.fileName = QStringLiteral("toplam.db");
    def.columns = {column("NO", db::FieldType::AutoInc), alpha("HESAP", 4), column("TOPLAM", db::FieldType::Number)};
    def.primaryKey = {QStringLiteral("NO")};
    return def;
}

void fill(db::Table& t, int rows)
{
    t.open();
    for (int i = 1; i <= rows; ++i) {
        t.append();
        t.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')));
        t.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Şeker İçecek %1").arg(i));
        t.fieldByName(QStringLiteral("TUTAR")).setValue(i * 1.5);
        t.fieldByName(QStringLiteral("AKTIF")).setValue(i % 2 == 0);
        t.post();
    }
}

const std::vector<ui::GridColumn> kColumns = {
    {QStringLiteral("KODU"), QStringLiteral("Kodu")},
    {QStringLiteral("ADI"), QStringLiteral("Adı")},
    {QStringLiteral("TUTAR"), QStringLiteral("Tutar")},
    {QStringLiteral("AKTIF"), QStringLiteral("Aktif")},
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
    const platform::Sheet sheet =
        ui::listSheet(options, kColumns, rows, &totals,
                      {{QStringLiteral("HESAP"), QStringLiteral("Hesap")}, {QStringLiteral("TOPLAM"), QStringLiteral("Toplam")}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    platform::writeXlsx(sheet, path);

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
    ASSERT_TRUE(r.ok()) << r.describe(QStringLiteral("python3")).toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o[QStringLiteral("title")].toString(), QStringLiteral("KART LİSTESİ"));
    EXPECT_EQ(o[QStringLiteral("merged")].toArray(), QJsonArray({QStringLiteral("A1:G2"), QStringLiteral("K2:N2")}));
    EXPECT_EQ(o[QStringLiteral("note")].toString(), QStringLiteral("ondalık gösterim ( , den sonra): 2 basamak"));
    EXPECT_EQ(o[QStringLiteral("header")].toArray(),
              QJsonArray({QStringLiteral("Kodu"), QStringLiteral("Adı"), QStringLiteral("Tutar"), QStringLiteral("Aktif"),
                          QJsonValue()}));  // hidden columns are left out
    EXPECT_TRUE(o[QStringLiteral("bold")].toBool());
    EXPECT_NEAR(o[QStringLiteral("height")].toDouble(), 28.571428571428573, 0.01);
    EXPECT_EQ(o[QStringLiteral("row4")].toArray(),
              QJsonArray({QStringLiteral("K001"), QStringLiteral("Şeker İçecek 1"), 1.5, QStringLiteral("False"), QJsonValue()}));
    EXPECT_EQ(o[QStringLiteral("formats")].toArray(),
              QJsonArray({QStringLiteral("@"), QStringLiteral("@"), QStringLiteral("#,##0.00"), QStringLiteral("@")}));
    EXPECT_EQ(o[QStringLiteral("row6")].toArray(),
              QJsonArray({QStringLiteral("K003"), QStringLiteral("Şeker İçecek 3"), 4.5, QStringLiteral("False")}));
    EXPECT_EQ(o[QStringLiteral("blank")].toArray(), QJsonArray({QJsonValue(), QJsonValue()}));
    EXPECT_EQ(o[QStringLiteral("subhead")].toArray(), QJsonArray({QStringLiteral("Hesap"), QStringLiteral("Toplam")}));
    EXPECT_EQ(o[QStringLiteral("sub")].toArray(),
              QJsonArray({QJsonArray({QStringLiteral("TL"), 9.0}), QJsonArray({QStringLiteral("USD"), 0.0})}));
    EXPECT_TRUE(o[QStringLiteral("subbold")].toBool());
}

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

        const testsupport::XlsxComparison c = testsupport::compareWithWhole(
            ui::listSheet(options, kColumns, rows, &totals, subtotalColumns),
            [&](const QString& path) { ui::writeListSheet(path, options, kColumns, rows, &totals, subtotalColumns); });
        ASSERT_TRUE(c.ran) << c.report.toStdString();
        EXPECT_TRUE(c.same) << c.report.toStdString();
        EXPECT_EQ(c.rows, count + 3 + 3);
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
        for (const bool refit : {false, true}) {
            SCOPED_TRACE(std::to_string(count) + (refit ? " refitted" : ""));
            testsupport::TempDatabase store({listTable()});
            db::Table rows(store.database(), QStringLiteral("liste"));
            fill(rows, count);
            ui::ListSheetOptions options;
            options.title = QStringLiteral("EKSTRE");
            options.numberFormat = QStringLiteral("#,##0.00");
            options.headerRow = 6;
            int belowAt = 0;
            ui::ListSheetExtras extras;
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
                belowAt = ui::rowAfterList(options, rows) + 1;
                sheet.setText(belowAt, 1, QStringLiteral("GENEL TOPLAM"));
                sheet.setNumber(belowAt, 3, 99.0);
                if (refit)  // counts the rows above only when they were fitted themselves
                    sheet.autofitColumns({1, 1, 100, 26});
            };
            QTemporaryDir dir;
            const QString whole = dir.filePath(QStringLiteral("butun.xlsx"));
            const QString streamed = dir.filePath(QStringLiteral("akis.xlsx"));
            const platform::Sheet sheet = ui::listSheet(options, kColumns, rows, nullptr, {}, extras);
            EXPECT_EQ(sheet.text(belowAt, 1), QStringLiteral("GENEL TOPLAM"));
            platform::writeXlsx(sheet, whole);
            ui::writeListSheet(streamed, options, kColumns, rows, nullptr, {}, extras);
            const testsupport::XlsxComparison same = testsupport::compareXlsx(whole, streamed);
            ASSERT_TRUE(same.ran) << same.report.toStdString();
            EXPECT_TRUE(same.same) << same.report.toStdString();
        }
    }
}

TEST(ReportOutput, ThePrintedListShowsSayfaOnlyOnSeveralPages)
{
    testsupport::TempDatabase store({listTable()});
    QTemporaryDir dir;
    for (const int count : {3, 150}) {
        SCOPED_TRACE(count);
        db::Table rows(store.database(), QStringLiteral("liste"));
        rows.open();
        rows.emptyTable();
        rows.close();
        fill(rows, count);
        const QString pdf = dir.filePath(QStringLiteral("liste%1.pdf").arg(count));
        {
            report::Report r;
            report::DataSetRowSource source(rows);
            ui::PrintFrame frame;
            frame.title = QStringLiteral("KART LİSTESİ");
            frame.companyLine = QStringLiteral("Deneme İşyeri     Tel: 0212     ");
            frame.programLabel = ui::programPrintLabel(QStringLiteral("KALVEROS PROGRAMI"));
            ui::addListBands(r, frame,
                             {{QStringLiteral("Kodu"), QStringLiteral("KODU"), 0, 25},
                              {QStringLiteral("Adı"), QStringLiteral("ADI"), 27, 80},
                              {QStringLiteral("Tutar"), QStringLiteral("TUTAR"), 110, 30, report::Alignment::Right}},
                             source);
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
        EXPECT_TRUE(out.contains(QStringLiteral("Şeker İçecek 3")));
        EXPECT_TRUE(out.contains(QStringLiteral("VORKANTIS - KALVEROS PROGRAMI")));
        EXPECT_EQ(out.contains(QStringLiteral("Sayfa")), count > 3);
        if (count > 3) {
            EXPECT_TRUE(out.contains(QStringLiteral("Sayfa 2")));
        }
    }
}

TEST(ReportOutput, TheSummaryTextsAreTheSubtotalRowsInTheColumnsOrder)
{
    testsupport::TempDatabase store({subtotalTable()});
    db::Table totals(store.database(), QStringLiteral("toplam"));
    const std::vector<ui::PrintColumn> columns = {{QStringLiteral("Toplam"), QStringLiteral("TOPLAM"), 30, 40},
                                                  {QStringLiteral("Hesap"), QStringLiteral("HESAP"), 0, 20}};
    EXPECT_TRUE(ui::summaryTexts(totals, columns).empty());  // closed: no rows
    totals.open();
    for (const auto& [symbol, sum] : {std::pair{"TL", 12.5}, std::pair{"USD", 3.0}}) {
        totals.append();
        totals.fieldByName(QStringLiteral("HESAP")).setValue(QLatin1String(symbol));
        totals.fieldByName(QStringLiteral("TOPLAM")).setValue(sum);
        totals.post();
    }
    totals.first();
    const QString firstSum = totals.fieldByName(QStringLiteral("TOPLAM")).displayText();
    totals.last();
    const QString lastSum = totals.fieldByName(QStringLiteral("TOPLAM")).displayText();
    const std::vector<QStringList> rows = ui::summaryTexts(totals, columns);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (QStringList{firstSum, QStringLiteral("TL")}));
    EXPECT_EQ(rows[1], (QStringList{lastSum, QStringLiteral("USD")}));
    EXPECT_EQ(totals.fieldByName(QStringLiteral("HESAP")).asString(), QStringLiteral("USD"));  // the cursor stays
}
