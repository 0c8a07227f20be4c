// The invoice reports' hot paths on a company with 100,000 invoices and 1,000,000 invoice lines
// (10 a document) over 20,000 stock cards, a third of the documents in USD, each against the same
// work done by plain SQL in the same run:
//   ListFirstRows:    the invoice list (Data.fatura by invoice date, TÜMÜ): count and first 40 rows.
//   ListSubtotals:    its totals per currency (rf_tmp rows).
//   LinesFirstRows:   the invoice-line report (Data.f_hrkt3 by invoice date, with the invoice's trade
//                     title looked up per row): count and first 40 rows.
//   LinesSubtotals:   its VAT-inclusive totals per currency (rfh_tmp rows).
//   ProfitFirstRows:  the profit and loss report (Data.f_hrkt6, sales lines by invoice date, every row
//                     with its profit computed from its card and today's rate): count and first 40.
//   ProfitSubtotals:  its cost, sale value and profit per profit currency.

#include <benchmark/benchmark.h>

#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "first_rows.h"
#include "invoices/invoice_line_subtotals.h"
#include "invoices/invoice_list_subtotals.h"
#include "invoices/profit_and_loss.h"
#include "ui/criteria_builder.h"

namespace {

// Each report is timed twice: a _Layer function goes through the program's own tables and
// calculators, and its _Sql partner asks the same database in plain statements. fill makes the
// data, theCompany holds the one company the functions share, and main hands over the callback
// that releases it. The views belong to that company, so an index name or a calc handler set for
// one benchmark stays on the table until it is taken off. plainDatedFirstRows serves the list and
// line queries, while the two profit queries are built round kProfitLines.
constexpr int kCards = 20000;
constexpr int kInvoices = 100000;
// Also the divisor that takes a line number to its invoice in fill, so the line count and the join
// stay in step when it changes.
constexpr int kLinesPerInvoice = 10;

void fill(const db::Database& d)
{
    // The line rows copy date, type and currency from fatura through a join, so the invoices must
    // stand before them in this list. The blank after a modulo sign matters: QString::arg leaves
    // "n.i % 2" alone but replaces "%2" with the card count.
    bench::fillAndAnalyze(
        d,
        {// Cards: every fifth priced in a currency (USD or EUR); EUR has no rate.
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO stok (AUTO_STOKNO, STOKKODU, CINSI, BIRIMI, KPB_ALIS, DOVIZ_ALIS, "
                        "DOVIZ_PARASIMGE, DOVIZFIYATLARINI_KULLAN, A_KDV, A_ISK, FIYATLARA_KDV_DHL_HRC) "
                        "SELECT i, 'S' || i, 'Stok Kartı ' || i, 'Adet', i % 13 + 0.5, i % 7 + 0.1, "
                        "CASE WHEN i % 3 = 0 THEN 'USD' ELSE 'EUR' END, i % 5 = 0, 18, i % 4 * 5, i % 2 FROM n")
             .arg(kCards),
         QStringLiteral("INSERT INTO dvz_dty (SIMGESI, TARIH, SAAT, ALISKURU, SATISKURU) "
                        "VALUES ('USD', '2025-01-01', '09:00:00', 30, 31)"),
         // Invoices: two in three sales, every third priced and held in USD, footer discounts.
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO fatura (AUTO_FATNO, FAT_NO, CARINO, TICUNV, ADI, HESAP, HESAP_PRM, FAT_TAR, "
                        "FAT_SAAT, FAT_TURU, DVZ_FYTLNDRMS, C_HESAP, DVZ_SMG, KPB_GENTOP, DVZ_GENTOP, "
                        "KPB_KDVTUTAR, NAKITYUZDE_TOPLAM, NAKITYUZDE_DISI_TOPLAM, FAT_ALTI_ISK_YUZDE, ISL_TUR) "
                        "SELECT i, 'F' || i, i % 500 + 1, 'Firma ' || (i % 500), 'Ad', 'Açık', '1', "
                        "date('2020-01-01', '+' || (i / 60) || ' days'), "
                        "substr('0' || (i % 24), -2, 2) || ':' || substr('0' || (i % 60), -2, 2) || ':00', "
                        "i % 3 <> 0, i % 3 = 1, i % 3 = 1, CASE WHEN i % 3 = 1 THEN 'USD' END, "
                        "1000 + i % 100, 30 + i % 10, 180, 1000, 0, CASE WHEN i % 7 = 0 THEN 5 ELSE 0 END, "
                        "'Nakit' FROM n")
             .arg(kInvoices),
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
                        "INSERT INTO f_hrkt (FATNO, STOKNO, CINSI, MIKTAR, BIRIM, KPB_FIYATI, DVZ_FIYATI, "
                        "KPB_STR_TOP, DVZ_STR_TOP, HRKT_STR_TOP, KDV_YUZDE, KDV_DHL_HRC, ISLEM, HESAP, DVZ_SMG, "
                        "FAT_TAR, FAT_SAAT, FAT_TURU, CARINO, CARI_ADI, HESAP_PRM, ISL_TUR) "
                        "SELECT f.AUTO_FATNO, (n.i * 7919) % %2 + 1, 'Stok', 1 + n.i % 5, 'Adet', 100, 3, "
                        "100 * (1 + n.i % 5), 3 * (1 + n.i % 5), 100 * (1 + n.i % 5), 18, n.i % 2, "
                        "f.AUTO_FATNO % 3 <> 1, f.C_HESAP, f.DVZ_SMG, f.FAT_TAR, f.FAT_SAAT, f.FAT_TURU, "
                        "f.CARINO, f.ADI, '1', 'Nakit' FROM n JOIN fatura f ON f.AUTO_FATNO = n.i / %3 + 1")
             .arg(kInvoices * kLinesPerInvoice)
             .arg(kCards)
             .arg(kLinesPerInvoice)});
}

// One company for all the benchmarks here, so the large fill is not repeated for each of them.
LazyFixture<BenchCompany> theCompany([] { return companyInTl(QStringLiteral("BENCH"), fill); });

// The same by hand, in invoice date order.
void plainDatedFirstRows(const db::Database& database, const QString& table, const QString& where,
                         const QString& select)
{
    // The ten lines of an invoice share its date and time, so rowid is the last sort key; without
    // it the 40 rows chosen among equals would not be fixed. The count takes only the table and
    // the condition, so a lookup in the select text costs nothing there.
    plainFirstRows(database, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where),
                   QStringLiteral("SELECT %3 FROM %1 WHERE %2 ORDER BY FAT_TAR, FAT_SAAT, rowid LIMIT 40")
                       .arg(table, where, select));
}

// The profit report's rows. Invoices whose number divides by 3 are purchases, which leaves 66,667
// sales invoices and 666,670 lines.
db::Filter salesOnly()
{
    ui::CriteriaBuilder b;
    b.boolean(QStringLiteral("FAT_TURU"), true);
    return b.filter();
}

void BM_ListFirstRows_Layer(benchmark::State& state)
{
    db::Table& view = theCompany().data().fatura();
    // Chosen before the loop, so the choice itself is not timed, and cleared after it because the
    // table is shared.
    view.setIndexName(QStringLiteral("i_fat_tar"));
    for (auto _ : state)
        filteredFirstRows(view, ui::CriteriaBuilder().filter(), 5);
    view.setIndexName(QString());
}

void BM_ListFirstRows_Sql(benchmark::State& state)
{
    for (auto _ : state)
        plainDatedFirstRows(theCompany().database(), QStringLiteral("fatura"), QStringLiteral("1"),
                            QStringLiteral("*"));
}

void BM_ListSubtotals_Layer(benchmark::State& state)
{
    db::Table& view = theCompany().data().fatura();
    view.setFilter(ui::CriteriaBuilder().filter());
    view.setFiltered(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(invoices::invoiceListSubtotals(view, QStringLiteral("TL"), false).size());
}

// An amount counts in the invoice's own currency only when DVZ_FYTLNDRMS and C_HESAP are both set,
// otherwise in TL. A CASE without ELSE yields NULL, which TOTAL skips, and TOTAL gives 0.0 where
// SUM would give NULL. That shows in the USD group: its 33,334 invoices are all sales, so its
// purchase totals are 0.0.
void BM_ListSubtotals_Sql(benchmark::State& state)
{
    for (auto _ : state) {
        db::Query q(
            theCompany().database(),
            QStringLiteral("SELECT CASE WHEN DVZ_FYTLNDRMS AND C_HESAP THEN DVZ_SMG ELSE 'TL' END, "
                           "TOTAL(CASE WHEN NOT FAT_TURU THEN CASE WHEN DVZ_FYTLNDRMS AND C_HESAP THEN DVZ_GENTOP "
                           "ELSE KPB_GENTOP END END), "
                           "TOTAL(CASE WHEN FAT_TURU THEN CASE WHEN DVZ_FYTLNDRMS AND C_HESAP THEN DVZ_GENTOP "
                           "ELSE KPB_GENTOP END END), "
                           "TOTAL(CASE WHEN NOT FAT_TURU THEN KPB_GENTOP END), TOTAL(CASE WHEN FAT_TURU THEN "
                           "KPB_GENTOP END), TOTAL(CASE WHEN FAT_TURU THEN KPB_KDVTUTAR END), "
                           "TOTAL(CASE WHEN NOT FAT_TURU THEN KPB_KDVTUTAR END), TOTAL(NAKITYUZDE_TOPLAM), "
                           "TOTAL(NAKITYUZDE_DISI_TOPLAM) FROM fatura GROUP BY 1"));
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}

void BM_LinesFirstRows_Layer(benchmark::State& state)
{
    db::Table& view = theCompany().data().f_hrkt3();
    view.setIndexName(QStringLiteral("i_fat_tar"));
    // The field is looked up by name once, outside the timed loop.
    const int title = view.fieldByName(QStringLiteral("TICUNV")).index();
    for (auto _ : state)
        filteredFirstRows(view, ui::CriteriaBuilder().filter(), title);
    view.setIndexName(QString());
}

// The condition "1" lists every line. The title comes from a subselect in the select list, matched
// by the invoice's key, so the COUNT statement does not carry it.
void BM_LinesFirstRows_Sql(benchmark::State& state)
{
    for (auto _ : state)
        plainDatedFirstRows(theCompany().database(), QStringLiteral("f_hrkt"), QStringLiteral("1"),
                            QStringLiteral("*, (SELECT TICUNV FROM fatura WHERE AUTO_FATNO = FATNO)"));
}

void BM_LinesSubtotals_Layer(benchmark::State& state)
{
    db::Table& view = theCompany().data().f_hrkt3();
    view.setFilter(ui::CriteriaBuilder().filter());
    view.setFiltered(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(invoices::invoiceLineSubtotals(view, QStringLiteral("TL"), false).size());
}

void BM_LinesSubtotals_Sql(benchmark::State& state)
{
    for (auto _ : state) {
        db::Query q(
            theCompany().database(),
            QStringLiteral("SELECT S, TOTAL(CASE WHEN NOT FAT_TURU THEN A END), TOTAL(CASE WHEN FAT_TURU THEN A END), "
                           "TOTAL(CASE WHEN NOT FAT_TURU THEN K END), TOTAL(CASE WHEN FAT_TURU THEN K END) FROM "
                           "(SELECT FAT_TURU, CASE WHEN HESAP THEN DVZ_SMG ELSE 'TL' END AS S, "
                           "CASE WHEN HESAP THEN DVZ_STR_TOP ELSE KPB_STR_TOP END * "
                           "CASE WHEN KDV_DHL_HRC THEN 1 ELSE (KDV_YUZDE + 100) / 100 END AS A, "
                           "KPB_STR_TOP * CASE WHEN KDV_DHL_HRC THEN 1 ELSE (KDV_YUZDE + 100) / 100 END AS K "
                           "FROM f_hrkt) GROUP BY S"));
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}

void BM_ProfitFirstRows_Layer(benchmark::State& state)
{
    core::TData& data = theCompany().data();
    db::Table& view = data.f_hrkt6();
    if (!view.isActive())
        view.open();
    invoices::ProfitCalculator calculator(data);
    // The handler holds the calculator by reference, so it may stay on the view only while this
    // function runs.
    view.onCalcFields = [&calculator](db::Table& line) { calculator.fillCalcFields(line); };
    view.setIndexName(QStringLiteral("i_fat_tar"));
    const int profit = view.fieldByName(QStringLiteral("KARTUTARI")).index();
    for (auto _ : state) {
        // Inside the loop, so every run includes the reset, as the SQL side gathers its discounts
        // and rates anew in every statement.
        calculator.reset();
        filteredFirstRows(view, salesOnly(), profit);
    }
    view.setIndexName(QString());
    // Must come off before the calculator goes out of scope: the view outlives it and would call
    // into a dead object.
    view.onCalcFields = nullptr;
    view.close();
}

// The profit by the same rules, written as one statement: the invoices with a footer discount and
// the rates of now gathered once, every sales line with its card.
const char* const kProfitLines =
    "WITH d AS MATERIALIZED (SELECT AUTO_FATNO, FAT_ALTI_ISK_YUZDE AS D FROM fatura "
    "WHERE COALESCE(FAT_ALTI_ISK_YUZDE, 0) <> 0), "
    "k AS MATERIALIZED (SELECT SIMGESI, SATISKURU FROM dvz_dty r1 WHERE NOT EXISTS (SELECT 1 FROM dvz_dty r2 "
    "WHERE r2.SIMGESI = r1.SIMGESI AND (r2.TARIH > r1.TARIH OR (r2.TARIH = r1.TARIH AND r2.SAAT > r1.SAAT)))) "
    "SELECT l.MIKTAR AS Q, "
    "CASE WHEN s.DOVIZFIYATLARINI_KULLAN AND l.HESAP AND s.DOVIZ_PARASIMGE = l.DVZ_SMG THEN s.DOVIZ_PARASIMGE "
    "ELSE 'TL' END AS C, "
    "CASE WHEN s.DOVIZFIYATLARINI_KULLAN AND s.DOVIZ_PARASIMGE <> '' THEN s.DOVIZ_ALIS ELSE s.KPB_ALIS END "
    "* CASE WHEN s.FIYATLARA_KDV_DHL_HRC THEN 1 ELSE (s.A_KDV + 100) / 100.0 END * (100 - s.A_ISK) / 100.0 "
    "* CASE WHEN s.DOVIZFIYATLARINI_KULLAN AND l.HESAP AND s.DOVIZ_PARASIMGE = l.DVZ_SMG THEN 1 "
    "WHEN s.DOVIZFIYATLARINI_KULLAN AND s.DOVIZ_PARASIMGE <> '' THEN COALESCE(k.SATISKURU, 0) ELSE 1 END AS P, "
    "CASE WHEN s.DOVIZFIYATLARINI_KULLAN AND l.HESAP AND s.DOVIZ_PARASIMGE = l.DVZ_SMG THEN l.DVZ_STR_TOP "
    "ELSE l.KPB_STR_TOP END / l.MIKTAR * CASE WHEN l.KDV_DHL_HRC THEN 1 ELSE (l.KDV_YUZDE + 100) / 100.0 END "
    "* (100 - COALESCE(d.D, 0)) / 100.0 AS S "
    "FROM f_hrkt l CROSS JOIN stok s ON s.AUTO_STOKNO = l.STOKNO LEFT JOIN d ON d.AUTO_FATNO = l.FATNO "
    "LEFT JOIN k ON k.SIMGESI = s.DOVIZ_PARASIMGE "
    "WHERE l.FAT_TURU AND l.MIKTAR <> 0";

// kProfitLines ends with its WHERE clause, so the ORDER BY can be appended and may use the alias
// l. The count omits MIKTAR <> 0, which changes nothing here: fill gives quantities of 1 to 5.
void BM_ProfitFirstRows_Sql(benchmark::State& state)
{
    for (auto _ : state) {
        plainFirstRows(
            theCompany().database(), QStringLiteral("SELECT COUNT(*) FROM f_hrkt WHERE FAT_TURU"),
            QStringLiteral("%1 ORDER BY l.FAT_TAR, l.FAT_SAAT, l.rowid LIMIT 40").arg(QLatin1String(kProfitLines)));
    }
}

// No calc handler is set here: the calculator is given the filtered view and does the totals
// itself.
void BM_ProfitSubtotals_Layer(benchmark::State& state)
{
    core::TData& data = theCompany().data();
    db::Table& view = data.f_hrkt6();
    if (!view.isActive())
        view.open();
    view.setFilter(salesOnly());
    view.setFiltered(true);
    invoices::ProfitCalculator calculator(data);
    for (auto _ : state) {
        calculator.reset();
        benchmark::DoNotOptimize(calculator.profitSubtotals(view).size());
    }
    view.close();
}

// P is the cost and S the sale price of one piece, so both are multiplied by the quantity Q. Card
// 15 costs 1.1 USD less 15 %, which is 0.935 on a USD invoice; on a TL one it is multiplied by the
// rate 31, giving 28.985. A card priced in EUR finds no rate and costs 0. A TL line of 100 a piece
// without VAT on invoice 14, with its 5 % footer discount, sells at 100 * 1.18 * 0.95 = 112.1.
void BM_ProfitSubtotals_Sql(benchmark::State& state)
{
    for (auto _ : state) {
        db::Query q(theCompany().database(),
                    QStringLiteral("SELECT C, TOTAL(P * Q), TOTAL(S * Q) FROM (%1) GROUP BY C")
                        .arg(QLatin1String(kProfitLines)));
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}

BENCHMARK_PAIR(BM_ListFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(BM_ListSubtotals)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(BM_LinesFirstRows)->Unit(benchmark::kMillisecond);
// A fixed number of runs, in place of the library repeating until its minimum time is reached.
BENCHMARK_PAIR(BM_LinesSubtotals)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_PAIR(BM_ProfitFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(BM_ProfitSubtotals)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // theCompany has static storage and would otherwise last until after main returns; the
    // callback lets it be released earlier.
    return runBenchmarks(argc, argv, [] { theCompany.reset(); });
}
