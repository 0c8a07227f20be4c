// A long list through the report engine (layout, PDF) and through the spreadsheet writer and reader:
// 20,000 rows of a stock list, the size of a large company's card list.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "platform/number_format.h"
#include "platform/sheet.h"
#include "platform/spreadsheet_reader.h"
#include "platform/xlsx_writer.h"
#include "report/layout.h"
#include "report/output.h"
#include "report/report.h"
#include "report/row_source.h"

namespace {

// Times a generated stock list on two separate paths: laid out and exported as a report, and
// written to and read back from an xlsx file. stockRows feeds the report benchmarks through
// buildList, while stockSheet feeds the spreadsheet ones with its own cells. Each benchmark
// reports its items as iterations times kRows, so the rates printed are list rows per second. The
// application object in main has to exist before any of them runs.
constexpr int kRows = 20000;

report::MemoryRowSource stockRows()
{
    report::MemoryRowSource rows({QStringLiteral("KOD"), QStringLiteral("CINSI"), QStringLiteral("GRUBU"),
                                  QStringLiteral("MIKTAR"), QStringLiteral("FIYAT")});
    // The values follow the order of the column names above, and the amounts are finished text
    // with a decimal comma: row 750 is STK-000750, M9 × 40 mm, "50,00" and "750,50".
    for (int i = 0; i < kRows; ++i)
        rows.addRow({QStringLiteral("STK-%1").arg(i, 6, 10, QLatin1Char('0')),
                     QStringLiteral("Çelik vida M%1 × %2 mm galvanizli").arg(i % 12 + 3).arg(i % 90 + 10),
                     QStringLiteral("Hırdavat"), QStringLiteral("%1,00").arg(i % 700),
                     QStringLiteral("%1,50").arg(i % 3000)});
    return rows;
}

void buildList(report::Report& r, report::RowSource& rows)
{
    r.title().height = 20;
    r.title().addText({0, 0, 100, 8}, QStringLiteral("STOK LİSTESİ"), {QStringLiteral("Arial"), 12, true});
    r.columnHeader().height = 6;
    r.columnHeader().addText({0, 0, 30, 5}, QStringLiteral("Stok Kodu"));
    report::DataBand& d = r.detail();
    // The band keeps a pointer to the caller's rows, so they must outlive the report; the
    // benchmarks declare them before their loops.
    d.source = &rows;
    d.height = 5;
    const report::FontSpec font{QStringLiteral("Tahoma"), 7};
    // The names must match the columns of stockRows. The boxes leave a gap of one unit: the first
    // ends at 25 and the next starts at 26, that one ends at 106 and the third starts at 107.
    d.addField({0, 0, 25, 5}, QStringLiteral("KOD"), font);
    d.addField({26, 0, 80, 5}, QStringLiteral("CINSI"), font);
    d.addField({107, 0, 25, 5}, QStringLiteral("GRUBU"), font);
    d.addField({133, 0, 20, 5}, QStringLiteral("MIKTAR"), font, report::Alignment::Right);
    d.addField({154, 0, 25, 5}, QStringLiteral("FIYAT"), font, report::Alignment::Right);
    r.pageFooter().height = 8;
    r.pageFooter().addSystem({0, 1, 40, 5}, report::SystemData::PageNumber, QStringLiteral("Sayfa "));
}

void BM_ReportLayout(benchmark::State& state)
{
    report::MemoryRowSource rows = stockRows();
    for (auto _ : state) {
        report::Report r;
        buildList(r, rows);
        const report::PreparedReport p = report::prepare(r);
        benchmark::DoNotOptimize(p.pageCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReportLayout)->Unit(benchmark::kMillisecond);

void BM_ReportPdf(benchmark::State& state)
{
    report::MemoryRowSource rows = stockRows();
    QTemporaryDir dir;
    for (auto _ : state) {
        report::Report r;
        buildList(r, rows);
        // Every pass writes to the same name, so the folder holds one file however many iterations
        // run; QTemporaryDir removes it at the end.
        report::exportPdf(r, dir.filePath(QStringLiteral("liste.pdf")));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond);

platform::Sheet stockSheet()
{
    platform::Sheet sheet;
    const platform::CellStyle text{.numberFormat = platform::kTextFormat};
    const platform::CellStyle amount{.horizontal = platform::HorizontalAlignment::Right,
                                     .numberFormat = platform::xlsxAmountFormat(2)};
    for (int i = 0; i < kRows; ++i) {
        // Three rows stay free at the top: the first item goes to row 4 and the last, i = 19,999,
        // to row 20,003.
        const int r = i + 4;
        sheet.setText(r, 1, QStringLiteral("STK-%1").arg(i, 6, 10, QLatin1Char('0')));
        sheet.setStyle(r, 1, text);
        sheet.setText(r, 2, QStringLiteral("Çelik vida M%1 galvanizli").arg(i % 12 + 3));
        sheet.setStyle(r, 2, text);
        sheet.setNumber(r, 3, i % 700);
        sheet.setStyle(r, 3, amount);
        sheet.setNumber(r, 4, (i % 3000) + 0.5);
        sheet.setStyle(r, 4, amount);
    }
    // The range reaches row 100, so it takes in 97 of the 20,000 data rows.
    sheet.autofitColumns(*platform::Range::parse(u"A1:Z100"));
    return sheet;
}

void BM_XlsxWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        // Building the sheet is inside the timed part, so the figure covers filling the cells as
        // well as writing the file.
        const platform::Sheet sheet = stockSheet();
        platform::writeXlsx(sheet, dir.filePath(QStringLiteral("liste.xlsx")));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_XlsxWrite)->Unit(benchmark::kMillisecond);

void BM_XlsxRead(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    // The file is made once before the loop, which leaves reading alone in the timing.
    platform::writeXlsx(stockSheet(), path);
    for (auto _ : state) {
        const platform::SpreadsheetTable table = platform::readSpreadsheet(path);
        benchmark::DoNotOptimize(table.cellCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_XlsxRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QGuiApplication is constructed, so the variable must be
    // set before that. A value already given from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
