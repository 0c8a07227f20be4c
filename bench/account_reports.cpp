// The account reports' hot paths on a company with 1,000,000 account movements over 10 accounts
// (100,000 each) in TL and USD, each against the same work in plain SQL in the same run:
//   StatementFirstRows: one account's movements from a start date, counted and the first 40 rows
//                       read as the lazy grid reads them.
//   StatementTotals:    the carry-over to the start date, the running balance of every listed
//                       movement (in memory) and the general totals written into ch_tmp.
//   ReportFirstRows:    the movement report over every movement (TÜMÜ): count and first 40 rows.
//   ReportTotals:       the per-currency totals of every movement into ch_tmp.

#include <benchmark/benchmark.h>

#include "accounts/movement_totals.h"
#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "first_rows.h"
#include "ui/criteria_builder.h"

namespace {

constexpr int kAccounts = 10;
constexpr int kMovements = 1000000;

void fill(const db::Database& d)
{
    bench::fillAndAnalyze(
        d,
        {bench::numberedAccountsSql(kAccounts),
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO c_hrkt (CARINO, ISL_TUR, ISL_TRH, ISL_SAAT, TUTAR_TUR, ISLEM, HESAP, KPB_TUTAR, "
                        "DOVIZ_TUTAR, DOVIZ_SIMGE, H_TUTAR, H_PARABIRIMI) SELECT (i % %2) + 1, 'Nakit', "
                        "date('2020-01-01', '+' || (i / 400) || ' days'), substr('0' || (i % 24), -2, 2) || ':' || "
                        "substr('0' || (i % 60), -2, 2) || ':00', "
                        "i % 3 = 0, i % 4 <> 0, i % 4 = 0, CASE WHEN i % 4 = 0 THEN 0 ELSE 10 + i % 90 END, "
                        "CASE WHEN i % 4 = 0 THEN 1 + i % 9 ELSE 0 END, CASE WHEN i % 4 = 0 THEN 'USD' END, "
                        "CASE WHEN i % 4 = 0 THEN 1 + i % 9 ELSE 10 + i % 90 END, "
                        "CASE WHEN i % 4 = 0 THEN 'USD' ELSE 'TL' END FROM n")
             .arg(kMovements)
             .arg(kAccounts)});
}

LazyFixture<BenchCompany> theCompany([] { return companyInTl(QStringLiteral("BENCH"), fill); });

// The statement's view: account 1 from 01.01.2024 (about half of its movements), by date.
void openStatement(db::Table& view)
{
    ui::CriteriaBuilder b;
    b.exact(QStringLiteral("CARINO"), QStringLiteral("1"));
    b.dateFrom(QStringLiteral("ISL_TRH"), QStringLiteral("01.01.2024"));
    view.setIndexName(QStringLiteral("i_islemtarihi"));
    view.open();
    view.setFilter(b.filter());
    view.setFiltered(true);
}

void BM_StatementFirstRows_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table view(c.database(), QStringLiteral("c_hrkt"));
    openStatement(view);
    for (auto _ : state)
        rereadFirstRows(view, 3);
}

void BM_StatementFirstRows_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    for (auto _ : state) {
        plainFirstRows(c.database(),
                       QStringLiteral("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = 1 AND ISL_TRH >= '2024-01-01'"),
                       QStringLiteral("SELECT * FROM c_hrkt WHERE CARINO = 1 AND ISL_TRH >= '2024-01-01' "
                                      "ORDER BY ISL_TRH, ISL_SAAT, rowid LIMIT 40"));
    }
}

void BM_StatementTotals_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table view(c.database(), QStringLiteral("c_hrkt"));
    openStatement(view);
    for (auto _ : state) {
        accounts::CurrencyTotals totals =
            accounts::carryOverTotals(1, QDate(2024, 1, 1), std::nullopt, QStringLiteral("TL"), false);
        accounts::writeTotals(c.data().devir_ch_tmp(), totals, QStringLiteral("UST"));
        const accounts::RunningBalances running = accounts::runningBalances(view, totals, QStringLiteral("TL"), false);
        accounts::writeTotals(c.data().ch_tmp(), totals);
        benchmark::DoNotOptimize(running.size());
    }
}

void BM_StatementTotals_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    for (auto _ : state) {
        db::Query carried(c.database(),
                          QStringLiteral("SELECT H_PARABIRIMI, TOTAL(CASE WHEN TUTAR_TUR THEN H_TUTAR END), "
                                         "TOTAL(CASE WHEN NOT TUTAR_TUR THEN H_TUTAR END) FROM c_hrkt "
                                         "WHERE CARINO = 1 AND ISL_TRH < '2024-01-01' GROUP BY 1"));
        carried.open();
        db::Query running(
            c.database(),
            QStringLiteral("SELECT AUTO_CHAREKETNO, SUM(CASE WHEN TUTAR_TUR THEN H_TUTAR ELSE -H_TUTAR END) "
                           "OVER (PARTITION BY H_PARABIRIMI ORDER BY ISL_TRH, ISL_SAAT, rowid) FROM c_hrkt "
                           "WHERE CARINO = 1 AND ISL_TRH >= '2024-01-01' ORDER BY ISL_TRH, ISL_SAAT, rowid"));
        running.open();
        double last = 0;
        for (running.first(); !running.eof(); running.next())
            last = running.field(1).asFloat();
        benchmark::DoNotOptimize(last);
    }
}

void BM_ReportFirstRows_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table view(c.database(), QStringLiteral("c_hrkt"));
    view.setIndexName(QStringLiteral("i_islemtarihi"));
    view.open();
    for (auto _ : state)
        rereadFirstRows(view, 3);
}

void BM_ReportFirstRows_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    for (auto _ : state) {
        plainFirstRows(c.database(), QStringLiteral("SELECT COUNT(*) FROM c_hrkt"),
                       QStringLiteral("SELECT * FROM c_hrkt ORDER BY ISL_TRH, ISL_SAAT, rowid LIMIT 40"));
    }
}

void BM_ReportTotals_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table view(c.database(), QStringLiteral("c_hrkt"));
    view.open();
    const bool inOwn = state.range(0) == 1;
    for (auto _ : state)
        accounts::writeTotals(c.data().ch_tmp(), accounts::listedMovementTotals(view, QStringLiteral("TL"), inOwn));
}

void BM_ReportTotals_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    // In own currency a movement counts with its own-currency amount, or its foreign amount in
    // its foreign currency when it has none.
    const QString sql = state.range(0) == 1
        ? QStringLiteral("SELECT CASE WHEN KPB_TUTAR > 0 THEN 'TL' WHEN DOVIZ_TUTAR > 0 THEN DOVIZ_SIMGE END, "
                         "TOTAL(CASE WHEN TUTAR_TUR THEN CASE WHEN KPB_TUTAR > 0 THEN KPB_TUTAR ELSE DOVIZ_TUTAR END "
                         "END), TOTAL(CASE WHEN NOT TUTAR_TUR THEN CASE WHEN KPB_TUTAR > 0 THEN KPB_TUTAR ELSE "
                         "DOVIZ_TUTAR END END) FROM c_hrkt GROUP BY 1")
        : QStringLiteral("SELECT H_PARABIRIMI, TOTAL(CASE WHEN TUTAR_TUR THEN H_TUTAR END), "
                         "TOTAL(CASE WHEN NOT TUTAR_TUR THEN H_TUTAR END) FROM c_hrkt GROUP BY 1");
    for (auto _ : state) {
        db::Query q(c.database(), sql);
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}

BENCHMARK_PAIR(BM_StatementFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(BM_StatementTotals)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(BM_ReportFirstRows)->Unit(benchmark::kMillisecond);
// Argument 0: as recorded; 1: in own currency.
BENCHMARK_PAIR(BM_ReportTotals)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { theCompany.reset(); });
}
