// The cash book of a year: 200,000 account movements of 2025 over 2,000 accounts in TL and USD (a
// tenth invoice postings that the cash book leaves out, a twentieth received cheques marked
// collected, which count on their due date), listed in linked mode from 01.07.2025, each against
// the same work in plain SQL in the same run:
//   FirstRows:       the listing counted and its first 40 rows read as the lazy grid reads them.
//   CarriedTotals:   the carry-over before the start, the general and list totals per kind and
//                    currency with every listed movement's running balance, written into the
//                    three total tables.

#include <benchmark/benchmark.h>

#include "accounts/cash_book.h"
#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "first_rows.h"
#include "ui/criteria_builder.h"

namespace {

constexpr int kAccounts = 2000;
constexpr int kMovements = 200000;

void fill(const db::Database& d)
{
    bench::fillAndAnalyze(
        d,
        {bench::numberedAccountsSql(kAccounts),
         // i % 10 = 0: invoice posting ("F", "Fatura"); i % 20 = 5: a collected cheque due 10 days later.
         QStringLiteral(
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
             "INSERT INTO c_hrkt (CARINO, ISLENDIGI_YER, ISL_TUR, LOGICAL1, ISL_TRH, ISL_SAAT, VADE_TRH, TIME1, "
             "TUTAR_TUR, ISLEM, HESAP, KPB_TUTAR, DOVIZ_TUTAR, DOVIZ_SIMGE, H_TUTAR, H_PARABIRIMI, CARIADISOYADI) "
             "SELECT (i % %2) + 1, CASE WHEN i % 10 = 0 THEN 'F' END, "
             "CASE WHEN i % 10 = 0 THEN 'Fatura' WHEN i % 20 = 5 THEN 'Çek' ELSE 'Nakit' END, i % 20 = 5, "
             "date('2025-01-01', '+' || (i * 365 / %1) || ' days'), "
             "substr('0' || (8 + i % 10), -2, 2) || ':' || substr('0' || (i % 60), -2, 2) || ':00', "
             "CASE WHEN i % 20 = 5 THEN date('2025-01-01', '+' || (i * 365 / %1 + 10) || ' days') END, "
             "CASE WHEN i % 20 = 5 THEN '10:00:00' END, "
             "i % 3 = 0, i % 4 <> 0, i % 4 = 0, CASE WHEN i % 4 = 0 THEN 0 ELSE 10 + i % 90 END, "
             "CASE WHEN i % 4 = 0 THEN 1 + i % 9 ELSE 0 END, CASE WHEN i % 4 = 0 THEN 'USD' END, "
             "CASE WHEN i % 4 = 0 THEN 1 + i % 9 ELSE 10 + i % 90 END, "
             "CASE WHEN i % 4 = 0 THEN 'USD' ELSE 'TL' END, 'Cari ' || ((i % %2) + 1) FROM n")
             .arg(kMovements)
             .arg(kAccounts)});
}

LazyFixture<BenchCompany> theCompany([] { return companyInTl(QStringLiteral("KASA"), fill); });

accounts::CashWindow window()
{
    accounts::CashWindow w;
    w.startDate = QDate(2025, 7, 1);
    return w;
}

// The listing as the cash book builds it in linked mode from the start date: the posting rows left
// out and the window on each movement's cash moment, in date order.
void openListing(db::Table& view)
{
    ui::CriteriaBuilder b;
    b.checkedCondition(accounts::cashBookCountedRows());
    b.checkedCondition(accounts::cashBookLinkedWindow(window()));
    view.setIndexName(QStringLiteral("i_islemtarihi"));
    if (!view.isActive())
        view.open();
    view.setFilter(b.filter());
    view.setFiltered(true);
}

// The same rows by hand.
const QString kCounted =
    QStringLiteral("NOT ((COALESCE(ISLENDIGI_YER, '') = 'T' AND COALESCE(ISL_TUR, '') = 'Taksit') OR "
                   "(COALESCE(ISLENDIGI_YER, '') = 'F' AND COALESCE(ISL_TUR, '') = 'Fatura'))");
const QString kCollected = QStringLiteral("(LOGICAL1 = 1 AND COALESCE(ISL_TUR, '') <> 'Nakit')");
const QString kListed = kCounted + QStringLiteral(" AND ((") + kCollected
    + QStringLiteral(" AND VADE_TRH >= '2025-07-01') OR (NOT ") + kCollected
    + QStringLiteral(" AND ISL_TRH >= '2025-07-01'))");
const QString kCarried = kCounted + QStringLiteral(" AND ((") + kCollected
    + QStringLiteral(" AND VADE_TRH < '2025-07-01') OR (NOT ") + kCollected
    + QStringLiteral(" AND ISL_TRH < '2025-07-01'))");

void BM_CashBookFirstRows_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table& view = c.data().c_hrkt_2();
    openListing(view);
    const int name = view.fieldByName(QStringLiteral("CARIADISOYADI")).index();
    for (auto _ : state)
        rereadFirstRows(view, name);
}

void BM_CashBookFirstRows_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    for (auto _ : state)
        plainFirstRows(c.database(), QStringLiteral("SELECT COUNT(*) FROM c_hrkt WHERE ") + kListed,
                       QStringLiteral("SELECT * FROM c_hrkt WHERE ") + kListed
                           + QStringLiteral(" ORDER BY ISL_TRH, ISL_SAAT, rowid LIMIT 40"));
}

void BM_CashBookCarriedTotals_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table& view = c.data().c_hrkt_2();
    openListing(view);
    const QString own = QStringLiteral("TL");
    for (auto _ : state) {
        std::vector<accounts::CashGroup> carried = accounts::cashCarryOver(
            view, accounts::cashBookCarryOver(window(), true), accounts::CashAmounts::AccountCurrency, own);
        accounts::writeCashGroups(c.data().devir_ch_tmp(), carried);
        const accounts::CashBookTotals totals =
            accounts::cashBookTotals(view, carried, accounts::CashAmounts::AccountCurrency, own);
        accounts::writeCashGroups(c.data().ch_tmp(), totals.general);
        accounts::writeCashGroups(c.data().cb_tmp2(), totals.list, QStringLiteral("Liste"));
        benchmark::DoNotOptimize(totals.running.size());
    }
}

void BM_CashBookCarriedTotals_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    const QString kind = QStringLiteral("CASE WHEN LOGICAL1 = 1 THEN 'Nakit' ELSE ISL_TUR END");
    for (auto _ : state) {
        db::Query carried(c.database(),
                          QStringLiteral("SELECT H_PARABIRIMI, %1, TOTAL(CASE WHEN TUTAR_TUR THEN H_TUTAR END), "
                                         "TOTAL(CASE WHEN NOT TUTAR_TUR THEN H_TUTAR END) FROM c_hrkt "
                                         "WHERE %2 GROUP BY 1, 2")
                              .arg(kind, kCarried));
        carried.open();
        db::Query running(
            c.database(),
            QStringLiteral("SELECT AUTO_CHAREKETNO, SUM(CASE WHEN TUTAR_TUR THEN -H_TUTAR ELSE H_TUTAR END) "
                           "OVER (PARTITION BY H_PARABIRIMI, %1 ORDER BY ISL_TRH, ISL_SAAT, rowid) FROM c_hrkt "
                           "WHERE %2 ORDER BY ISL_TRH, ISL_SAAT, rowid")
                .arg(kind, kListed));
        running.open();
        double last = 0;
        for (running.first(); !running.eof(); running.next())
            last = running.field(1).asFloat();
        benchmark::DoNotOptimize(last);
    }
}

BENCHMARK_PAIR(BM_CashBookFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(BM_CashBookCarriedTotals)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { theCompany.reset(); });
}
