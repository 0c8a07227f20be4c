// Importing stock cards from a spreadsheet (the creation pass) against the same inserts in plain
// SQL, N rows of name, code, sales price and barcode (N = 10,000 and 100,000).
//
//   ImportCards_Layer  stock::importCards: every row through Data.stok and Data.s_barkod with the
//                      card and barcode rules, 500 rows per transaction, each row in a savepoint
//   ImportCards_Sql    the card and its barcode inserted by statements prepared once, 500 rows per
//                      transaction
//
// The sheet is built in memory (reading the file is the readers' own benchmark); the tables are
// emptied before each run, outside the timing.

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

#include "bench_company.h"
#include "db/query.h"
#include "db/table.h"
#include "ratio_reporter.h"
#include "stock/card_import.h"
#include "ui/messages.h"
#include "ui/scripted_messages.h"

namespace {

std::unique_ptr<BenchCompany> company;

BenchCompany& bench()
{
    if (!company) {
        company = std::make_unique<BenchCompany>(QStringLiteral("BENCH"), [](const db::Database&) {});
        company->openTables();
    }
    return *company;
}

platform::SpreadsheetTable sheetOf(int rows)
{
    using platform::CellType;
    platform::SpreadsheetTable sheet(QStringLiteral("kartlar.xlsx"), QStringLiteral("Sayfa1"));
    for (int r = 1; r <= rows; ++r) {
        sheet.setCell(r, 1, {CellType::Text, QStringLiteral("Ürün %1").arg(r)});
        sheet.setCell(r, 2, {CellType::Text, QStringLiteral("K%1").arg(r)});
        sheet.setCell(r, 3, {CellType::Number, 10.0 + r % 100});
        sheet.setCell(r, 4, {CellType::Text, QString::number(8690000000000LL + r)});
    }
    return sheet;
}

void empty(BenchCompany& c)
{
    for (const char* sql : {"DELETE FROM stok", "DELETE FROM s_barkod"}) {
        db::Query q(c.database(), QLatin1String(sql));
        q.exec();
    }
    c.data().stok().refresh();
    c.data().s_barkod().refresh();
}

void ImportCards_Layer(benchmark::State& state)
{
    BenchCompany& c = bench();
    const platform::SpreadsheetTable sheet = sheetOf(int(state.range(0)));
    stock::CardImportSettings settings;
    settings.columns = {{"CINSI", 1}, {"STOKKODU", 2}, {"KPB_SATIS_1", 3}, {"BARKOD_NUMARASI", 4}};
    settings.firstRow = 1;
    settings.lastRow = int(state.range(0));
    settings.batchNumber = 1001;
    for (auto _ : state) {
        state.PauseTiming();
        empty(c);
        state.ResumeTiming();
        const core::ImportOutcome outcome = stock::importCards(c.data(), sheet, settings, false);
        if (!outcome.ok() || outcome.written != settings.lastRow)
            state.SkipWithError(outcome.error.toStdString().c_str());
    }
}

struct Statement {
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    void run()
    {
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_reset(s);
    }
    sqlite3_stmt* s = nullptr;
};

void bindText(sqlite3_stmt* s, int at, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void ImportCards_Sql(benchmark::State& state)
{
    BenchCompany& c = bench();
    const int rows = int(state.range(0));
    const platform::SpreadsheetTable sheet = sheetOf(rows);
    sqlite3* db = c.database().handle();
    for (auto _ : state) {
        state.PauseTiming();
        empty(c);
        state.ResumeTiming();
        Statement card(db, "INSERT INTO stok (CINSI, STOKKODU, KPB_SATIS_1, NUMBER5, KPB_ALIS, KPB_SATIS_2, "
                           "KPB_SATIS_3, KPB_SATIS_4, DEV_MIKTAR, HRKT_GIREN, HRKT_CIKAN, KALAN_MIKTAR, "
                           "FIYATLARA_KDV_DHL_HRC, DATE1, TIME1) VALUES (?, ?, ?, 1001, 0, 0, 0, 0, 0, 0, 0, 0, 1, "
                           "'2026-12-15', '10:00:00')");
        Statement barcode(db, "INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI, NUMBER1, ALPHA3) "
                              "VALUES (?, ?, -1, 'GENEL BARKOD')");
        for (int r = 1; r <= rows; ++r) {
            if (r % 500 == 1)
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            bindText(card.s, 1, sheet.text(r, 1));
            bindText(card.s, 2, sheet.text(r, 2));
            sqlite3_bind_double(card.s, 3, *sheet.cell(r, 3).number());
            card.run();
            sqlite3_bind_int64(barcode.s, 1, sqlite3_last_insert_rowid(db));
            bindText(barcode.s, 2, sheet.text(r, 4));
            barcode.run();
            if (r % 500 == 0 || r == rows)
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
}

BENCHMARK(ImportCards_Layer)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportCards_Sql)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No box waits for an answer: the rules' notices are answered at once.
    ui::ScriptedMessages answers;
    answers.setFailureHandler([](const QString&) {});
    ui::MessagesInstaller installer(answers);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    company.reset();
    return 0;
}
