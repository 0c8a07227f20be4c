// The report screens' hot paths on a company with 1,000,000 stock movements over 100,000 cards,
// each against the same work in plain SQL in the same run:
//   FirstRows: a typed filter (date range, depot prefix) applied to the movement view, its count
//              (COUNT(*)) and the first 40 rows read as the lazy grid reads them; also with no
//              criteria (TÜMÜ).
//   Subtotals: the per-currency in/out sums of the listed movements into the subtotal table (one
//              GROUP BY, only the result rows written).
//   Export:    the 100,000 cards in the common spreadsheet form, in memory (no file).

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

#include "bench_company.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "ratio_reporter.h"
#include "ui/criteria_builder.h"
#include "ui/report_sheet.h"
#include "ui/report_subtotals.h"

namespace {

constexpr int kCards = 100000;
constexpr int kMovements = 1000000;
constexpr int kPage = 40;

void exec(const db::Database& database, const QString& sql)
{
    db::Query q(database, sql);
    q.exec();
}

class Company {
public:
    Company() : company_("BENCH", [](const db::Database& d) { fill(d); }) { company_.openTables(); }
    core::TData& data() { return company_.data(); }
    const db::Database& database() const { return company_.database(); }

private:
    static void fill(const db::Database& d)
    {
        db::Transaction t(d);
        exec(d, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO stok (AUTO_STOKNO, STOKKODU, CINSI, GRUBU, BIRIMI, KALAN_MIKTAR, KPB_ALIS, "
                               "KPB_SATIS_1) SELECT i, 'S' || i, 'Stok Kartı ' || i, 'Grup ' || (i % 50), 'Adet', i % 90, "
                               "i % 13 + 0.5, i % 17 + 1.25 FROM n")
                    .arg(kCards));
        exec(d, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO s_hrkt (STOKNO, STOKCINSI, ISL_TUR, ISL_TRH, ISL_SAAT, TUTAR_TUR, MIKTAR, "
                               "KPB_TUTARI, H_TUTARI, H_PARASIMGE, DEPONO) SELECT (i % %2) + 1, 'Stok', 'Nakit', "
                               "date('2025-01-01', '+' || (i % 365) || ' days'), '10:00:00', i % 3 = 0, 1 + i % 7, "
                               "2 * (1 + i % 7), CASE WHEN i % 4 = 0 THEN 0.05 ELSE 2 END * (1 + i % 7), "
                               "CASE WHEN i % 4 = 0 THEN 'USD' WHEN i % 9 = 0 THEN 'EUR' ELSE 'TL' END, "
                               "'Depo' || (i % 20) FROM n")
                    .arg(kMovements)
                    .arg(kCards));
        t.commit();
        exec(d, QStringLiteral("ANALYZE"));
    }

    BenchCompany company_;
};

std::unique_ptr<Company> company;

Company& theCompany()
{
    if (!company)
        company = std::make_unique<Company>();
    return *company;
}

ui::CriteriaBuilder criteria(bool all)
{
    ui::CriteriaBuilder b;
    if (!all) {
        b.dateFrom(QStringLiteral("ISL_TRH"), QStringLiteral("01.03.2025"));
        b.dateTo(QStringLiteral("ISL_TRH"), QStringLiteral("31.05.2025"));
        b.prefix(QStringLiteral("DEPONO"), QStringLiteral("depo1"));
    }
    return b;
}

void BM_FirstRows_Layer(benchmark::State& state)
{
    Company& c = theCompany();
    db::Table view(c.database(), QStringLiteral("s_hrkt"));
    view.setFilterCaseInsensitive(true);
    view.setIndexName(QStringLiteral("i_isl_trh"));
    view.open();
    const bool all = state.range(0) == 1;
    for (auto _ : state) {
        view.setFiltered(false);
        view.setFilter(criteria(all).filter());
        view.setFiltered(true);
        benchmark::DoNotOptimize(view.recordCount());
        for (int r = 1; r <= kPage; ++r)
            benchmark::DoNotOptimize(view.valueAt(r, 3));
    }
}

void BM_FirstRows_Sql(benchmark::State& state)
{
    Company& c = theCompany();
    const bool all = state.range(0) == 1;
    const QString where = all ? QStringLiteral("1")
                              : QStringLiteral("ISL_TRH >= ? AND ISL_TRH <= ? AND substr(DEPONO, 1, 5) COLLATE TR_NOCASE = ?");
    for (auto _ : state) {
        db::Query count(c.database(), QStringLiteral("SELECT COUNT(*) FROM s_hrkt WHERE ") + where);
        db::Query page(c.database(), QStringLiteral("SELECT * FROM s_hrkt WHERE ") + where +
                                         QStringLiteral(" ORDER BY ISL_TRH, ISL_SAAT, AUTO_STOKHAREKETNO LIMIT 40"));
        for (db::Query* q : {&count, &page})
            if (!all)
                for (const QVariant& v : {QVariant(QStringLiteral("2025-03-01")), QVariant(QStringLiteral("2025-05-31")),
                                          QVariant(QStringLiteral("depo1"))})
                    q->addBindValue(v);
        count.open();
        page.open();
        benchmark::DoNotOptimize(count.field(0).asFloat());
        benchmark::DoNotOptimize(page.recordCount());
    }
}

ui::SubtotalSpec stockSpec()
{
    ui::SubtotalSpec plan;
    plan.symbolField = QStringLiteral("H_PARASIMGE");
    plan.ownSymbol = QStringLiteral("TL");
    plan.directionField = QStringLiteral("TUTAR_TUR");
    plan.sums = {{QStringLiteral("TOPCIKAN"), QStringLiteral("MIKTAR"), QString(), true},
                 {QStringLiteral("TOPGIREN"), QStringLiteral("MIKTAR"), QString(), false},
                 {QStringLiteral("CIKANTUTARLARTOPLAMI"), QStringLiteral("H_TUTARI"), QStringLiteral("KPB_TUTARI"), true},
                 {QStringLiteral("GIRENTUTARLARTOPLAMI"), QStringLiteral("H_TUTARI"), QStringLiteral("KPB_TUTARI"), false}};
    return plan;
}

void BM_Subtotals_Layer(benchmark::State& state)
{
    Company& c = theCompany();
    db::Table view(c.database(), QStringLiteral("s_hrkt"));
    view.open();
    view.setFilter(criteria(state.range(0) == 1).filter());
    view.setFiltered(true);
    db::Table& sums = c.data().sh_tmp();
    const ui::SubtotalSpec plan = stockSpec();
    for (auto _ : state)
        ui::computeSubtotals(view, sums, plan, false);
}

void BM_Subtotals_Sql(benchmark::State& state)
{
    Company& c = theCompany();
    const bool all = state.range(0) == 1;
    for (auto _ : state) {
        db::Query q(c.database(),
                    QStringLiteral("SELECT H_PARASIMGE, TOTAL(CASE WHEN TUTAR_TUR THEN MIKTAR END), "
                                   "TOTAL(CASE WHEN NOT TUTAR_TUR THEN MIKTAR END), TOTAL(CASE WHEN TUTAR_TUR THEN H_TUTARI END), "
                                   "TOTAL(CASE WHEN NOT TUTAR_TUR THEN H_TUTARI END) FROM s_hrkt WHERE ") +
                        (all ? QStringLiteral("1")
                             : QStringLiteral("ISL_TRH >= '2025-03-01' AND ISL_TRH <= '2025-05-31' AND "
                                              "substr(DEPONO, 1, 5) COLLATE TR_NOCASE = 'depo1'")) +
                        QStringLiteral(" GROUP BY 1"));
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}

void BM_Export_Layer(benchmark::State& state)
{
    Company& c = theCompany();
    db::Table cards(c.database(), QStringLiteral("stok"));
    cards.open();
    const std::vector<ui::GridColumn> columns = {
        {QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu")}, {QStringLiteral("CINSI"), QStringLiteral("Cinsi")},
        {QStringLiteral("GRUBU"), QStringLiteral("Grubu")},       {QStringLiteral("KALAN_MIKTAR"), QStringLiteral("Kalan")},
        {QStringLiteral("KPB_ALIS"), QStringLiteral("Alış")},     {QStringLiteral("KPB_SATIS_1"), QStringLiteral("Satış")}};
    ui::ListSheetOptions options;
    options.title = QStringLiteral("STOK LİSTESİ");
    options.numberFormat = QStringLiteral("#,##0.00");
    for (auto _ : state) {
        const platform::Sheet sheet = ui::listSheet(options, columns, cards);
        benchmark::DoNotOptimize(sheet.rowCount());
    }
}

void BM_Export_Sql(benchmark::State& state)
{
    Company& c = theCompany();
    for (auto _ : state) {
        db::Query q(c.database(), QStringLiteral("SELECT STOKKODU, CINSI, GRUBU, KALAN_MIKTAR, KPB_ALIS, KPB_SATIS_1 FROM stok"));
        q.open();
        platform::Sheet sheet;
        int row = 4;
        for (q.first(); !q.eof(); q.next(), ++row)
            for (int col = 0; col < 6; ++col) {
                const db::Field& f = q.field(col);
                if (col >= 3)
                    sheet.setNumber(row, col + 1, f.asFloat());
                else
                    sheet.setText(row, col + 1, f.asString());
            }
        benchmark::DoNotOptimize(sheet.rowCount());
    }
}

// Argument 0: the criteria; 1: TÜMÜ (every row).
BENCHMARK(BM_FirstRows_Layer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstRows_Sql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Subtotals_Layer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Subtotals_Sql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export_Layer)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Export_Sql)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    company.reset();
    return 0;
}
