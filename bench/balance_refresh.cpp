// The balance refresh of every account (10,000 accounts, 5 currencies, 200,000 account movements)
// against the same work in plain SQL through the sqlite3 C API on the same connection.
//
//   Refresh_Layer  accounts::refreshBalances: the symbol list, one grouped query over the
//                  movements, one read of the balance rows, and the updates, inserts and deletes
//                  through prepared statements of db::Query in one transaction
//   Refresh_Sql    the same grouped query and read, and one UPDATE per account and currency by
//                  hand in one transaction

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "accounts/balance_refresh.h"

#include "account_company.h"
#include "bench_fixture.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "catalogue_company.h"
#include "sqlite_statement.h"

namespace {

// Times two ways of recomputing account balances from movements over one shared SQLite database.
// The fixture is filled once with plain SQL, then both benchmarks work on that same data: one
// calls the layer with the fixture's account list, the other drives prepared statements on the
// fixture's raw handle. Neither adds movements, so each pass recomputes the same sums. The main
// function builds the fixture before the first benchmark and drops it after the last.
constexpr int kAccounts = 10000;
constexpr int kMovements = 200000;
const char* const kSymbols[] = {"TL", "USD", "EUR", "GBP", "CHF"};

struct Fixture : CatalogueCompany {
    std::vector<double> accounts;
};

using account_bench::insertAccounts;
using bench::exec;

LazyFixture<Fixture> fixture([] {
    auto fx = std::make_unique<Fixture>();
    sqlite3* h = fx->database.handle();
    // One transaction around the whole fill; otherwise each of the 200,000 inserts would commit on
    // its own.
    exec(h, "BEGIN");
    exec(h, "INSERT INTO i_ayar (KPBSIMGE) VALUES ('TL')");
    insertAccounts(h, kAccounts,
                   "INSERT INTO bakiye (CARINO, PARASIMGE, DEVIR_BORC, DEVIR_ALACAK, HAREKET_BORC, HAREKET_ALACAK) "
                   "VALUES (?, ?, 0, 0, 1, 1)",
                   kSymbols);
    for (int a = 1; a <= kAccounts; ++a)
        fx->accounts.push_back(a);
    sqlite3_stmt* move = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO c_hrkt (CARINO, H_TUTAR, H_PARABIRIMI, TUTAR_TUR) VALUES (?, ?, ?, ?)", -1,
                       &move, nullptr);
    // The fixed seed gives the same amounts and sides on every run, so results stay comparable.
    QRandomGenerator random(7);
    // Five consecutive movements share an account, one per symbol: i = 0 to 4 go to account 1, i =
    // 5 to 9 to account 2, and i = 50,000 is back at account 1. Each account and currency thus
    // gets four movements.
    for (int i = 0; i < kMovements; ++i) {
        // Every account has a movement in every currency, so the refresh keeps every row.
        const int account = 1 + (i / 5) % kAccounts;
        sqlite3_bind_double(move, 1, account);
        // Amounts run from 0.01 to 1000.00, as bounded(100000) yields 0 to 99999.
        sqlite3_bind_double(move, 2, double(1 + random.bounded(100000)) / 100.0);
        sqlite3_bind_text(move, 3, kSymbols[i % 5], -1, SQLITE_STATIC);
        sqlite3_bind_int(move, 4, int(random.bounded(2)));
        sqlite3_step(move);
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(move);
    }
    sqlite3_finalize(move);
    exec(h, "COMMIT");
    // Gives the query planner statistics on the filled tables, so it must follow the inserts.
    exec(h, "ANALYZE");

    fx->openViews([](core::TData& data) {
        return std::vector<db::Table*>{&data.i_ayar(), &data.cari(), &data.bakiye(), &data.c_hrkt()};
    });
    return fx;
});

void Refresh_Layer(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        accounts::refreshBalances(f.accounts);
}

void Refresh_Sql(benchmark::State& state)
{
    sqlite3* h = fixture().database.handle();
    sqlite3_stmt* symbols =
        bench::prepare(h,
                       "SELECT H_PARABIRIMI FROM c_hrkt WHERE H_PARABIRIMI <> 'TL' GROUP BY H_PARABIRIMI UNION "
                       "SELECT PARASIMGE FROM bakiye WHERE PARASIMGE <> 'TL' GROUP BY PARASIMGE");
    // TOTAL skips NULLs and returns 0.0 when nothing is left, so an account with movements on one
    // side only still reads a number for the other. A NULL TUTAR_TUR falls into the second sum.
    sqlite3_stmt* sums = bench::prepare(h,
                                        "SELECT CARINO, H_PARABIRIMI, TOTAL(CASE WHEN TUTAR_TUR = 1 THEN H_TUTAR END), "
                                        "TOTAL(CASE WHEN TUTAR_TUR = 1 THEN NULL ELSE H_TUTAR END) FROM c_hrkt "
                                        "WHERE CARINO IS NOT NULL GROUP BY CARINO, H_PARABIRIMI");
    sqlite3_stmt* rows =
        bench::prepare(h,
                       "SELECT AUTO_BAKIYENO, CARINO, PARASIMGE, DEVIR_BORC, DEVIR_ALACAK, LIMIT_KULLAN FROM bakiye "
                       "WHERE CARINO IS NOT NULL ORDER BY AUTO_BAKIYENO");
    sqlite3_stmt* update =
        bench::prepare(h,
                       "UPDATE bakiye SET DEVIR_BORC = ?, DEVIR_ALACAK = ?, DEVIR_BAKIYE = ?, DEVIR_BAKIYETUR = ?, "
                       "HAREKET_BORC = ?, HAREKET_ALACAK = ?, HAREKET_BAKIYE = ?, HAREKET_BAKIYETUR = ?, "
                       "TOPLAM_BORC = ?, TOPLAM_ALACAK = ?, TOPLAM_BAKIYE = ?, TOPLAM_BAKIYETUR = ?, "
                       "BORC_BAKIYESI_LIMITI = COALESCE(BORC_BAKIYESI_LIMITI, 0), "
                       "ALACAK_BAKIYESI_LIMITI = COALESCE(ALACAK_BAKIYESI_LIMITI, 0) WHERE AUTO_BAKIYENO = ?");
    for (auto _ : state) {
        exec(h, "BEGIN");
        while (sqlite3_step(symbols) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(symbols, 0));
        sqlite3_reset(symbols);
        // Built anew in each pass, so the cost of grouping in memory is part of the measured time.
        std::map<std::pair<long long, std::string>, std::pair<double, double>> sumOf;
        while (sqlite3_step(sums) == SQLITE_ROW)
            sumOf[{sqlite3_column_int64(sums, 0), reinterpret_cast<const char*>(sqlite3_column_text(sums, 1))}] = {
                sqlite3_column_double(sums, 2), sqlite3_column_double(sums, 3)};
        sqlite3_reset(sums);
        // The new values are collected first, so the read of bakiye has ended before the same
        // table is updated.
        std::vector<std::pair<long long, std::pair<double, double>>> writes;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const auto key = std::make_pair(sqlite3_column_int64(rows, 1),
                                            std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2))));
            // A balance row without movements gets a zero pair from operator[], and so ends as
            // SIFIR.
            writes.push_back({sqlite3_column_int64(rows, 0), sumOf[key]});
        }
        sqlite3_reset(rows);
        for (const auto& [id, s] : writes) {
            const double d = s.first, c = s.second;
            // The word names the larger side and the amount is the unsigned difference: d = 120.5
            // and c = 200 give ALACAK with 79.5, equal sums give SIFIR with 0.
            const char* word = c > d ? "ALACAK" : d > c ? "BORÇ" : "SIFIR";
            const double amount = c > d ? c - d : d - c;
            // The fill leaves the DEVIR amounts at zero, so zeros are written here and the TOPLAM
            // columns below repeat the HAREKET figures.
            sqlite3_bind_double(update, 1, 0);
            sqlite3_bind_double(update, 2, 0);
            sqlite3_bind_double(update, 3, 0);
            sqlite3_bind_text(update, 4, "SIFIR", -1, SQLITE_STATIC);
            sqlite3_bind_double(update, 5, d);
            sqlite3_bind_double(update, 6, c);
            sqlite3_bind_double(update, 7, amount);
            sqlite3_bind_text(update, 8, word, -1, SQLITE_STATIC);
            sqlite3_bind_double(update, 9, d);
            sqlite3_bind_double(update, 10, c);
            sqlite3_bind_double(update, 11, amount);
            sqlite3_bind_text(update, 12, word, -1, SQLITE_STATIC);
            sqlite3_bind_int64(update, 13, id);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        exec(h, "COMMIT");
    }
    // Statements are prepared and finalized outside the timed loop, and must be gone before the
    // fixture's connection can close.
    for (sqlite3_stmt* s : {symbols, sums, rows, update})
        sqlite3_finalize(s);
}

BENCHMARK_PAIR(Refresh)->Unit(benchmark::kMillisecond);

} // namespace

// An unknown argument returns 1 before the fixture is built.
int main(int argc, char** argv)
{
    return runBenchmarksOn<QCoreApplication>(argc, argv, fixture, UnknownArguments::Refused);
}
