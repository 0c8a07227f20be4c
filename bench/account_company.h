#pragma once

// The company of the account benchmarks: 1,000 accounts with an own-currency balance row each and
// 1,000,000 account movements spread over them in three currencies (filled by plain SQL, then
// analysed), and the views of the account rules opened on it. Built once per benchmark program.

#include <sqlite3.h>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/data/data_modules.h"
#include "db/database.h"
#include "db/table.h"
#include "db/transaction.h"

namespace account_bench {

inline constexpr int kAccounts = 1000;
inline constexpr int kPerAccount = 1000;
inline constexpr double kAccount = 500;

struct Fixture {
    QTemporaryDir dir;
    db::Database database;
    std::unique_ptr<core::DataModules> modules;
};

inline void exec(sqlite3* handle, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error ? error : "sqlite error");
        std::abort();
    }
}

inline Fixture& fixture()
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

} // namespace account_bench
