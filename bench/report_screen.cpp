// The report screens' hot paths on a company with 1,000,000 stock movements over 100,000 cards,
// each against the same work in plain SQL in the same run:
//   FirstRows: a typed filter (date range, depot prefix) applied to the movement view, its count
//              (COUNT(*)) and the first 40 rows read as the lazy grid reads them; also with no
//              criteria (TÜMÜ).
//   Subtotals: the per-currency in/out sums of the listed movements into the subtotal table (one
//              GROUP BY, only the result rows written).
//   Export:    the 100,000 cards in the common spreadsheet form, in memory (no file).
//   Screen:    the report-screen pattern itself (ui::ReportScreen, shown offscreen, a subtotal grid
//              whose after-filter work is computeSubtotals): "FİLTRELE" with the criteria, or "TÜMÜ".
//              ScreenFirstRows times the click until the count and the grid's first rows are painted
//              (the moment the subtotals start), against COUNT(*) and the first 40 rows by hand;
//              ScreenSubtotals times the whole click, subtotals included, against the count, the
//              first rows and the GROUP BY by hand.

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "db/data_source.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "first_rows.h"
#include "ui/criteria_builder.h"
#include "ui/report_screen.h"
#include "ui/report_sheet.h"
#include "ui/report_subtotals.h"

namespace {

// Fills one large company and runs the report screens' filtering, subtotals and export over it,
// each beside hand-written SQL for the same rows. All benchmarks share theCompany, so none of them
// may change the filled cards or movements. criteria and stockSpec hold the filter and the sums
// for the layer side; the SQL texts repeat them by hand and must be changed together with them.
// MovementScreen drives a real ReportScreen, and its after-filter hook records the moment that
// splits a click into first rows and subtotals.
constexpr int kCards = 100000;
constexpr int kMovements = 1000000;

void fill(const db::Database& d)
{
    // The blank after each modulo sign matters, because arg() replaces a percent sign followed
    // directly by a digit. Movement 12 goes to card 13 on 2025-01-13 with TUTAR_TUR 1, quantity 6,
    // KPB_TUTARI 12 and H_TUTARI 0.05 * 6 = 0.3 USD, in Depo12. With i % kCards each card receives
    // ten movements.
    bench::fillAndAnalyze(
        d,
        {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO stok (AUTO_STOKNO, STOKKODU, CINSI, GRUBU, BIRIMI, KALAN_MIKTAR, KPB_ALIS, "
                        "KPB_SATIS_1) SELECT i, 'S' || i, 'Stok Kartı ' || i, 'Grup ' || (i % 50), 'Adet', i % 90, "
                        "i % 13 + 0.5, i % 17 + 1.25 FROM n")
             .arg(kCards),
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO s_hrkt (STOKNO, STOKCINSI, ISL_TUR, ISL_TRH, ISL_SAAT, TUTAR_TUR, MIKTAR, "
                        "KPB_TUTARI, H_TUTARI, H_PARASIMGE, DEPONO) SELECT (i % %2) + 1, 'Stok', 'Nakit', "
                        "date('2025-01-01', '+' || (i % 365) || ' days'), '10:00:00', i % 3 = 0, 1 + i % 7, "
                        "2 * (1 + i % 7), CASE WHEN i % 4 = 0 THEN 0.05 ELSE 2 END * (1 + i % 7), "
                        "CASE WHEN i % 4 = 0 THEN 'USD' WHEN i % 9 = 0 THEN 'EUR' ELSE 'TL' END, "
                        "'Depo' || (i % 20) FROM n")
             .arg(kMovements)
             .arg(kCards)});
}

LazyFixture<BenchCompany> theCompany([] { return openedCompany(QStringLiteral("BENCH"), fill); });

// With all set the builder stays empty and nothing is restricted. Otherwise the dates span 92 of
// the 365 days filled, and the prefix "depo1" fits Depo1 and Depo10 to Depo19 once case is
// ignored, which leaves about 138,000 of the 1,000,000 movements.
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
    BenchCompany& c = theCompany();
    db::Table view(c.database(), QStringLiteral("s_hrkt"));
    view.setFilterCaseInsensitive(true);
    // The plain side orders its page by ISL_TRH first, so the view is put on the date index to
    // list its rows in a comparable order.
    view.setIndexName(QStringLiteral("i_isl_trh"));
    view.open();
    const bool all = state.range(0) == 1;
    for (auto _ : state) {
        // The filter is switched off, rewritten and switched on again in each pass, so every pass
        // starts from the unfiltered view instead of finding the last filter still applied.
        view.setFiltered(false);
        view.setFilter(criteria(all).filter());
        view.setFiltered(true);
        readFirstRows(view, 3);
    }
}

void BM_FirstRows_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    const bool all = state.range(0) == 1;
    // Three placeholders, to be bound in the order first date, last date, depot. The 5 in substr
    // is the length of "depo1" and has to change with it. For TÜMÜ the condition is the constant 1
    // and nothing may be bound.
    const QString where = all
        ? QStringLiteral("1")
        : QStringLiteral("ISL_TRH >= ? AND ISL_TRH <= ? AND substr(DEPONO, 1, 5) COLLATE TR_NOCASE = ?");
    for (auto _ : state) {
        // Both queries are built anew in each pass, so preparing them is part of the time, unlike
        // a statement prepared once and rebound.
        db::Query count(c.database(), QStringLiteral("SELECT COUNT(*) FROM s_hrkt WHERE ") + where);
        db::Query page(c.database(),
                       QStringLiteral("SELECT * FROM s_hrkt WHERE ") + where
                           + QStringLiteral(" ORDER BY ISL_TRH, ISL_SAAT, AUTO_STOKHAREKETNO LIMIT 40"));
        for (db::Query* q : {&count, &page})
            if (!all)
                for (const QVariant& v : {QVariant(QStringLiteral("2025-03-01")),
                                          QVariant(QStringLiteral("2025-05-31")), QVariant(QStringLiteral("depo1"))})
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
    // The flag at the end of each entry chooses the direction: true takes the rows with TUTAR_TUR
    // set, false the others, matching the CASE and NOT branches of the SQL. The quantity sums have
    // no KPB_TUTARI counterpart and leave that name empty.
    plan.sums = {
        {QStringLiteral("TOPCIKAN"), QStringLiteral("MIKTAR"), QString(), true},
        {QStringLiteral("TOPGIREN"), QStringLiteral("MIKTAR"), QString(), false},
        {QStringLiteral("CIKANTUTARLARTOPLAMI"), QStringLiteral("H_TUTARI"), QStringLiteral("KPB_TUTARI"), true},
        {QStringLiteral("GIRENTUTARLARTOPLAMI"), QStringLiteral("H_TUTARI"), QStringLiteral("KPB_TUTARI"), false}};
    return plan;
}

void BM_Subtotals_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table view(c.database(), QStringLiteral("s_hrkt"));
    view.open();
    view.setFilter(criteria(state.range(0) == 1).filter());
    view.setFiltered(true);
    // The sums go into the company's own sh_tmp, the same table MovementScreen shows in its
    // subtotal grid.
    db::Table& sums = c.data().sh_tmp();
    const ui::SubtotalSpec plan = stockSpec();
    for (auto _ : state)
        ui::computeSubtotals(view, sums, plan, false);
}

void BM_Subtotals_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    const bool all = state.range(0) == 1;
    for (auto _ : state) {
        // A CASE without ELSE gives NULL for rows of the other direction, which TOTAL skips, and
        // TOTAL returns 0.0 where SUM would return NULL for a currency with no row in that
        // direction. The fill uses three currencies, so at most three rows come back; they are
        // counted and not written to a table.
        db::Query q(c.database(),
                    QStringLiteral(
                        "SELECT H_PARASIMGE, TOTAL(CASE WHEN TUTAR_TUR THEN MIKTAR END), "
                        "TOTAL(CASE WHEN NOT TUTAR_TUR THEN MIKTAR END), TOTAL(CASE WHEN TUTAR_TUR THEN H_TUTARI END), "
                        "TOTAL(CASE WHEN NOT TUTAR_TUR THEN H_TUTARI END) FROM s_hrkt WHERE ")
                        + (all ? QStringLiteral("1")
                               : QStringLiteral("ISL_TRH >= '2025-03-01' AND ISL_TRH <= '2025-05-31' AND "
                                                "substr(DEPONO, 1, 5) COLLATE TR_NOCASE = 'depo1'"))
                        + QStringLiteral(" GROUP BY 1"));
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}

void BM_Export_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table cards(c.database(), QStringLiteral("stok"));
    cards.open();
    // The same six fields in the same order as the SELECT in BM_Export_Sql, so both sides produce
    // the same cells per card.
    const std::vector<ui::GridColumn> columns = {{QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu")},
                                                 {QStringLiteral("CINSI"), QStringLiteral("Cinsi")},
                                                 {QStringLiteral("GRUBU"), QStringLiteral("Grubu")},
                                                 {QStringLiteral("KALAN_MIKTAR"), QStringLiteral("Kalan")},
                                                 {QStringLiteral("KPB_ALIS"), QStringLiteral("Alış")},
                                                 {QStringLiteral("KPB_SATIS_1"), QStringLiteral("Satış")}};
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
    BenchCompany& c = theCompany();
    for (auto _ : state) {
        db::Query q(c.database(),
                    QStringLiteral("SELECT STOKKODU, CINSI, GRUBU, KALAN_MIKTAR, KPB_ALIS, KPB_SATIS_1 FROM stok"));
        q.open();
        platform::Sheet sheet;
        // Data starts at row 4, so the 100,000 cards end at row 100,003. No title, headings or
        // number format is set on this side.
        int row = 4;
        for (q.first(); !q.eof(); q.next(), ++row)
            for (int col = 0; col < 6; ++col) {
                const db::Field& f = q.field(col);
                // The first three fields of the SELECT are text and the last three numbers. Query
                // fields count from 0 and sheet columns from 1, hence col + 1: KALAN_MIKTAR is
                // field 3 and lands in column 4.
                if (col >= 3)
                    sheet.setNumber(row, col + 1, f.asFloat());
                else
                    sheet.setText(row, col + 1, f.asString());
            }
        benchmark::DoNotOptimize(sheet.rowCount());
    }
}

// A movement report on the pattern: a few columns, the date and depot criteria, the currency
// subtotals after each filter run. `subtotalsStart` is when the after-filter work began.
struct MovementScreen {
    // Opens the view, builds the screen over it and shows it, so that a later click measures
    // filtering and not construction. The callbacks set here capture this, so the object must stay
    // where it was built and not be copied or moved while the screen lives.
    explicit MovementScreen(BenchCompany& c)
        : view(c.database(), QStringLiteral("s_hrkt")), source(&view), sums(&c.data().sh_tmp())
    {
        // Set before the screen is constructed, so that user settings in INI format are looked up
        // in the temporary folder and not in the real profile of whoever runs the benchmark.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        view.setFilterCaseInsensitive(true);
        view.setIndexName(QStringLiteral("i_isl_trh"));
        view.open();
        screen = std::make_unique<ui::ReportScreen>(QStringLiteral("STOK HAREKET RAPORU"), view, source,
                                                    ui::ReportScreen::Options{});
        screen->setColumns({{QStringLiteral("ISL_TRH"), QStringLiteral("Tarih")},
                            {QStringLiteral("STOKNO"), QStringLiteral("Stok No")},
                            {QStringLiteral("DEPONO"), QStringLiteral("Depo")},
                            {QStringLiteral("MIKTAR"), QStringLiteral("Miktar")},
                            {QStringLiteral("H_TUTARI"), QStringLiteral("Tutar")},
                            {QStringLiteral("H_PARASIMGE"), QStringLiteral("Simge")}});
        screen->setSortItems({{QStringLiteral("Tarih"), QStringLiteral("i_isl_trh")}}, 0);
        // The callback reads the member all when it is called, not now, so click has to set it
        // before it starts the filter.
        screen->setCriteria([this](ui::CriteriaBuilder& b) { b = criteria(all); });
        const ui::SubtotalSpec plan = stockSpec();
        db::Table& totals = c.data().sh_tmp();
        // The plan is captured by value because it is a local that ends with the constructor; the
        // totals table belongs to the company and outlives the screen. The time is taken before
        // the sums start, so it marks the end of the filter's own work.
        auto run = [this, plan, &totals] {
            subtotalsStart = std::chrono::steady_clock::now();
            ui::computeSubtotals(view, totals, plan, screen->subtotalsInOwnCurrency());
        };
        screen->enableSubtotals(
            sums,
            {{QStringLiteral("HESAP"), QStringLiteral("Simge")}, {QStringLiteral("TOPCIKAN"), QStringLiteral("Çıkan")}},
            run);
        // The same function is given to enableSubtotals and to the after-filter hook, so the sums
        // are computed alike, and stamped alike, whichever of the two calls it.
        screen->setAfterFilter(run);
        screen->setListAtShow(false);
        screen->resize(1024, 700);
        screen->show();
        // Handles the events left by show() now, so that the first timed click doesn't pay for
        // them.
        QApplication::processEvents();
    }
    // One click; returns the times until the first rows were on screen and until the end.
    std::pair<double, double> click(bool everyRow)
    {
        all = everyRow;
        const auto start = std::chrono::steady_clock::now();
        // A fallback: if the hook doesn't run during the click, the time to the first rows comes
        // out as 0 and not as a value left from the click before.
        subtotalsStart = start;
        if (everyRow)
            screen->showAll();
        else
            screen->filterClicked();
        // Taken before the remaining events are processed, so those stay outside both times. If
        // the hook ran 30 ms after the start and the call returned after 200 ms, the pair is 0.030
        // and 0.200 seconds.
        const auto end = std::chrono::steady_clock::now();
        QApplication::processEvents();
        return {std::chrono::duration<double>(subtotalsStart - start).count(),
                std::chrono::duration<double>(end - start).count()};
    }

    // Members are destroyed in reverse order, so the screen goes first, then the data sources and
    // the view it refers to, and the settings folder last. The source is also initialised from the
    // address of view, which must therefore be declared before it.
    QTemporaryDir layouts;
    db::Table view;
    db::DataSource source;
    db::DataSource sums;
    std::unique_ptr<ui::ReportScreen> screen;
    bool all = false;
    std::chrono::steady_clock::time_point subtotalsStart;
};

void screenClicks(benchmark::State& state, bool untilFirstRows)
{
    BenchCompany& c = theCompany();
    // Built once per run and outside the loop; the clicks then repeat on the same open screen with
    // the same criteria.
    MovementScreen s(c);
    const bool all = state.range(0) == 1;
    for (auto _ : state) {
        const auto [firstRows, whole] = s.click(all);
        // The benchmark is registered with UseManualTime, so this value is the measured time and
        // each iteration has to set it.
        state.SetIterationTime(untilFirstRows ? firstRows : whole);
    }
    state.counters["rows"] = s.view.recordCount();
}

void BM_ScreenFirstRows_Layer(benchmark::State& state)
{
    screenClicks(state, true);
}

void BM_ScreenFirstRows_Sql(benchmark::State& state)
{
    // The work by hand is the same as for the bare view, a count and the first 40 rows, so that
    // body is reused under a name that pairs with the screen's layer side.
    BM_FirstRows_Sql(state);
}

void BM_ScreenSubtotals_Layer(benchmark::State& state)
{
    screenClicks(state, false);
}

void BM_ScreenSubtotals_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    const bool all = state.range(0) == 1;
    const QString where = all
        ? QStringLiteral("1")
        : QStringLiteral("ISL_TRH >= ? AND ISL_TRH <= ? AND substr(DEPONO, 1, 5) COLLATE TR_NOCASE = ?");
    // One list serves all three queries, as they share the condition and therefore the order of
    // its placeholders.
    const QVariantList values = {QStringLiteral("2025-03-01"), QStringLiteral("2025-05-31"), QStringLiteral("depo1")};
    for (auto _ : state) {
        db::Query count(c.database(), QStringLiteral("SELECT COUNT(*) FROM s_hrkt WHERE ") + where);
        // The time of day can be left out of the order here, because every filled movement has
        // 10:00:00.
        db::Query page(c.database(),
                       QStringLiteral("SELECT * FROM s_hrkt WHERE ") + where
                           + QStringLiteral(" ORDER BY ISL_TRH, rowid LIMIT 40"));
        db::Query sums(
            c.database(),
            QStringLiteral(
                "SELECT H_PARASIMGE, TOTAL(CASE WHEN TUTAR_TUR THEN MIKTAR END), "
                "TOTAL(CASE WHEN NOT TUTAR_TUR THEN MIKTAR END), TOTAL(CASE WHEN TUTAR_TUR THEN H_TUTARI END), "
                "TOTAL(CASE WHEN NOT TUTAR_TUR THEN H_TUTARI END) FROM s_hrkt WHERE ")
                + where + QStringLiteral(" GROUP BY 1"));
        for (db::Query* q : {&count, &page, &sums}) {
            if (!all)
                for (const QVariant& v : values)
                    q->addBindValue(v);
            q->open();
        }
        benchmark::DoNotOptimize(count.field(0).asFloat());
        benchmark::DoNotOptimize(page.recordCount());
        benchmark::DoNotOptimize(sums.recordCount());
    }
}

// Argument 0: the criteria; 1: TÜMÜ (every row).
BENCHMARK_PAIR(BM_FirstRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(BM_Subtotals)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// The screen pairs are registered one side at a time because only the layer side measures its own
// time. The names still end in _Layer and _Sql with equal arguments, which is what RatioReporter
// matches on.
BENCHMARK(BM_ScreenFirstRows_Layer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ScreenFirstRows_Sql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenSubtotals_Layer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ScreenSubtotals_Sql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Two passes are fixed here in place of a count chosen by the library, since each pass builds a
// sheet of 100,000 rows.
BENCHMARK_PAIR(BM_Export)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    // The fixture is a global, so runBenchmarks is handed the call that releases the company
    // instead of leaving that to the destruction of globals.
    return runBenchmarks(argc, argv, [] { theCompany.reset(); });
}
