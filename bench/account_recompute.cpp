// The balance recompute of one account in one currency, with 1,000,000 account movements in the
// table (1,000 accounts, 1,000 movements each, three currencies), against the same sums in plain
// SQL through the sqlite3 C API on the same connection.
//
//   Recompute_Layer  accounts::carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle: the
//                    indexed aggregate, locating the account, and the balance row edited and
//                    posted through the rules of `bakiye`
//   Recompute_Sql    the two sums of the same account and currency written into its balance row by
//                    one UPDATE from the indexed aggregate (one statement, its own transaction)

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "accounts/balance_recompute.h"
#include "db/table.h"

#include "account_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"

namespace {

using namespace account_bench;

void Recompute_Layer(benchmark::State& state)
{
    fixture();
    for (auto _ : state)
        accounts::carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle(QStringLiteral("TL"), kAccount);
}

void Recompute_Sql(benchmark::State& state)
{
    sqlite3* h = fixture().database.handle();
    std::string sql = "UPDATE bakiye SET (HAREKET_BORC, HAREKET_ALACAK) = (";
    sql += kBalanceSumsSql;
    sql += ") WHERE CARINO = ?1 AND PARASIMGE = ?2";
    sqlite3_stmt* recompute = bench::prepare(h, sql.c_str());
    for (auto _ : state) {
        sqlite3_bind_double(recompute, 1, kAccount);
        sqlite3_bind_text(recompute, 2, "TL", -1, SQLITE_STATIC);
        if (sqlite3_step(recompute) != SQLITE_DONE || sqlite3_changes(h) != 1)
            state.SkipWithError("the balance row was not written");
        sqlite3_reset(recompute);
    }
    sqlite3_finalize(recompute);
}

BENCHMARK_PAIR(Recompute)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksOn<QCoreApplication>(argc, argv, fixture, UnknownArguments::Refused);
}
