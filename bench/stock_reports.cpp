// The stock reports' own hot paths on a company with 1,000,000 stock movements over 20,000 stocks
// (100,000 of them on stock 1) and 100,000 cards, each against the same work done by plain SQL in
// the same run:
//   FirstRows:       the movement report's filter run on Data.s_hrkt_2 (TÜMÜ: the typed filter, the
//                    currency subtotals, the count) and the first 40 rows as the lazy grid reads them.
//   ListOnly:        the same without the subtotals: the filter, the count and the first 40 rows.
//   RunningBalance:  the carried-over running balance of stock 1 (100,000 movements in date order
//                    after its carried-over quantities).
//   Valuation:       the inventory valuation per currency over the 100,000 cards.
//   Grouping:        the grouped movements per currency and stock over all 1,000,000 movements into
//                    sg_hrkt.

#include <benchmark/benchmark.h>
#include <vector>

#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "first_rows.h"
#include "stock/grouped_movements.h"
#include "stock/inventory_report.h"
#include "stock/movement_report.h"
#include "ui/criteria_builder.h"
#include "ui/report_subtotals.h"

namespace {

// Measures five stock report jobs twice over one seeded database, once through the table layer
// with the report functions and once as direct SQL. The seed values are computed from row numbers,
// so the results can be worked out by hand. One opened company is shared by all the benchmarks,
// and what one leaves on a shared table the next one meets: three layer functions therefore put
// the index name back after their loop, while the other two read movements through tables of their
// own. Work placed before a timing loop is setup and stays out of the times.
constexpr int kCards = 100000;
// Movements refer to stocks 1 to 20,000 only, so the other 80,000 cards have none.
constexpr int kStocks = 20000;
constexpr int kMovements = 1000000;
// The number of leading movements put on stock 1. The spread of the rest gives it 45 more (i =
// 120,000, 140,000 and so on to 1,000,000), so its walk reads 100,045 rows.
constexpr int kOneStock = 100000;

// Row i of the cards and of the movements depends on nothing but i, which keeps the data equal
// from run to run. In the SQL a space must follow each modulo sign: QString::arg takes a percent
// sign with a digit right after it for a place marker.
void fill(const db::Database& d)
{
    // Movement 12, for example, is outgoing (12 % 3 = 0) with quantity 1 + 12 % 7 = 6, currency
    // USD (12 % 4 = 0), amount 0.05 * 6 = 0.3 and OZELKODU 12 % 11 = 1. Each fifth movement has
    // 'x' there instead, so the grouping also meets codes that are no number. The three sh_bky
    // rows give stock 1 an opening quantity of 0 + 1 + 2 = 3, and 3 in the second unit.
    bench::fillAndAnalyze(
        d,
        {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO stok (AUTO_STOKNO, STOKKODU, CINSI, GRUBU, BIRIMI, KALAN_MIKTAR, KPB_ALIS, "
                        "KPB_SATIS_1, DOVIZ_ALIS, DOVIZ_PARASIMGE, DOVIZFIYATLARINI_KULLAN, A_KDV, A_ISK, "
                        "FIYATLARA_KDV_DHL_HRC) SELECT i, 'S' || i, 'Stok Kartı ' || i, 'Grup ' || (i % 50), "
                        "'Adet', i % 90 - 5, i % 13 + 0.5, i % 17 + 1.25, i % 7 + 0.1, "
                        "CASE WHEN i % 3 = 0 THEN 'USD' ELSE 'EUR' END, i % 5 = 0, 18, i % 4 * 5, i % 2 FROM n")
             .arg(kCards),
         // Movements: the first 100,000 on stock 1, the rest spread over the 20,000 stocks.
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO s_hrkt (STOKNO, STOKKODU, STOKCINSI, STOKGRUBU, BIRIM, ISL_TUR, ISL_TRH, "
                        "ISL_SAAT, TUTAR_TUR, MIKTAR, BIRIM2_MIKTARI, KPB_TUTARI, H_TUTARI, H_PARASIMGE, DEPONO, "
                        "OZELKODU) SELECT CASE WHEN i <= %3 THEN 1 ELSE (i % %2) + 1 END, 'S' || i % %2, "
                        "'Stok', 'Grup ' || (i % 50), 'Adet', 'Nakit', "
                        "date('2025-01-01', '+' || (i % 365) || ' days'), '10:00:00', i % 3 = 0, 1 + i % 7, "
                        "i % 2, 2 * (1 + i % 7), CASE WHEN i % 4 = 0 THEN 0.05 ELSE 2 END * (1 + i % 7), "
                        "CASE WHEN i % 4 = 0 THEN 'USD' WHEN i % 9 = 0 THEN 'EUR' ELSE 'TL' END, "
                        "'Depo' || (i % 20), CASE WHEN i % 5 = 0 THEN 'x' ELSE i % 11 END FROM n")
             .arg(kMovements)
             .arg(kStocks)
             .arg(kOneStock),
         QStringLiteral("INSERT INTO sh_bky (STOKNO, DEPONO, DEV_MIKTAR, BIRIM2_DEV_MIKTAR) "
                        "SELECT 1, 'Depo' || i, i, 1 FROM (SELECT 0 AS i UNION ALL SELECT 1 UNION ALL SELECT 2)")});
}

LazyFixture<BenchCompany> theCompany([] { return openedCompany(QStringLiteral("BENCH"), fill); });

void BM_FirstRows_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table& view = c.data().s_hrkt_2();
    view.setIndexName(QStringLiteral("i_isl_trh"));
    db::Table& sums = c.data().sh_tmp();
    // Built once before the loop, so the times hold the use of the subtotal plan but not its
    // making.
    const ui::SubtotalSpec plan = stock::movementSubtotalSpec(QStringLiteral("TL"));
    for (auto _ : state) {
        // The builder gets no criteria, which is why the SQL side counts and lists s_hrkt without
        // a WHERE.
        view.setFilter(ui::CriteriaBuilder().filter());
        view.setFiltered(true);
        ui::computeSubtotals(view, sums, plan, false);
        readFirstRows(view, 3);
    }
    // Only the index name is put back; the filter and its flag stay set on the shared view.
    view.setIndexName(QString());
}

void BM_FirstRows_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    for (auto _ : state) {
        // The three queries are built inside the loop, so their preparation counts as part of the
        // plain side's time. A CASE without ELSE yields NULL, which TOTAL skips, and TOTAL returns
        // 0.0 where SUM would return NULL for a currency with no row in one direction.
        db::Query sums(c.database(),
                       QStringLiteral("SELECT H_PARASIMGE, TOTAL(CASE WHEN TUTAR_TUR THEN MIKTAR END), "
                                      "TOTAL(CASE WHEN NOT TUTAR_TUR THEN MIKTAR END), "
                                      "TOTAL(CASE WHEN TUTAR_TUR THEN BIRIM2_MIKTARI END), "
                                      "TOTAL(CASE WHEN NOT TUTAR_TUR THEN BIRIM2_MIKTARI END), "
                                      "TOTAL(CASE WHEN TUTAR_TUR THEN H_TUTARI END), "
                                      "TOTAL(CASE WHEN NOT TUTAR_TUR THEN H_TUTARI END) FROM s_hrkt GROUP BY 1"));
        db::Query count(c.database(), QStringLiteral("SELECT COUNT(*) FROM s_hrkt"));
        // The rowid settles ties, and here it decides the whole page: about 2,740 movements share
        // each date, so all 40 rows are of 2025-01-01, from i = 365, 730 and so on to 14,600.
        db::Query page(c.database(), QStringLiteral("SELECT * FROM s_hrkt ORDER BY ISL_TRH, rowid LIMIT 40"));
        sums.open();
        count.open();
        page.open();
        benchmark::DoNotOptimize(sums.recordCount());
        benchmark::DoNotOptimize(count.field(0).asFloat());
        benchmark::DoNotOptimize(page.recordCount());
    }
}

void BM_ListOnly_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table& view = c.data().s_hrkt_2();
    view.setIndexName(QStringLiteral("i_isl_trh"));
    for (auto _ : state)
        filteredFirstRows(view, ui::CriteriaBuilder().filter(), 3);
    view.setIndexName(QString());
}

void BM_ListOnly_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    for (auto _ : state) {
        plainFirstRows(c.database(), QStringLiteral("SELECT COUNT(*) FROM s_hrkt"),
                       QStringLiteral("SELECT * FROM s_hrkt ORDER BY ISL_TRH, rowid LIMIT 40"));
    }
}

void BM_RunningBalance_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    // A table object of its own, so the filter and index set below do not reach the shared s_hrkt
    // tables.
    db::Table movements(c.database(), QStringLiteral("s_hrkt"));
    movements.setIndexName(QStringLiteral("i_isl_trh"));
    movements.open();
    ui::CriteriaBuilder b;
    b.exact(QStringLiteral("STOKNO"), QStringLiteral("1"));
    movements.setFilter(b.filter());
    movements.setFiltered(true);
    db::Table variants(c.database(), QStringLiteral("sh_bky"));
    variants.setIndexName(QStringLiteral("i_stokno"));
    variants.open();
    // The same value at both ends keeps the opening rows to stock 1, matching the filter on the
    // movements.
    variants.setRange({1.0}, {1.0});
    // One object serves all iterations, so compute runs again on an object that already holds a
    // result.
    stock::RunningBalance balance;
    for (auto _ : state) {
        balance.compute(movements, variants);
        benchmark::DoNotOptimize(balance.carriedOver().first);
    }
}

void BM_RunningBalance_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    for (auto _ : state) {
        db::Query start(c.database(),
                        QStringLiteral("SELECT TOTAL(DEV_MIKTAR), TOTAL(BIRIM2_DEV_MIKTAR) FROM sh_bky "
                                       "WHERE STOKNO = 1"));
        start.open();
        // Both balances start from the opening quantities, 3 and 3 with the seeded rows. In date
        // order the first movements are i = 365 (in, 2), 730 (in, 3) and 1,095 (out, 4), so q runs
        // 3, 5, 8, 4.
        double q = start.field(0).asFloat();
        double q2 = start.field(1).asFloat();
        start.close();
        db::Query walk(c.database(),
                       QStringLiteral("SELECT AUTO_STOKHAREKETNO, TUTAR_TUR, MIKTAR, BIRIM2_MIKTARI FROM "
                                      "s_hrkt WHERE STOKNO = 1 ORDER BY ISL_TRH, rowid"));
        walk.open();
        // Holds each movement's key with the balance after it, so the plain side also produces a
        // balance per row and not just the final sum.
        std::vector<std::pair<qint64, double>> sums;
        sums.reserve(kOneStock);
        for (walk.first(); !walk.eof(); walk.next()) {
            // A set TUTAR_TUR marks an outgoing movement, whose quantities are taken off both
            // balances.
            const double sign = walk.field(1).asInteger() ? -1 : 1;
            q += sign * walk.field(2).asFloat();
            q2 += sign * walk.field(3).asFloat();
            sums.emplace_back(walk.field(0).asInteger(), q);
        }
        // Without these two calls the compiler could drop the sums, as nothing else reads them.
        benchmark::DoNotOptimize(sums.data());
        benchmark::DoNotOptimize(q2);
    }
}

void BM_Valuation_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table& cards = c.data().stok();
    cards.setIndexName(QStringLiteral("i_cinsi")); // the screen's default order
    db::Table& totals = c.data().sb_tmp();
    // The library may call this function several times while it looks for an iteration count, and
    // the company is shared, so the table can be open already.
    if (!totals.isActive())
        totals.open();
    for (auto _ : state)
        stock::valuationTotals(cards, totals, QStringLiteral("TL"));
    cards.setIndexName(QString());
}

void BM_Valuation_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    for (auto _ : state) {
        // The inner SELECT picks the price P once, and the outer one sums the value without and
        // with VAT, each after the discount. Card 15 has quantity 10, the USD price 1.1 with VAT
        // included, VAT 18 and discount 15: it adds 11 / 1.18 * 0.85 = 7.92 to the first sum and
        // 11 * 0.85 = 9.35 to the second. The divisor 100.0 keeps the division in floating point;
        // with integers 118 / 100 would be 1.
        db::Query q(
            c.database(),
            QStringLiteral("SELECT CASE WHEN DOVIZFIYATLARINI_KULLAN THEN DOVIZ_PARASIMGE ELSE 'TL' END, "
                           "TOTAL(CASE WHEN FIYATLARA_KDV_DHL_HRC THEN KALAN_MIKTAR * P / ((A_KDV + 100) / 100.0) "
                           "ELSE KALAN_MIKTAR * P END * (100 - A_ISK) / 100.0), "
                           "TOTAL(CASE WHEN FIYATLARA_KDV_DHL_HRC THEN KALAN_MIKTAR * P ELSE KALAN_MIKTAR * P * "
                           "(A_KDV + 100) / 100.0 END * (100 - A_ISK) / 100.0) "
                           "FROM (SELECT *, CASE WHEN DOVIZFIYATLARINI_KULLAN THEN DOVIZ_ALIS ELSE KPB_ALIS END "
                           "AS P FROM stok) GROUP BY 1"));
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}

void BM_Grouping_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table movements(c.database(), QStringLiteral("s_hrkt"));
    movements.setIndexName(QStringLiteral("i_isl_trh"));
    movements.open();
    db::Table& grouped = c.data2().sg_hrkt();
    for (auto _ : state)
        benchmark::DoNotOptimize(stock::groupMovements(movements, grouped, stock::Grouping::ByStock));
}

void BM_Grouping_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    for (auto _ : state) {
        // The delete and the insert share one transaction, so the old groups and the new ones
        // change places in a single commit, which is timed too.
        db::Transaction t(c.database());
        // Empties the table first, or each iteration would add its groups to those of the one
        // before.
        bench::exec(c.database(), QStringLiteral("DELETE FROM sg_hrkt"));
        // The seed gives 35,002 groups: 5,000 stocks have USD only, 15,000 have both EUR and TL,
        // and stock 1 has EUR and TL besides its USD. The GLOB test lets through codes without a
        // non-digit, so 'x' adds nothing while '7' adds 7. STOKKODU, STOKCINSI and BIRIM are not
        // grouped, so SQLite takes them from some row of the group.
        bench::exec(
            c.database(),
            QStringLiteral(
                "INSERT INTO sg_hrkt (HESAP, STOK_NO, STOK_KODU, STOK_CINSI, STOK_GIREN_MIKTAR, "
                "STOK_CIKAN_MIKTAR, STOK_GIRIS_TUTAR_TOP, STOK_CIKIS_TUTAR_TOP, NUMBER1, NUMBER2, ALPHA5) "
                "SELECT H_PARASIMGE, STOKNO, STOKKODU, STOKCINSI, TOTAL(CASE WHEN NOT TUTAR_TUR THEN MIKTAR END), "
                "TOTAL(CASE WHEN TUTAR_TUR THEN MIKTAR END), TOTAL(CASE WHEN NOT TUTAR_TUR THEN H_TUTARI END), "
                "TOTAL(CASE WHEN TUTAR_TUR THEN H_TUTARI END), "
                "TOTAL(CASE WHEN TUTAR_TUR AND OZELKODU NOT GLOB '*[^0-9]*' THEN CAST(OZELKODU AS INTEGER) END), "
                "TOTAL(CASE WHEN NOT TUTAR_TUR AND OZELKODU NOT GLOB '*[^0-9]*' THEN CAST(OZELKODU AS INTEGER) END), "
                "BIRIM FROM s_hrkt GROUP BY H_PARASIMGE, STOKNO"));
        t.commit();
    }
}

BENCHMARK_PAIR(BM_FirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(BM_ListOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(BM_RunningBalance)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(BM_Valuation)->Unit(benchmark::kMillisecond);
// A fixed count of three keeps the library from choosing its own number of passes over the million
// movements.
BENCHMARK_PAIR(BM_Grouping)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The callback empties the shared fixture, which is a namespace-level object and would
    // otherwise keep the company until static destruction.
    return runBenchmarks(argc, argv, [] { theCompany.reset(); });
}
