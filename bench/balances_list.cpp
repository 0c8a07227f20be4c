// The balances list opened on 10,000 or 100,000 accounts (the argument) with balance rows in 5
// currencies (50,000 or 500,000 rows), each against the same work in plain SQL in the same run
// (counter peak_MB: the peak memory a run added):
//   Open:   the screen Trc_bky_F made and shown as the menu opens it (every account listed by "TÜMÜ",
//           the totals per currency written into cb_tmp), then the first 40 rows read as the grid
//           reads them with each account's own-currency balance; the screen closed again.
//   Relist: "FİLTRELE" again on the open screen with the debtors only ("BORÇLULAR").

#include <QComboBox>
#include <benchmark/benchmark.h>

#include "accounts/forms/rc_bky_U.h"
#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "peak_memory.h"

namespace {

constexpr int kPage = 40;

void fill(const db::Database& d, int accounts)
{
    bench::fillAndAnalyze(
        d,
        {QStringLiteral("INSERT INTO dvz_brm (SIMGESI, ADI) VALUES ('USD', 'Dolar'), ('EUR', 'Avro'), "
                        "('GBP', 'Sterlin'), ('CHF', 'Frank')"),
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO cari (AUTO_CARINO, CARIKODU, ADI, SOYADI, TICARIUNVANI, GRUBU, KAYITTARIHI) "
                        "SELECT i, 'C' || i, 'Ad ' || (i * 7919 % %1), 'Soyad ' || i, 'Cari ' || i, 'Müşteri', "
                        "'2024-01-01' FROM n")
             .arg(accounts),
         // Each account: a row per currency, debit, credit or zero by turns.
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1), "
                        "s(k, symbol) AS (VALUES (0, 'TL'), (1, 'USD'), (2, 'EUR'), (3, 'GBP'), (4, 'CHF')) "
                        "INSERT INTO bakiye (CARINO, PARASIMGE, HAREKET_BORC, HAREKET_ALACAK, TOPLAM_BORC, "
                        "TOPLAM_ALACAK, TOPLAM_BAKIYE, TOPLAM_BAKIYETUR) "
                        "SELECT i, symbol, 100 + (i + k) % 50, 100, 100 + (i + k) % 50, 100, (i + k) % 50, "
                        "CASE WHEN (i + k) % 50 = 0 THEN 'SIFIR' ELSE 'BORÇ' END FROM n, s ORDER BY i, k")
             .arg(accounts),
         QStringLiteral("UPDATE bakiye SET TOPLAM_BAKIYETUR = 'ALACAK' WHERE (CARINO + 1) % 3 = 0 AND "
                        "TOPLAM_BAKIYETUR = 'BORÇ'")});
}

SizedFixture<BenchCompany> theCompany([](int accounts) {
    return companyInTl(QStringLiteral("BAKIYE"), [accounts](const db::Database& d) { fill(d, accounts); });
});

void readFirstRows(db::Table& cari)
{
    const int balance = cari.fieldByName(QStringLiteral("TL_BAKIYESI")).index();
    const int title = cari.fieldByName(QStringLiteral("TICARIUNVANI")).index();
    benchmark::DoNotOptimize(cari.recordCount());
    for (int r = 1; r <= kPage; ++r) {
        benchmark::DoNotOptimize(cari.valueAt(r, balance));
        benchmark::DoNotOptimize(cari.valueAt(r, title));
    }
}

void BM_BalancesListOpen_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany(int(state.range(0)));
    for (auto _ : state) {
        const qint64 base = bench::resetPeak();
        Trc_bky_F list(c.data(), Trc_bky_F::Hooks{});
        list.show();
        readFirstRows(c.data().cari());
        list.close();
        bench::reportPeak(state, base);
    }
}

// The page of the grid with each account's own-currency balance, the count and the totals.
void plainList(const db::Database& database, const QString& where)
{
    db::Query count(database, QStringLiteral("SELECT COUNT(*) FROM cari c WHERE ") + where);
    db::Query page(database,
                   QStringLiteral("SELECT c.*, b.TOPLAM_BAKIYE, b.TOPLAM_BAKIYETUR FROM cari c LEFT JOIN bakiye b ON "
                                  "b.CARINO = c.AUTO_CARINO AND b.PARASIMGE = 'TL' WHERE ")
                       + where + QStringLiteral(" ORDER BY c.ADI COLLATE TR_NOCASE, c.rowid LIMIT 40"));
    db::Query totals(database,
                     QStringLiteral("SELECT b.PARASIMGE, TOTAL(CASE WHEN b.TOPLAM_BAKIYETUR = 'BORÇ' THEN "
                                    "b.TOPLAM_BAKIYE END), TOTAL(CASE WHEN b.TOPLAM_BAKIYETUR = 'ALACAK' THEN "
                                    "b.TOPLAM_BAKIYE END) FROM bakiye b WHERE b.CARINO IN (SELECT AUTO_CARINO "
                                    "FROM cari c WHERE ")
                         + where + QStringLiteral(") GROUP BY 1"));
    count.open();
    page.open();
    totals.open();
    benchmark::DoNotOptimize(count.field(0).asFloat());
    benchmark::DoNotOptimize(page.recordCount());
    benchmark::DoNotOptimize(totals.recordCount());
}

void BM_BalancesListOpen_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany(int(state.range(0)));
    for (auto _ : state) {
        const qint64 base = bench::resetPeak();
        plainList(c.database(), QStringLiteral("COALESCE(c.CARIKODU, '') <> 'EXCHANGE'"));
        bench::reportPeak(state, base);
    }
}

void BM_BalancesListDebtors_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany(int(state.range(0)));
    Trc_bky_F list(c.data(), Trc_bky_F::Hooks{});
    list.show();
    list.combo(QStringLiteral("ComboBox_bakiyedurumu"))->setCurrentText(QStringLiteral("BORÇLULAR"));
    for (auto _ : state) {
        list.filterClicked();
        readFirstRows(c.data().cari());
    }
    list.close();
}

void BM_BalancesListDebtors_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany(int(state.range(0)));
    for (auto _ : state)
        plainList(c.database(),
                  QStringLiteral("COALESCE(c.CARIKODU, '') <> 'EXCHANGE' AND c.AUTO_CARINO IN "
                                 "(SELECT CARINO FROM bakiye WHERE TOPLAM_BAKIYETUR = 'BORÇ')"));
}

// One size at a time (--benchmark_filter='/100000'): a sized fixture builds one company at a time.
BENCHMARK_PAIR(BM_BalancesListOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(BM_BalancesListDebtors)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { theCompany.reset(); });
}
