// Bulk repricing of 100,000 listed cards, against the same updates in plain SQL on the same
// connection:
//   Plan:   the preview (stock::planPrices): the cards read in batches, the formula with its
//           rounding, the post's checks and warnings, and one UPDATE per card (planned price, user
//           stamp, change moment), a transaction per batch; baseline: one UPDATE statement that
//           sets every card's planned price by the same formula, registered as an SQL function
//           (every card is listed, so one pass over the table in its own order is the same result
//           without a seek per card).
//   Finish: "İşlemi Tamamla" (stock::applyPlannedPrices) into sale price 2; baseline: one UPDATE
//           statement that copies the planned price into sale price 2 (nothing read out of SQLite).
// Goal: at most 3 times the plain SQL.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>

#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "stock/repricing.h"

namespace {

constexpr int kCards = 100000;

void fill(const db::Database& database)
{
    bench::fillAndAnalyze(
        database,
        {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
         "INSERT INTO stok (AUTO_STOKNO, STOKKODU, CINSI, GRUBU, KALAN_MIKTAR, KPB_ALIS, KPB_SATIS_1, "
         "NUMBER4, EKSIYEDUSME_UYARISI, LIMITSINIRLARI_UYARISI, ALTLIMIT) "
         "SELECT i, 'S' || i, 'Kalem ' || i, 'Grup ' || (i % 200), i % 5, 10 + (i % 997) / 10.0, "
         "15 + (i % 991) / 10.0, 0, 0, 0, NULL FROM n"});
}

LazyFixture<BenchCompany> fixture([] { return openedCompany(QStringLiteral("BENCH"), fill); });

// The keys of every card, as the listing passes them.
const std::vector<QVariant>& allCards()
{
    static const std::vector<QVariant> keys = [] {
        std::vector<QVariant> k;
        for (int i = 1; i <= kCards; ++i)
            k.push_back(double(i));
        return k;
    }();
    return keys;
}

stock::Repricing tenPercent(int run)
{
    stock::Repricing r;
    r.mode = stock::PriceChange::Percent;
    r.direction = stock::PriceDirection::Raise;
    r.value = 10 + run % 2; // every run writes new values
    r.digit = -2;
    r.source = stock::PriceTag::Sale1;
    r.target = stock::PriceTag::Sale1;
    return r;
}

void Plan_Layer(benchmark::State& state)
{
    BenchCompany& c = fixture();
    const std::vector<QVariant>& keys = allCards();
    int run = 0;
    for (auto _ : state) {
        const stock::RepricingResult result = stock::planPrices(c.data(), keys, tenPercent(run++));
        if (result.changed != kCards)
            state.SkipWithError("not every card was planned");
    }
}

// The planned price by the same formula, as an SQL function for the plain side's one UPDATE.
void plannedPrice(sqlite3_context* context, int, sqlite3_value** price)
{
    const auto* r = static_cast<const stock::Repricing*>(sqlite3_user_data(context));
    sqlite3_result_double(
        context, stock::yeni_fiyatimiz(r->mode, r->direction, sqlite3_value_double(price[0]), r->value, r->digit));
}

void Plan_Sql(benchmark::State& state)
{
    BenchCompany& c = fixture();
    sqlite3* h = c.database().handle();
    stock::Repricing repricing;
    sqlite3_create_function_v2(h, "bench_planned_price", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &repricing,
                               plannedPrice, nullptr, nullptr, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(h, "UPDATE stok SET NUMBER4 = bench_planned_price(KPB_SATIS_1)", -1, &update, nullptr);
    int run = 0;
    for (auto _ : state) {
        repricing = tenPercent(run++);
        if (sqlite3_step(update) != SQLITE_DONE || sqlite3_changes(h) != kCards)
            state.SkipWithError("not every card was planned");
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    sqlite3_create_function_v2(h, "bench_planned_price", 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void Finish_Layer(benchmark::State& state)
{
    BenchCompany& c = fixture();
    const std::vector<QVariant>& keys = allCards();
    for (auto _ : state) {
        const stock::RepricingResult result = stock::applyPlannedPrices(c.data(), keys, stock::PriceTag::Sale2, true);
        if (result.changed != kCards)
            state.SkipWithError("not every card was written");
    }
}

void Finish_Sql(benchmark::State& state)
{
    BenchCompany& c = fixture();
    sqlite3* h = c.database().handle();
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(h, "UPDATE stok SET KPB_SATIS_2 = NUMBER4", -1, &update, nullptr);
    for (auto _ : state) {
        if (sqlite3_step(update) != SQLITE_DONE || sqlite3_changes(h) != kCards)
            state.SkipWithError("not every card was written");
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
}

BENCHMARK_PAIR(Plan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_PAIR(Finish)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { fixture.reset(); });
}
