// Bulk repricing of 100,000 listed cards, against the same updates in plain SQL on the same
// connection:
//   Plan:   the preview (stock::planPrices): the cards read in batches, the formula with its
//           rounding, the post's checks and warnings, and one UPDATE per card (planned price, user
//           stamp, change moment), a transaction per batch; baseline: every card's source price
//           read by one SELECT, the same formula, one prepared UPDATE of the planned price per card,
//           all in one transaction.
//   Finish: "İşlemi Tamamla" (stock::applyPlannedPrices) into sale price 1; baseline: the planned
//           prices read and one prepared UPDATE of the price per card in one transaction.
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

// The plain-SQL side: read (key, price) of `column`, write `target` := f(price) per key.
template <class Formula> void plainUpdate(sqlite3* h, const char* readSql, const char* writeSql, Formula&& f)
{
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(h, readSql, -1, &read, nullptr);
    std::vector<std::pair<sqlite3_int64, double>> rows;
    rows.reserve(kCards);
    while (sqlite3_step(read) == SQLITE_ROW)
        rows.emplace_back(sqlite3_column_int64(read, 0), sqlite3_column_double(read, 1));
    sqlite3_finalize(read);
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(h, writeSql, -1, &write, nullptr);
    for (const auto& [key, price] : rows) {
        sqlite3_bind_double(write, 1, f(price));
        sqlite3_bind_int64(write, 2, key);
        sqlite3_step(write);
        sqlite3_reset(write);
    }
    sqlite3_finalize(write);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

void Plan_Sql(benchmark::State& state)
{
    BenchCompany& c = fixture();
    sqlite3* h = c.database().handle();
    int run = 0;
    for (auto _ : state) {
        const stock::Repricing r = tenPercent(run++);
        plainUpdate(h, "SELECT AUTO_STOKNO, KPB_SATIS_1 FROM stok", "UPDATE stok SET NUMBER4 = ? WHERE AUTO_STOKNO = ?",
                    [&r](double p) { return stock::yeni_fiyatimiz(r.mode, r.direction, p, r.value, r.digit); });
    }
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
    for (auto _ : state)
        plainUpdate(h, "SELECT AUTO_STOKNO, NUMBER4 FROM stok", "UPDATE stok SET KPB_SATIS_2 = ? WHERE AUTO_STOKNO = ?",
                    [](double p) { return p; });
}

BENCHMARK_PAIR(Plan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_PAIR(Finish)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { fixture.reset(); });
}
