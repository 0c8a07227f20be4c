#pragma once

// The company of the account benchmarks: 1,000 accounts with an own-currency balance row each and
// 1,000,000 account movements spread over them in three currencies (filled by plain SQL, then
// analysed), and the views of the account rules opened on it. Built once per benchmark program.

#include <sqlite3.h>

#include <QRandomGenerator>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench_fixture.h"
#include "catalogue_company.h"
#include "sqlite_statement.h"

namespace account_bench {

inline constexpr int kAccounts = 1000;
inline constexpr int kPerAccount = 1000;
inline constexpr double kAccount = 500;

// The two sums of an account's movements in one currency, debit and credit, in one SELECT (the
// plain-SQL side of the balance recompute): ?1 the account, ?2 the currency.
inline constexpr const char* kBalanceSumsSql = "SELECT TOTAL(CASE WHEN TUTAR_TUR = 1 THEN H_TUTAR END), "
                                               "TOTAL(CASE WHEN TUTAR_TUR = 1 THEN NULL ELSE H_TUTAR END) "
                                               "FROM c_hrkt WHERE CARINO = ? AND H_PARABIRIMI = ?";

// Account cards 1 … count titled "Hesap n", each with a balance row per symbol inserted by
// `balanceSql` (?1 the account, ?2 the symbol), in the caller's transaction.
inline void insertAccounts(sqlite3* h, int count, const char* balanceSql, std::span<const char* const> symbols)
{
    sqlite3_stmt* card = bench::prepare(h, "INSERT INTO cari (AUTO_CARINO, TICARIUNVANI) VALUES (?, ?)");
    sqlite3_stmt* balance = bench::prepare(h, balanceSql);
    for (int a = 1; a <= count; ++a) {
        const std::string title = "Hesap " + std::to_string(a);
        sqlite3_bind_int(card, 1, a);
        sqlite3_bind_text(card, 2, title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(card);
        sqlite3_reset(card);
        for (const char* symbol : symbols) {
            sqlite3_bind_double(balance, 1, a);
            sqlite3_bind_text(balance, 2, symbol, -1, SQLITE_STATIC);
            sqlite3_step(balance);
            sqlite3_reset(balance);
        }
    }
    sqlite3_finalize(card);
    sqlite3_finalize(balance);
}

using Fixture = CatalogueCompany;

inline LazyFixture<Fixture> fixture([] {
    auto fx = std::make_unique<Fixture>();
    sqlite3* h = fx->database.handle();
    bench::exec(h, "BEGIN");
    bench::exec(h, "INSERT INTO i_ayar (KPBSIMGE) VALUES ('TL')");
    bench::exec(h, "INSERT INTO dvz_brm (SIMGESI, ADI) VALUES ('USD', 'Dolar'), ('EUR', 'Avro')");
    insertAccounts(h, kAccounts,
                   "INSERT INTO bakiye (CARINO, PARASIMGE, HAREKET_BORC, HAREKET_ALACAK) VALUES (?, ?, 0, 0)",
                   std::array{"TL"});
    sqlite3_stmt* move =
        bench::prepare(h,
                       "INSERT INTO c_hrkt (CARINO, KPB_TUTAR, DOVIZ_TUTAR, DOVIZ_SIMGE, ISL_TUR, ISL_TRH, "
                       "ISL_SAAT, H_TUTAR, H_PARABIRIMI, TUTAR_TUR, CARITICUNVANI, ACIKLAMA, ALPHA10) "
                       "VALUES (?, ?, ?, ?, 'Nakit', '2026-03-01', '10:00:00', ?, ?, ?, ?, "
                       "'Hareket açıklaması', '#YÜZ TL#')");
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
    bench::exec(h, "COMMIT");
    bench::exec(h, "ANALYZE");

    fx->openViews([](core::TData& data) {
        return std::vector<db::Table*>{&data.i_ayar(),   &data.dvz_brm(), &data.dvz_brm_2(), &data.cari(),
                                       &data.cari_2(),   &data.bakiye(),  &data.bakiye_2(),  &data.c_hrkt(),
                                       &data.c_hrkt_2(), &data.c_hrkt_3()};
    });
    return fx;
});

} // namespace account_bench
