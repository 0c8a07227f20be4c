// Saving one account movement as the movement screen and the transfer do, in a company with
// 1,000,000 account movements (1,000 accounts, 1,000 movements each, three currencies), against the
// same insert and balance move in plain SQL through the sqlite3 C API on the same connection.
//
//   Save_Layer  Data.c_hrkt: insert, the amount, post through the movement rules (checks, copies,
//               counter-value, amount in words, the CH code, the balance row moved and posted
//               through the rules of `bakiye`, the currency use count and the account's last
//               movement date), all in the post's one transaction
//   Save_Sql    BEGIN; the INSERT of the row; the UPDATE of its balance row by the movement's amount
//               (the best plain way: never summed again); COMMIT

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "accounts/account_flags.h"
#include "db/table.h"
#include "platform/app_state.h"

#include "account_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"

namespace {

using namespace account_bench;

void Save_Layer(benchmark::State& state)
{
    core::TData& data = fixture().modules->data();
    data.cari().locate(QStringLiteral("AUTO_CARINO"), {kAccount});
    db::Table& t = data.c_hrkt();
    const db::WritePermit mayAdd(t, db::Write::Insert);
    int i = 0;
    for (auto _ : state) {
        t.insert();
        t.fieldByName(QStringLiteral("TUTAR_TUR")).setAsBoolean(i % 2 == 0);
        t.fieldByName(QStringLiteral("KPB_TUTAR")).setAsFloat(100.0 + i++);
        t.fieldByName(QStringLiteral("EVRAKNO")).setAsString(QStringLiteral("B-%1").arg(i));
        t.post();
    }
}

void Save_Sql(benchmark::State& state)
{
    sqlite3* h = fixture().database.handle();
    sqlite3_stmt* insert =
        bench::prepare(h,
                       "INSERT INTO c_hrkt (CARINO, KPB_TUTAR, DOVIZ_TUTAR, ISL_TUR, ISL_TRH, ISL_SAAT, H_TUTAR, "
                       "H_PARABIRIMI, TUTAR_TUR, EVRAKNO, CARITICUNVANI, ALPHA10) "
                       "VALUES (?, ?, 0, 'Nakit', '2026-03-01', '10:00:00', ?, 'TL', ?, ?, 'Hesap 500', '#YÜZ TL#')");
    sqlite3_stmt* update = bench::prepare(h,
                                          "UPDATE bakiye SET HAREKET_BORC = COALESCE(HAREKET_BORC, 0) + ?1, "
                                          "HAREKET_ALACAK = COALESCE(HAREKET_ALACAK, 0) + ?2 WHERE CARINO = ?3 "
                                          "AND PARASIMGE = 'TL'");
    int i = 0;
    for (auto _ : state) {
        const double amount = 100.0 + i;
        const std::string document = "S-" + std::to_string(i);
        bench::exec(h, "BEGIN IMMEDIATE");
        sqlite3_bind_double(insert, 1, kAccount);
        sqlite3_bind_double(insert, 2, amount);
        sqlite3_bind_double(insert, 3, amount);
        sqlite3_bind_int(insert, 4, i % 2 == 0 ? 1 : 0);
        sqlite3_bind_text(insert, 5, document.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        const bool debit = i % 2 == 0;
        sqlite3_bind_double(update, 1, debit ? amount : 0.0);
        sqlite3_bind_double(update, 2, debit ? 0.0 : amount);
        sqlite3_bind_double(update, 3, kAccount);
        sqlite3_step(update);
        sqlite3_reset(update);
        bench::exec(h, "COMMIT");
        ++i;
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(update);
}

BENCHMARK_PAIR(Save)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksOn<QCoreApplication>(argc, argv, fixture, UnknownArguments::Refused);
}
