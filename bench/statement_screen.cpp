// The detailed statement screen (Trc_hra_F) on an account of 100,000 movements among 1,000,000
// (10 accounts in TL and USD), each against the best plain SQL doing the same work in the same run:
//   StatementFromDate: "FİLTRELE" with a start date (01.01.2024: about 58,000 of the account's
//                      movements listed, the rest carried over), timed from the click until the
//                      screen is done: the grid's first rows painted with their running balances,
//                      the count, the carry-over and the general totals. Plain: the carry-over sum
//                      per currency and the first 40 rows from the date in order, their running
//                      balances computed on the way. StatementFromDateSameWork: the same click
//                      against plain SQL that also counts the listing and walks every listed
//                      movement for its running balance (what the screen shows besides).
//   StatementExport:   "Excele Gönder" of the account's whole statement (no start date, 100,000
//                      rows of 20 columns) streamed into an .xlsx file, as the screen writes it.
//                      Plain: libxlsxwriter called directly in constant memory over one SQL walk
//                      of the same columns (dates as serial numbers, amounts as numbers, the
//                      running balance computed on the way), then the totals per currency.
//                      Counter peak_MB: the peak memory each run added.
//                      StatementExportSameCells: the same against a plain export that also
//                      writes the cells of empty values blank with their column's format, as the
//                      screen's file holds them (three of the twenty columns are empty here).

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>
#include <xlsxwriter.h>

#include "accounts/forms/rc_hra_U.h"
#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "peak_memory.h"
#include "sqlite_statement.h"

namespace {

constexpr int kAccounts = 10;
constexpr int kMovements = 1000000;
constexpr double kAccount = 1;

void fill(const db::Database& d)
{
    bench::fillAndAnalyze(
        d,
        {bench::numberedAccountsSql(kAccounts),
         QStringLiteral(
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
             "INSERT INTO c_hrkt (CARINO, ISL_TUR, ISL_TRH, ISL_SAAT, VADE_TRH, TUTAR_TUR, ISLEM, HESAP, KPB_TUTAR, "
             "DOVIZ_TUTAR, DOVIZ_SIMGE, H_TUTAR, H_PARABIRIMI, EVRAKNO, ACIKLAMA, CARIKODU, CARIADISOYADI, "
             "CARITICUNVANI, CARIGRUBU, HRKT_KODU) SELECT (i % %2) + 1, 'Nakit', "
             "date('2020-01-01', '+' || (i / 400) || ' days'), substr('0' || (i % 24), -2, 2) || ':' || "
             "substr('0' || (i % 60), -2, 2) || ':00', date('2020-02-01', '+' || (i / 400) || ' days'), "
             "i % 3 = 0, i % 4 <> 0, i % 4 = 0, CASE WHEN i % 4 = 0 THEN 0 ELSE 10 + i % 90 END, "
             "CASE WHEN i % 4 = 0 THEN 1 + i % 9 ELSE 0 END, CASE WHEN i % 4 = 0 THEN 'USD' END, "
             "CASE WHEN i % 4 = 0 THEN 1 + i % 9 ELSE 10.25 + i % 90 END, "
             "CASE WHEN i % 4 = 0 THEN 'USD' ELSE 'TL' END, 'EVR' || i, 'Tahsilat makbuzu ' || i, "
             "'C' || ((i % %2) + 1), 'Ayşe Çelik', 'Cari ' || ((i % %2) + 1), 'Müşteri', 'CH' || (i % 1000) "
             "FROM n")
             .arg(kMovements)
             .arg(kAccounts)});
}

LazyFixture<BenchCompany> theCompany([] { return companyInTl(QStringLiteral("EXTRE"), fill); });

// The statement of the account, shown as its openers show it (every movement listed).
std::unique_ptr<Trc_hra_F> openStatement()
{
    auto screen = std::make_unique<Trc_hra_F>(theCompany().data(), Trc_hra_F::Hooks{}, kAccount);
    screen->resize(1000, 700);
    screen->show();
    return screen;
}

bool isUsd(sqlite3_stmt* s, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text && qstrcmp(text, "USD") == 0;
}

void listFrom(Trc_hra_F& screen, const QString& date)
{
    screen.edit(QStringLiteral("DateEdit_tarih1"))->setText(date);
    screen.filterClicked();
}

void StatementFromDate_Layer(benchmark::State& state)
{
    const auto screen = openStatement();
    for (auto _ : state)
        listFrom(*screen, QStringLiteral("01.01.2024"));
}

void StatementFromDate_Sql(benchmark::State& state)
{
    sqlite3* d = theCompany().database().handle();
    bench::Statement carried(d, "SELECT H_PARABIRIMI, TOTAL(CASE WHEN TUTAR_TUR THEN H_TUTAR END), "
                                "TOTAL(CASE WHEN NOT TUTAR_TUR THEN H_TUTAR END) FROM c_hrkt "
                                "WHERE CARINO = ? AND ISL_TRH < '2024-01-01' GROUP BY 1");
    bench::Statement page(d, "SELECT H_PARABIRIMI, TUTAR_TUR, H_TUTAR, * FROM c_hrkt WHERE CARINO = ? AND "
                             "ISL_TRH >= '2024-01-01' ORDER BY ISL_TRH, ISL_SAAT, rowid LIMIT 40");
    for (auto _ : state) {
        double tl = 0;
        double usd = 0;
        carried.bind({kAccount});
        while (sqlite3_step(carried.s) == SQLITE_ROW)
            (isUsd(carried.s, 0) ? usd : tl) = sqlite3_column_double(carried.s, 1) - sqlite3_column_double(carried.s, 2);
        sqlite3_reset(carried.s);
        page.bind({kAccount});
        const int columns = sqlite3_column_count(page.s);
        while (sqlite3_step(page.s) == SQLITE_ROW) {
            const double amount = sqlite3_column_double(page.s, 2);
            (isUsd(page.s, 0) ? usd : tl) += sqlite3_column_int(page.s, 1) ? amount : -amount;
            for (int c = 3; c < columns; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(page.s, c));
        }
        sqlite3_reset(page.s);
        benchmark::DoNotOptimize(tl + usd);
    }
}

// The same click against plain SQL doing all the screen shows: besides the carry-over and the
// first page, the count and the running balance of every listed movement (kept by its key), which
// give the general totals.
void StatementFromDateSameWork_Sql(benchmark::State& state)
{
    sqlite3* d = theCompany().database().handle();
    bench::Statement carried(d, "SELECT H_PARABIRIMI, TOTAL(CASE WHEN TUTAR_TUR THEN H_TUTAR END), "
                                "TOTAL(CASE WHEN NOT TUTAR_TUR THEN H_TUTAR END) FROM c_hrkt "
                                "WHERE CARINO = ? AND ISL_TRH < '2024-01-01' GROUP BY 1");
    bench::Statement count(d, "SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ? AND ISL_TRH >= '2024-01-01'");
    bench::Statement listed(d, "SELECT AUTO_CHAREKETNO, H_PARABIRIMI, TUTAR_TUR, H_TUTAR FROM c_hrkt WHERE CARINO = ? "
                               "AND ISL_TRH >= '2024-01-01' ORDER BY ISL_TRH, ISL_SAAT, rowid");
    bench::Statement page(d, "SELECT * FROM c_hrkt WHERE CARINO = ? AND ISL_TRH >= '2024-01-01' "
                             "ORDER BY ISL_TRH, ISL_SAAT, rowid LIMIT 40");
    std::vector<std::pair<qint64, double>> running;
    for (auto _ : state) {
        double tl = 0;
        double usd = 0;
        carried.bind({kAccount});
        while (sqlite3_step(carried.s) == SQLITE_ROW)
            (isUsd(carried.s, 0) ? usd : tl) = sqlite3_column_double(carried.s, 1) - sqlite3_column_double(carried.s, 2);
        sqlite3_reset(carried.s);
        benchmark::DoNotOptimize(count.pairOf({kAccount}));
        running.clear();
        listed.bind({kAccount});
        while (sqlite3_step(listed.s) == SQLITE_ROW) {
            double& balance = isUsd(listed.s, 1) ? usd : tl;
            const double amount = sqlite3_column_double(listed.s, 3);
            balance += sqlite3_column_int(listed.s, 2) ? amount : -amount;
            running.emplace_back(sqlite3_column_int64(listed.s, 0), balance);
        }
        sqlite3_reset(listed.s);
        page.bind({kAccount});
        const int columns = sqlite3_column_count(page.s);
        while (sqlite3_step(page.s) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(page.s, c));
        sqlite3_reset(page.s);
        benchmark::DoNotOptimize(tl + usd + double(running.size()));
    }
}

void StatementExport_Layer(benchmark::State& state)
{
    const auto screen = openStatement();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("extre.xlsx"));
    for (auto _ : state) {
        const qint64 base = bench::resetPeak();
        screen->writeExport(path);
        bench::reportPeak(state, base);
    }
}

// The statement's columns as the screen lists them, in plain SQL: dates and times as the
// spreadsheet's serial numbers.
const char* const kStatementColumns =
    "julianday(ISL_TRH) - 2415018.5, (julianday('2000-01-01 ' || ISL_SAAT) - julianday('2000-01-01')), "
    "CARIADISOYADI, H_TUTAR, H_PARABIRIMI, TUTAR_TUR, ISL_TUR, EVRAKNO, ACIKLAMA, "
    "julianday(VADE_TRH) - 2415018.5, OZELKODU, CARIKODU, CARIGRUBU, CARIOZKOD1, CARIOZKOD2, CARITICUNVANI, "
    "HRKT_KODU, AUTO_CHAREKETNO";

// The plain export; `sameCells`: an empty value's cell is written blank with its column's format, as
// the screen's file has it (the cell keeps its column's text format and alignment).
void exportPlain(benchmark::State& state, bool sameCells)
{
    sqlite3* d = theCompany().database().handle();
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("duz.xlsx")));
    bench::Statement rows(d, QStringLiteral("SELECT %1 FROM c_hrkt WHERE CARINO = ? ORDER BY ISL_TRH, ISL_SAAT, rowid")
                                 .arg(QLatin1String(kStatementColumns)));
    bench::Statement totals(d, "SELECT H_PARABIRIMI, TOTAL(CASE WHEN TUTAR_TUR THEN H_TUTAR END), "
                               "TOTAL(CASE WHEN NOT TUTAR_TUR THEN H_TUTAR END) FROM c_hrkt WHERE CARINO = ? "
                               "GROUP BY 1");
    const char* const titles[] = {"İşlem Tarihi", "İşlem Saati", "Cari Adı - Soyadı", "İşlem Tutarı", "P.Birimi",
                                  "Tutar Türü",   "Devir Tutarı", "D.T", "İşlem Türü", "Evrak No", "Açıklama",
                                  "Vade Tarihi",  "Özel Kodu",   "Cari Kodu", "Cari Grubu", "Cari Özel Kod 1",
                                  "Cari Özel Kod 2", "Ticari Ünvanı", "CH.Kodu", "CH.No"};
    for (auto _ : state) {
        const qint64 base = bench::resetPeak();
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(path.constData(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(book, "Sayfa1");
        lxw_format* heading = workbook_add_format(book);
        format_set_bold(heading);
        lxw_format* date = workbook_add_format(book);
        format_set_num_format(date, "dd.mm.yyyy");
        lxw_format* time = workbook_add_format(book);
        format_set_num_format(time, "hh:mm");
        lxw_format* amount = workbook_add_format(book);
        format_set_num_format(amount, "#,##0.00");
        lxw_format* text = workbook_add_format(book);
        format_set_num_format(text, "@");
        worksheet_write_string(ws, 0, 0, "AYRINTILI HESAP EXTRESİ", heading);
        for (lxw_col_t c = 0; c < 20; ++c)
            worksheet_write_string(ws, 2, c, titles[c], heading);
        lxw_row_t r = 3;
        double tl = 0;
        double usd = 0;
        sqlite3_stmt* s = rows.s;
        rows.bind({kAccount});
        // One column of the walk into one cell: a number, or its text.
        auto put = [&](lxw_col_t at, int column, lxw_format* format, bool number) {
            if (sqlite3_column_type(s, column) == SQLITE_NULL) {
                if (sameCells)
                    worksheet_write_blank(ws, r, at, format);
                return;
            }
            if (number)
                worksheet_write_number(ws, r, at, sqlite3_column_double(s, column), format);
            else
                worksheet_write_string(ws, r, at, reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                                       format);
        };
        while (sqlite3_step(s) == SQLITE_ROW) {
            const bool debit = sqlite3_column_int(s, 5) != 0;
            double& balance = isUsd(s, 4) ? usd : tl;
            balance += debit ? sqlite3_column_double(s, 3) : -sqlite3_column_double(s, 3);
            put(0, 0, date, true);
            put(1, 1, time, true);
            put(2, 2, text, false);
            put(3, 3, amount, true);
            put(4, 4, text, false);
            worksheet_write_string(ws, r, 5, debit ? "Borç" : "Alacak", text);
            worksheet_write_number(ws, r, 6, balance < 0 ? -balance : balance, amount);
            worksheet_write_string(ws, r, 7, balance > 0 ? "B" : balance < 0 ? "A" : "S", text);
            for (int c = 6; c <= 8; ++c)
                put(lxw_col_t(c + 2), c, text, false);
            put(11, 9, date, true);
            for (int c = 10; c <= 17; ++c)
                put(lxw_col_t(c + 2), c, text, false);
            ++r;
        }
        sqlite3_reset(s);
        r += 1;
        totals.bind({kAccount});
        while (sqlite3_step(totals.s) == SQLITE_ROW) {
            worksheet_write_string(ws, r, 0, reinterpret_cast<const char*>(sqlite3_column_text(totals.s, 0)),
                                   heading);
            worksheet_write_number(ws, r, 1, sqlite3_column_double(totals.s, 1), amount);
            worksheet_write_number(ws, r, 2, sqlite3_column_double(totals.s, 2), amount);
            ++r;
        }
        sqlite3_reset(totals.s);
        workbook_close(book);
        bench::reportPeak(state, base);
    }
}

void StatementExport_Sql(benchmark::State& state)
{
    exportPlain(state, false);
}

void StatementExportSameCells_Sql(benchmark::State& state)
{
    exportPlain(state, true);
}

} // namespace

BENCHMARK_PAIR(StatementFromDate)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(StatementExport)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    BenchmarkPair("StatementFromDateSameWork", StatementFromDate_Layer, StatementFromDateSameWork_Sql)
        .Unit(benchmark::kMillisecond);
    BenchmarkPair("StatementExportSameCells", StatementExport_Layer, StatementExportSameCells_Sql)
        .Unit(benchmark::kMillisecond)
        ->Iterations(1);
    return runBenchmarks(argc, argv, [] { theCompany.reset(); });
}
