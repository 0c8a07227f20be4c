// Saving one account movement as the movement screen and the transfer do, in a company with
// 1,000,000 account movements (1,000 accounts, 1,000 movements each, three currencies), against the
// same insert and balance sums in plain SQL through the sqlite3 C API on the same connection.
//
//   Save_Layer  Data.c_hrkt: insert, the amount, post through the movement rules (checks, copies,
//               counter-value, amount in words, the CH code, the balance row moved and posted
//               through the rules of `bakiye`, the currency use count and the account's last
//               movement date), all in the post's one transaction
//   Save_Sql    BEGIN; the INSERT of the row; the two sums of its account and currency; the UPDATE
//               of its balance row; COMMIT

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "accounts/account_flags.h"
#include "core/catalogue/catalogue.h"
#include "core/data/data_modules.h"
#include "db/database.h"
#include "db/table.h"
#include "db/transaction.h"
#include "platform/app_state.h"

#include "ratio_reporter.h"

namespace {

constexpr int kAccounts = 1000;
constexpr int kPerAccount = 1000;
constexpr double kAccount = 500;

struct Fixture {
    QTemporaryDir dir;
    db::Database database;
    std::unique_ptr<core::DataModules> modules;
};

void exec(sqlite3* handle, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error ? error : "sqlite error");
        std::abort();
    }
}

Fixture& fixture()
{
    static Fixture* f = [] {
        auto* fx = new Fixture;
        fx->database = db::Database::create(fx->dir.path());
        {
            db::Transaction t(fx->database);
            for (const db::TableDef& def : core::catalogue::allTables())
                fx->database.createTable(def);
            t.commit();
        }
        sqlite3* h = fx->database.handle();
        exec(h, "BEGIN");
        exec(h, "INSERT INTO i_ayar (KPBSIMGE) VALUES ('TL')");
        exec(h, "INSERT INTO dvz_brm (SIMGESI, ADI) VALUES ('USD', 'Dolar'), ('EUR', 'Avro')");
        sqlite3_stmt* card = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO cari (AUTO_CARINO, TICARIUNVANI) VALUES (?, ?)", -1, &card, nullptr);
        sqlite3_stmt* balance = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO bakiye (CARINO, PARASIMGE, HAREKET_BORC, HAREKET_ALACAK) VALUES (?, 'TL', 0, 0)",
                           -1, &balance, nullptr);
        for (int a = 1; a <= kAccounts; ++a) {
            const std::string title = "Hesap " + std::to_string(a);
            sqlite3_bind_int(card, 1, a);
            sqlite3_bind_text(card, 2, title.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(card);
            sqlite3_reset(card);
            sqlite3_bind_double(balance, 1, a);
            sqlite3_step(balance);
            sqlite3_reset(balance);
        }
        sqlite3_finalize(card);
        sqlite3_finalize(balance);
        sqlite3_stmt* move = nullptr;
        sqlite3_prepare_v2(h,
                           "INSERT INTO c_hrkt (CARINO, KPB_TUTAR, DOVIZ_TUTAR, DOVIZ_SIMGE, ISL_TUR, ISL_TRH, "
                           "ISL_SAAT, H_TUTAR, H_PARABIRIMI, TUTAR_TUR, CARITICUNVANI, ACIKLAMA, ALPHA10) "
                           "VALUES (?, ?, ?, ?, 'Nakit', '2026-03-01', '10:00:00', ?, ?, ?, ?, "
                           "'Hareket açıklaması', '#YÜZ TL#')",
                           -1, &move, nullptr);
        QRandomGenerator random(7);
        static const char* symbols[] = {"TL", "TL", "USD", "EUR"};
        for (int i = 0; i < kAccounts * kPerAccount; ++i) {
            const int account = 1 + int(random.bounded(kAccounts));
            const char* symbol = symbols[random.bounded(4)];
            const double amount = double(random.bounded(100000)) / 100.0;
            const std::string title = "Hesap " + std::to_string(account);
            sqlite3_bind_double(move, 1, account);
            sqlite3_bind_double(move, 2, amount);
            sqlite3_bind_double(move, 3, amount / 30.0);
            sqlite3_bind_text(move, 4, symbol, -1, SQLITE_STATIC);
            sqlite3_bind_double(move, 5, amount);
            sqlite3_bind_text(move, 6, symbol, -1, SQLITE_STATIC);
            sqlite3_bind_int(move, 7, int(random.bounded(2)));
            sqlite3_bind_text(move, 8, title.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(move);
            sqlite3_reset(move);
        }
        sqlite3_finalize(move);
        exec(h, "COMMIT");
        exec(h, "ANALYZE");

        fx->modules = std::make_unique<core::DataModules>();
        core::TData& data = fx->modules->data();
        for (db::Table* view : {&data.i_ayar(), &data.dvz_brm(), &data.dvz_brm_2(), &data.cari(), &data.cari_2(),
                                &data.bakiye(), &data.bakiye_2(), &data.c_hrkt(), &data.c_hrkt_2(), &data.c_hrkt_3()}) {
            view->setDatabase(fx->database);
            view->open();
        }
        return fx;
    }();
    return *f;
}

void Save_Layer(benchmark::State& state)
{
    core::TData& data = fixture().modules->data();
    data.cari().locate(QStringLiteral("AUTO_CARINO"), {kAccount});
    db::Table& t = data.c_hrkt();
    const platform::FlagGuard mayAdd(accounts::ch_ekleme_serbest);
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
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO c_hrkt (CARINO, KPB_TUTAR, DOVIZ_TUTAR, ISL_TUR, ISL_TRH, ISL_SAAT, H_TUTAR, "
                       "H_PARABIRIMI, TUTAR_TUR, EVRAKNO, CARITICUNVANI, ALPHA10) "
                       "VALUES (?, ?, 0, 'Nakit', '2026-03-01', '10:00:00', ?, 'TL', ?, ?, 'Hesap 500', '#YÜZ TL#')",
                       -1, &insert, nullptr);
    sqlite3_stmt* sum = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT TOTAL(CASE WHEN TUTAR_TUR = 1 THEN H_TUTAR END), "
                       "TOTAL(CASE WHEN TUTAR_TUR = 1 THEN NULL ELSE H_TUTAR END) "
                       "FROM c_hrkt WHERE CARINO = ? AND H_PARABIRIMI = ?",
                       -1, &sum, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(h, "UPDATE bakiye SET HAREKET_BORC = ?, HAREKET_ALACAK = ? WHERE CARINO = ? AND PARASIMGE = 'TL'",
                       -1, &update, nullptr);
    int i = 0;
    for (auto _ : state) {
        const double amount = 100.0 + i;
        const std::string document = "S-" + std::to_string(i);
        exec(h, "BEGIN IMMEDIATE");
        sqlite3_bind_double(insert, 1, kAccount);
        sqlite3_bind_double(insert, 2, amount);
        sqlite3_bind_double(insert, 3, amount);
        sqlite3_bind_int(insert, 4, i % 2 == 0 ? 1 : 0);
        sqlite3_bind_text(insert, 5, document.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_bind_double(sum, 1, kAccount);
        sqlite3_bind_text(sum, 2, "TL", -1, SQLITE_STATIC);
        double debit = 0, credit = 0;
        if (sqlite3_step(sum) == SQLITE_ROW) {
            debit = sqlite3_column_double(sum, 0);
            credit = sqlite3_column_double(sum, 1);
        }
        sqlite3_reset(sum);
        sqlite3_bind_double(update, 1, debit);
        sqlite3_bind_double(update, 2, credit);
        sqlite3_bind_double(update, 3, kAccount);
        sqlite3_step(update);
        sqlite3_reset(update);
        exec(h, "COMMIT");
        ++i;
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(sum);
    sqlite3_finalize(update);
}

BENCHMARK(Save_Layer)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(Save_Sql)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
