// The production reports on a company of 100,000 productions (10,000 of them orders, each with
// nine productions delivered against it) and 1,000,000 part rows, each against the same work in
// plain SQL in the same run:
//   ListFirstRows:   the production list as it opens (orders hidden, by production date): its
//                    count and the first 40 rows as the lazy grid reads them.
//   ListSubtotals:   its subtotals per currency (one GROUP BY over the listed rows, the few result
//                    rows written to ru_tmp).
//   PartsFirstRows:  the inputs report as it opens (order rows hidden, by production date): the
//                    count and the first rows; PartsFirstPage the first rows alone, as the screen
//                    paints them before it counts.
//   PartsSubtotals:  its VAT-inclusive subtotals per currency into ruh_tmp.
//   OrderCompletion: the 10,000 orders' ordered, received and outstanding quantities worked out and
//                    written into the work table (two GROUP BYs, the matching in memory, one
//                    transaction), against one INSERT … SELECT with the deliveries joined.

#include <benchmark/benchmark.h>

#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "db/query.h"
#include "db/table.h"
#include "first_rows.h"
#include "production/order_completion.h"
#include "production/report_subtotals.h"
#include "ui/criteria_builder.h"

namespace {

// Times the production reports in pairs, the program's own code (_Layer) against plain statements
// (_Sql) on the same filled company. The list and parts benchmarks open a table of their own
// through openView, with the rows chosen by listFilter or partsFilter, so their index and filter
// go away with it. The subtotals and the order completion also write into work tables of the
// shared company, which keep the last run's rows. The SQL texts repeat the conditions of the
// filters, so a change to one side must be made on the other too.
constexpr int kProductions = 100000;
constexpr int kParts = 1000000;
constexpr int kOrderEvery = 10; // every tenth production is an order: 10,000 orders
// The HESAP value that marks an order. fill and orderCompletionRows take it from here, but the
// filter text and the SQL statements spell the word out again, so they must change with it.
const QString kOrderWord = QStringLiteral("Sipariş");

// Order 10 carries the document number SP-1, and so do productions 11 to 19, its deliveries. Two
// edges follow from i / 10: productions 1 to 9 carry SP-0, which has no order, and order 100,000
// has no deliveries because the numbering stops there. Rows whose number divides by 97 get UR_TURU
// = 0.
void fill(const db::Database& d)
{
    // Each production receives ten part rows, as URNO is i % 100000 + 1. LOGICAL5 repeats the
    // order test on that number: part 9 belongs to production 10, an order, and is marked. The two
    // tests must agree, or the parts report would hide the wrong rows. UR_TURU of a part follows
    // the part's own number, not its production's.
    bench::fillAndAnalyze(
        d,
        {
            bench::numberedAccountsSql(50),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                           "INSERT INTO stok (AUTO_STOKNO, STOKKODU, CINSI, BIRIMI, KALAN_MIKTAR) "
                           "SELECT i, 'S' || i, 'Ürün ' || i, 'Adet', i % 90 FROM n"),
            // Production i belongs to order i / 10; the order itself is the tenth. Subcontractor 0
            // (in-house) for one group in fifty; every fourth production priced and held in dollars.
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO uretim (UR_TURU, HESAP, UR_TARIHI, UR_SAATI, UR_NO, UR_KODU, UR_EVRAKNO, "
                "UR_STOKAUTONO, UR_STOKCINSI, UR_STOKBIRIMI, UR_STOKMIKTARI, UR_STOKFIRESI, FASONCU_AUTO_NO, "
                "FASON_URETIM, UR_KPB_GENELMALIYET, UR_KPB_BIRIMMALIYET, UR_KPB_KDVTUTAR, UR_DVZ_GENELMALIYET, "
                "DVZ_FYTLNDRMS, C_HESAP, DVZ_SIMGE) "
                "SELECT i % 97 <> 0, CASE WHEN i % %2 = 0 THEN '%3' WHEN i % 7 = 0 THEN 'Kapalı' "
                "ELSE 'Tamamlandı' END, date('2025-01-01', '+' || (i % 365) || ' days'), '10:00:00', "
                "'U' || i, 'K' || i, 'SP-' || (i / %2), (i / %2) % 1000 + 1, 'Ürün', 'Adet', "
                "CASE WHEN i % %2 = 0 THEN 9 * (1 + i % 5) ELSE 1 + i % 5 END, (i % 3) * 0.25, (i / %2) % 50, "
                "(i / %2) % 50 <> 0, 100 + i % 50, 10 + i % 5, 18, 3 + i % 7, i % 4 = 0, i % 4 = 0, "
                "CASE WHEN i % 4 = 0 THEN 'USD' END FROM n")
                .arg(kProductions)
                .arg(kOrderEvery)
                .arg(kOrderWord),
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO u_hrkt (URNO, STOKNO, CINSI, MIKTAR, KPB_FIYATI, KPB_STR_TOP, DVZ_STR_TOP, "
                "KDV_YUZDE, KDV_DHL_HRC, HESAP, DVZ_SMG, ISLEM, UR_TURU, LOGICAL5, UR_TAR, UR_SAAT, "
                "CARINO, CARI_ADI) "
                "SELECT (i % %2) + 1, i % 1000 + 1, 'Parça', 1 + i % 7, 2.5, 2.5 * (1 + i % 7), "
                "0.08 * (1 + i % 7), 18, i % 3 = 0, i % 5 = 0, CASE WHEN i % 5 = 0 THEN 'USD' END, "
                "i % 5 <> 0, i % 97 <> 0, (i % %2 + 1) % %3 = 0, date('2025-01-01', '+' || (i % 365) || ' days'), "
                "'10:00:00', i % 1000 + 1, 'Ürün' FROM n")
                .arg(kParts)
                .arg(kProductions)
                .arg(kOrderEvery),
        });
}

// Shared by all the benchmarks below, so the million part rows are filled in once for them.
LazyFixture<BenchCompany> theCompany([] { return companyInTl(QStringLiteral("BENCH"), fill); });

// The production list as it opens: orders hidden, by production date.
db::Filter listFilter()
{
    ui::CriteriaBuilder b;
    // The condition is given twice, as text and as a term, and the two must say the same. It
    // leaves 90,000 of the 100,000 productions.
    b.fixed(QStringLiteral("HESAP<>'Sipariş'"), {{QStringLiteral("HESAP"), db::FilterTerm::Op::NotEqual, kOrderWord}});
    return b.filter();
}

// Leaves out the parts of orders, a tenth of the rows, so 900,000 remain. The SQL side writes the
// same condition as NOT LOGICAL5.
db::Filter partsFilter()
{
    ui::CriteriaBuilder b;
    b.fixed(QStringLiteral("LOGICAL5<>True"), {{QStringLiteral("LOGICAL5"), db::FilterTerm::Op::NotEqual, true}});
    return b.filter();
}

// The benchmarks that time the filtering pass an empty filter here and put the real one on inside
// their loop; the subtotals pass the real one, since only the adding up is to be timed. The index
// name must be plain Latin-1 text.
void openView(db::Table& view, const char* index, const db::Filter& filter)
{
    view.setFilterCaseInsensitive(true);
    view.setIndexName(QLatin1String(index));
    view.open();
    view.setFilter(filter);
    view.setFiltered(true);
}

void BM_ListFirstRows_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table view(c.database(), QStringLiteral("uretim"));
    openView(view, "i_u_ur_tarihi", db::Filter());
    for (auto _ : state) {
        // Takes off the filter left by the run before, so each run starts from the unfiltered
        // view.
        view.setFiltered(false);
        filteredFirstRows(view, listFilter(), 3);
    }
}

// Every production has the time 10:00:00 and about 274 share a date, so AUTO_URNO decides the
// order among them and fixes which 40 rows come first.
void BM_ListFirstRows_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    for (auto _ : state)
        plainFirstRows(c.database(), QStringLiteral("SELECT COUNT(*) FROM uretim WHERE HESAP <> 'Sipariş'"),
                       QStringLiteral("SELECT * FROM uretim WHERE HESAP <> 'Sipariş' "
                                      "ORDER BY UR_TARIHI, UR_SAATI, AUTO_URNO LIMIT 40"));
}

void BM_ListSubtotals_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table view(c.database(), QStringLiteral("uretim"));
    openView(view, "i_u_ur_tarihi", listFilter());
    // A work table of the shared company. It is fetched before the loop, while the writing into it
    // is timed.
    db::Table& sums = c.data().ru_tmp();
    for (auto _ : state)
        production::writeProductionSubtotals(sums,
                                             production::productionListSubtotals(view, QStringLiteral("TL"), false));
}

// Each amount is added once in the row's own currency and once in TL. Production 4 is held in USD:
// it adds 7 to its group's own-currency total and 104 to the TL total, both on the UR_TURU side.
// GROUP BY 1 refers to the currency expression in the first column.
void BM_ListSubtotals_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    for (auto _ : state) {
        db::Query q(c.database(),
                    QStringLiteral("SELECT CASE WHEN DVZ_FYTLNDRMS AND C_HESAP THEN DVZ_SIMGE ELSE 'TL' END, "
                                   "TOTAL(CASE WHEN UR_TURU THEN (CASE WHEN DVZ_FYTLNDRMS AND C_HESAP THEN "
                                   "UR_DVZ_GENELMALIYET ELSE UR_KPB_GENELMALIYET END) END), "
                                   "TOTAL(CASE WHEN NOT UR_TURU THEN (CASE WHEN DVZ_FYTLNDRMS AND C_HESAP THEN "
                                   "UR_DVZ_GENELMALIYET ELSE UR_KPB_GENELMALIYET END) END), "
                                   "TOTAL(CASE WHEN UR_TURU THEN UR_KPB_GENELMALIYET END), "
                                   "TOTAL(CASE WHEN NOT UR_TURU THEN UR_KPB_GENELMALIYET END), "
                                   "TOTAL(CASE WHEN NOT UR_TURU THEN UR_KPB_KDVTUTAR END), "
                                   "TOTAL(CASE WHEN UR_TURU THEN UR_KPB_KDVTUTAR END) "
                                   "FROM uretim WHERE HESAP <> 'Sipariş' GROUP BY 1"));
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}

void BM_PartsFirstRows_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table view(c.database(), QStringLiteral("u_hrkt"));
    openView(view, "i_u_h_fat_tar", db::Filter());
    for (auto _ : state) {
        // The filter is off again before each run, so putting it on is part of the measured time.
        view.setFiltered(false);
        filteredFirstRows(view, partsFilter(), 3);
    }
}

void BM_PartsFirstRows_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    for (auto _ : state)
        plainFirstRows(
            c.database(), QStringLiteral("SELECT COUNT(*) FROM u_hrkt WHERE NOT LOGICAL5"),
            QStringLiteral("SELECT * FROM u_hrkt WHERE NOT LOGICAL5 ORDER BY UR_TAR, UR_SAAT, AUTO_UHNO LIMIT 40"));
}

// The first 40 rows alone: what the screen paints before it counts the listed rows.
void BM_PartsFirstPage_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table view(c.database(), QStringLiteral("u_hrkt"));
    openView(view, "i_u_h_fat_tar", db::Filter());
    // The filter is set anew in every run and no count is asked for. Rows are numbered from 1,
    // hence the bounds, and kFirstRows has to match the LIMIT 40 of the SQL side for the pair to
    // be comparable.
    for (auto _ : state) {
        view.setFiltered(false);
        view.setFilter(partsFilter());
        view.setFiltered(true);
        for (int r = 1; r <= kFirstRows; ++r)
            benchmark::DoNotOptimize(view.valueAt(r, 3));
    }
}

void BM_PartsFirstPage_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    for (auto _ : state) {
        db::Query page(
            c.database(),
            QStringLiteral("SELECT * FROM u_hrkt WHERE NOT LOGICAL5 ORDER BY UR_TAR, UR_SAAT, AUTO_UHNO LIMIT 40"));
        page.open();
        benchmark::DoNotOptimize(page.recordCount());
    }
}

void BM_PartsSubtotals_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table view(c.database(), QStringLiteral("u_hrkt"));
    // The filter is already on when the loop starts, so its setting is not in the time.
    openView(view, "i_u_h_fat_tar", partsFilter());
    db::Table& sums = c.data().ruh_tmp();
    for (auto _ : state)
        production::writeProductionSubtotals(sums, production::partReportSubtotals(view, QStringLiteral("TL"), false));
}

void BM_PartsSubtotals_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    // The texts are put together before the loop, so only the statement is timed. Multiplying
    // before dividing keeps the fraction: part 1 has 5 TL without VAT, and 5 * 118 / 100 gives
    // 5.9.
    const QString kpb =
        QStringLiteral("(CASE WHEN KDV_DHL_HRC THEN KPB_STR_TOP ELSE KPB_STR_TOP * (KDV_YUZDE + 100) / 100 END)");
    const QString dvz =
        QStringLiteral("(CASE WHEN KDV_DHL_HRC THEN DVZ_STR_TOP ELSE DVZ_STR_TOP * (KDV_YUZDE + 100) / 100 END)");
    // The amount in the row's own currency. Part 5 is held in USD: 0.48 with VAT is 0.5664 here,
    // while its TL amount is 15 * 1.18 = 17.7.
    const QString amount = QStringLiteral("(CASE WHEN HESAP THEN %1 ELSE %2 END)").arg(dvz, kpb);
    for (auto _ : state) {
        db::Query q(c.database(),
                    QStringLiteral("SELECT CASE WHEN HESAP THEN DVZ_SMG ELSE 'TL' END, "
                                   "TOTAL(CASE WHEN NOT UR_TURU THEN %1 END), TOTAL(CASE WHEN UR_TURU THEN %1 END), "
                                   "TOTAL(CASE WHEN NOT UR_TURU THEN %2 END), TOTAL(CASE WHEN UR_TURU THEN %2 END) "
                                   "FROM u_hrkt WHERE NOT LOGICAL5 GROUP BY 1")
                        .arg(amount, kpb));
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}

void BM_OrderCompletion_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table& work = c.data().table_2();
    for (auto _ : state) {
        // Reading, matching and writing are all inside the timed step.
        production::writeOrderCompletion(work, production::orderCompletionRows(c.database(), kOrderWord));
        benchmark::DoNotOptimize(work.recordCount());
    }
    // Read after the loop, when the table still holds the rows of the last run.
    state.counters["orders"] = double(work.recordCount());
}

void BM_OrderCompletion_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    // Used twice, with %1 as the order condition and as its opposite, so both sides are grouped by
    // the same three keys. COALESCE turns a missing subcontractor into 0, because NULL never
    // equals NULL and such groups would not join. UR_TURU drops the numbers that divide by 97,
    // which leaves 9,897 orders.
    const QString groups = QStringLiteral(
        "SELECT COALESCE(FASONCU_AUTO_NO, 0) AS F, UR_STOKAUTONO AS S, UR_EVRAKNO AS E, TOTAL(UR_STOKMIKTARI) AS Q, "
        "TOTAL(UR_STOKFIRESI) AS W, COUNT(*) AS C FROM uretim WHERE %1 AND UR_TURU GROUP BY 1, 2, 3");
    for (auto _ : state) {
        // The delete and the insert share one transaction, so the table is never committed empty
        // between them.
        db::Transaction t(c.database());
        bench::exec(c.database(), QStringLiteral("DELETE FROM table_2"));
        // Order 10 has 9 pieces ordered and 29 received, so the difference is -20 and the
        // percentage 322.22. The deliveries are joined with LEFT JOIN and COALESCE so that an
        // order without any still gets its row: order 100,000 shows 0 received and 9 outstanding.
        // The CASE on o.Q avoids a division by zero.
        bench::exec(
            c.database(),
            QStringLiteral(
                "INSERT INTO table_2 (NUMBER1, NUMBER2, ALPHA32, ALPHA34, ALPHA35, ALPHA33, NUMBER3, "
                "NUMBER4, NUMBER6, NUMBER7, NUMBER8, NUMBER9, NUMBER10, NUMBER19) "
                "SELECT o.F, o.S, o.E, c.TICARIUNVANI || ' ' || c.ADI || ' ' || c.SOYADI, s.CINSI, "
                "s.BIRIMI, o.Q, o.C, COALESCE(d.Q, 0), COALESCE(d.C, 0), o.Q - COALESCE(d.Q, 0), "
                "s.KALAN_MIKTAR, COALESCE(d.W, 0), CASE WHEN o.Q <> 0 THEN ROUND(COALESCE(d.Q, 0) * 100 / o.Q, 2) "
                "ELSE 0 END FROM (%1) o LEFT JOIN (%2) d ON d.F = o.F AND d.S = o.S AND d.E = o.E "
                "LEFT JOIN cari c ON c.AUTO_CARINO = o.F LEFT JOIN stok s ON s.AUTO_STOKNO = o.S "
                "ORDER BY 4, 5, 3")
                .arg(groups.arg(QStringLiteral("HESAP = 'Sipariş'")),
                     groups.arg(QStringLiteral("HESAP <> 'Sipariş'"))));
        // Inside the loop, so the cost of the commit belongs to each run.
        t.commit();
    }
}

BENCHMARK_PAIR(BM_ListFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(BM_ListSubtotals)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(BM_PartsFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(BM_PartsFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(BM_PartsSubtotals)->Unit(benchmark::kMillisecond);
// The number of runs is fixed at five, not left to the library's minimum time.
BENCHMARK_PAIR(BM_OrderCompletion)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Lets the shared company be released before static destruction, which comes only after main
    // returns.
    return runBenchmarks(argc, argv, [] { theCompany.reset(); });
}
