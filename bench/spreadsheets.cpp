// Spreadsheets at 100,000 rows x 14 columns: reading an .xlsx against reading the same cells from a
// .csv (the plain baseline, "Sql" column of the ratio table), and writing a list through the sheet
// stream against libxlsxwriter called directly in constant memory (the baseline), with the old way
// (the whole sheet in memory, then written) beside it. Each run reports the peak memory it added
// ("peak_MB": the process's peak resident set, reset before the run, less the resident set then).
// Figures on the shared build machine: see src/platform/README.md.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include "platform/number_format.h"
#include "platform/sheet.h"
#include "platform/spreadsheet_reader.h"
#include "platform/spreadsheet_rows.h"
#include "platform/xlsx_writer.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "peak_memory.h"

namespace {

constexpr int kRows = 100'000;
constexpr int kColumns = 14;

using bench::reportPeak;
using bench::resetPeak;

QString cellText(int r, int c)
{
    switch (c % 4) {
    case 0: return QStringLiteral("STK%1").arg(r * kColumns + c);
    case 1: return QStringLiteral("Ürün adı %1 ĞÜŞİÖÇ").arg(r);
    default: return {};
    }
}

double cellNumber(int r, int c)
{
    return r * 1.25 + c;
}

// Row r of the list as a CSV line: texts as they are, numbers with a decimal comma.
QByteArray csvLine(int r)
{
    QByteArray line;
    for (int c = 0; c < kColumns; ++c) {
        if (c)
            line += ';';
        const QString text = cellText(r, c);
        line += text.isEmpty() ? QByteArray::number(cellNumber(r, c)).replace('.', ',') : text.toUtf8();
    }
    return line + '\n';
}

struct Files {
    QTemporaryDir dir;
    QString xlsx = dir.filePath(QStringLiteral("liste.xlsx"));
    QString csv = dir.filePath(QStringLiteral("liste.csv"));

    Files()
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(QFile::encodeName(xlsx).constData(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
        QFile out(csv);
        out.open(QIODevice::WriteOnly);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                const QString text = cellText(r, c);
                if (!text.isEmpty())
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), text.toUtf8().constData(), nullptr);
                else
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cellNumber(r, c), nullptr);
            }
            out.write(csvLine(r));
        }
        workbook_close(book);
    }
};

LazyFixture<Files> files;

// The file read whole into a table by the spreadsheet reader, with the peak memory it took.
void readSheet(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        const qint64 base = resetPeak();
        const auto table = platform::readSpreadsheet(path);
        benchmark::DoNotOptimize(table.cellCount());
        reportPeak(state, base);
    }
}

void ReadXlsx_Layer(benchmark::State& state)
{
    readSheet(state, files().xlsx);
}

void ReadXlsx_Sql(benchmark::State& state)
{
    readSheet(state, files().csv);
}

// Every row of the file read one by one, as an import reads them (the file read through once when
// it opens, then row by row), holding one row at a time; the peak memory it took.
void readRows(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        const qint64 base = resetPeak();
        const std::unique_ptr<platform::SpreadsheetRowReader> rows = platform::openSpreadsheetRows(path);
        platform::SpreadsheetRow row;
        qint64 cells = 0;
        while (rows->next(row))
            cells += qint64(row.cells.size());
        benchmark::DoNotOptimize(cells);
        reportPeak(state, base);
        state.counters["rows"] = rows->lastRow();
        state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
    }
}

// A CSV of 1,000,000 rows of the same 14 columns.
struct LargeCsv {
    static constexpr int kLargeRows = 1'000'000;
    QTemporaryDir dir;
    QString csv = dir.filePath(QStringLiteral("buyuk.csv"));

    LargeCsv()
    {
        QFile out(csv);
        out.open(QIODevice::WriteOnly);
        for (int r = 0; r < kLargeRows; ++r)
            out.write(csvLine(r));
    }
};

LazyFixture<LargeCsv> largeCsv;

void ReadCsvRows(benchmark::State& state)
{
    readRows(state, largeCsv().csv);
}

void ReadXlsxRows(benchmark::State& state)
{
    readRows(state, files().xlsx);
}

const QString kAmount = platform::xlsxAmountFormat(2);

// One list row as the report screens write it: a style per cell, numbers with the amount format.
void fillRow(platform::Sheet& sheet, int row, int r)
{
    for (int c = 0; c < kColumns; ++c) {
        platform::CellStyle style;
        const QString text = cellText(r, c);
        if (!text.isEmpty()) {
            sheet.setText(row, c + 1, text);
            style.numberFormat = platform::kTextFormat;
        } else {
            sheet.setNumber(row, c + 1, cellNumber(r, c));
            style.numberFormat = kAmount;
            style.horizontal = platform::HorizontalAlignment::Right;
        }
        sheet.setStyle(row, c + 1, style);
    }
}

void Export_Layer(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("akis.xlsx"));
    for (auto _ : state) {
        const qint64 base = resetPeak();
        platform::Sheet sheet;
        platform::SheetStream stream(sheet, path);
        for (int r = 0; r < kRows; ++r) {
            fillRow(sheet, r + 1, r);
            if ((r + 1) % 1000 == 0)
                stream.writeRowsThrough(r + 1);
        }
        stream.finish();
        reportPeak(state, base);
    }
}

void Export_Sql(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("duz.xlsx")));
    const QByteArray amount = kAmount.toUtf8();
    for (auto _ : state) {
        const qint64 base = resetPeak();
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(path.constData(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(book, "Sayfa1");
        lxw_format* text = workbook_add_format(book);
        format_set_num_format(text, "@");
        lxw_format* number = workbook_add_format(book);
        format_set_num_format(number, amount.constData());
        format_set_align(number, LXW_ALIGN_RIGHT);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                const QString t = cellText(r, c);
                if (!t.isEmpty())
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), t.toUtf8().constData(), text);
                else
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cellNumber(r, c), number);
            }
        workbook_close(book);
        reportPeak(state, base);
    }
}

// The former way, for the memory it took: the whole sheet, then written.
void ExportWholeSheet(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("butun.xlsx"));
    for (auto _ : state) {
        const qint64 base = resetPeak();
        platform::Sheet sheet;
        for (int r = 0; r < kRows; ++r)
            fillRow(sheet, r + 1, r);
        platform::writeXlsx(sheet, path);
        reportPeak(state, base);
    }
}

} // namespace

BENCHMARK_PAIR(ReadXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_PAIR(Export)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ExportWholeSheet)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ReadCsvRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ReadXlsxRows)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return runBenchmarksOn<QCoreApplication>(argc, argv, files);
}
