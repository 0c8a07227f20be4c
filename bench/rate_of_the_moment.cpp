// The rate of the moment over a growing rate history: the lookup should cost the same at 1,000 and
// at 1,000,000 rate rows. Baseline: the same query prepared once and only re-bound (plain SQL).
#include <QDate>
#include <QString>
#include <QTime>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <random>
#include <sqlite3.h>

#include "core/helpers/rate_of_the_moment.h"

namespace {

// Builds an in-memory SQLite rate history and times two ways of asking it for the rate valid at a
// symbol, date and time. makeHistory fills the table and moments draws a fixed list of questions
// from the same row count, so both benchmarks answer the same questions in the same order. Both
// are prepared before the timed loop starts. Each benchmark owns the connection it gets from
// makeHistory and closes it.
constexpr int kSymbols = 20;

// ASCII case folding is enough for the generated symbols.
int foldAscii(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    // SQLite passes lengths rather than terminated strings, so the shared length is compared first
    // and the length difference settles a tie: "s01" against "S01" gives 0, "S0" against "S01"
    // gives -1.
    const int common = std::min(lengthA, lengthB);
    const int order = sqlite3_strnicmp(static_cast<const char*>(a), static_cast<const char*>(b), common);
    return order != 0 ? order : lengthA - lengthB;
}

QString symbolOf(int i)
{
    return QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'));
}

// rows rate rows spread over the symbols, one every few hours going back from 2024-06-30.
sqlite3* makeHistory(int rows)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // The index below names TR_NOCASE, so the collation must be registered on this connection
    // before CREATE INDEX runs.
    sqlite3_create_collation(db, "TR_NOCASE", SQLITE_UTF8, nullptr, foldAscii);
    sqlite3_exec(db,
                 "CREATE TABLE dvz_dty (AUTO_DVZ_DTY_NO INTEGER PRIMARY KEY AUTOINCREMENT, SIMGESI TEXT,"
                 " TARIH TEXT, SAAT TEXT, ALISKURU REAL, SATISKURU REAL);"
                 "CREATE INDEX dvz_dty__i_simge_tarih_saat ON dvz_dty (SIMGESI COLLATE TR_NOCASE, TARIH, SAAT);"
                 "BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO dvz_dty (SIMGESI, TARIH, SAAT, ALISKURU, SATISKURU) VALUES (?,?,?,?,?)", -1,
                       &insert, nullptr);
    const QDateTime end(QDate(2024, 6, 30), QTime(18, 0));
    for (int i = 0; i < rows; ++i) {
        // Twenty symbols share one moment and each further block of 20 rows is four hours older:
        // row 45 gives 45 / 20 = 2, so S05 gets a rate 8 hours before the end, at 10:00.
        const QDateTime at = end.addSecs(-qint64(i / kSymbols) * 4 * 3600);
        const QByteArray symbol = symbolOf(i % kSymbols).toUtf8();
        const QByteArray date = at.date().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        const QByteArray time = at.time().toString(QStringLiteral("HH:mm:ss")).toUtf8();
        sqlite3_bind_text(insert, 1, symbol.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, time.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 4, 1.0 + i % 100);
        sqlite3_bind_double(insert, 5, 1.1 + i % 100);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // Closes the transaction begun beside the CREATE statements, which spares a commit per
    // inserted row.
    sqlite3_exec(db, "COMMIT; ANALYZE;", nullptr, nullptr, nullptr);
    return db;
}

struct Moment {
    QString symbol;
    QDate date;
    QTime time;
};

std::vector<Moment> moments(int rows)
{
    std::mt19937 random(42);
    // Six rates a day per symbol: 1,000 rows give 1000 / 20 / 6 = 8 days, and the oldest row lies
    // 8 days and 4 hours back, so the dates asked stay inside the history. The floor of 1 keeps
    // the modulo below from dividing by zero.
    const int days = std::max(1, rows / kSymbols / 6);
    std::vector<Moment> list;
    for (int i = 0; i < 1024; ++i) {
        list.push_back({symbolOf(int(random() % kSymbols)), QDate(2024, 6, 30).addDays(-int(random() % days)),
                        QTime(int(random() % 24), int(random() % 60))});
    }
    return list;
}

void BM_RateOfTheMoment(benchmark::State& state)
{
    sqlite3* db = makeHistory(int(state.range(0)));
    const std::vector<Moment> list = moments(int(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const Moment& m = list[i++ % list.size()];
        benchmark::DoNotOptimize(core::rateOfTheMoment(db, m.symbol, m.date, m.time));
    }
    sqlite3_close(db);
}

void BM_PlainSqlPreparedOnce(benchmark::State& state)
{
    sqlite3* db = makeHistory(int(state.range(0)));
    const std::vector<Moment> list = moments(int(state.range(0)));
    sqlite3_stmt* stmt = nullptr;
    // The time only counts on the asked day itself: for 2024-06-29 09:30 the 10:00 row of that day
    // is left out and its 06:00 row wins, while rows of earlier days pass at any hour.
    sqlite3_prepare_v2(db,
                       "SELECT ALISKURU, SATISKURU FROM dvz_dty WHERE SIMGESI = ?1 COLLATE TR_NOCASE"
                       " AND TARIH <= ?2 AND (TARIH < ?2 OR SAAT IS NULL OR SAAT <= ?3)"
                       " ORDER BY TARIH DESC, SAAT DESC LIMIT 1",
                       -1, &stmt, nullptr);
    std::size_t i = 0;
    for (auto _ : state) {
        const Moment& m = list[i++ % list.size()];
        const QByteArray symbol = m.symbol.toUtf8();
        const QByteArray date = m.date.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        const QByteArray time = m.time.toString(QStringLiteral("HH:mm:ss")).toUtf8();
        sqlite3_bind_text(stmt, 1, symbol.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, time.constData(), -1, SQLITE_TRANSIENT);
        double buying = 0.0;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            buying = sqlite3_column_double(stmt, 0);
        benchmark::DoNotOptimize(buying);
        // A statement that has returned a row must be reset before the next pass can bind new
        // values to it.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

} // namespace

BENCHMARK(BM_RateOfTheMoment)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSqlPreparedOnce)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
