// Posting stock movements through the data module's rules against the best plain SQL for the same
// job, on a company of 20,000 stocks and 200,000 movements whose benchmark stock holds N movements
// in the posted variant (N = 50, 5,000, 100,000: a new product, a busy one, one over years).
//
//   PostOne      one movement posted and its balances moved, durable on return (one commit each)
//   Post1000Tx   1,000 movements posted inside one transaction that stands or falls whole (a joined
//                level, as an invoice save opens: the posts inside it open no savepoints)
//   Post1000TxEachUndoable  the same inside an own transaction, each post in a savepoint of its own
//                (as an import opens, which goes on after a refused row)
//   Post1000TxWideRow  the same, the plain side inserting the row the rules write (every column
//                the rules fill, about 30, instead of the 9 the job needs): how much of the gap is
//                the wider row and its index entries rather than the layer
//
// The rules move the variant's balance row by the difference of the movement (and rewrite the card
// totals from the card's variant rows), so the time must not grow with N. Plain SQL does the same
// with statements prepared once: insert, balance-row update by the difference, card-total update,
// one commit per movement (PostOne) or one for all (Post1000Tx). Flushes per iteration are counted
// at the file layer and printed beside the times.
//
// A batch of 1,000 posts writes about 130 pages to the write-ahead log. Both sides commit on the
// folder's connection, whose checkpointer moves the log into the file on a thread of its own at
// 1,000 pages: the committing thread pays one flush a commit (with SQLite's automatic checkpoint
// about one commit in eight paid the checkpoint's two flushes and the next one a flush of the log's
// new header). The batches still run eight iterations a repetition, one cycle of the log each. The
// flushes counted are those of the committing thread.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "db/transaction.h"
#include "flush_counter.h"
#include "sqlite_statement.h"

namespace {

using bench::exec;
using bench::Statement;

constexpr int kStocks = 20000;
constexpr int kBackground = 200000;
constexpr double kStock = 777;
constexpr int kBatchIterations = 8; // one cycle of the log a repetition (see above)
// Post1000Tx's ratio is the median of this many repetitions of each side (taken in turns with
// --benchmark_enable_random_interleaving=true, one size at a time): five spanned 1.4-2.1x.
constexpr int kBatchRepetitions = 15;

class Company {
public:
    explicit Company(int inVariant) : company_("BENCH", [&](const db::Database& d) { fill(d, inVariant); })
    {
        company_.openTables();
        company_.data().stok().locate("AUTO_STOKNO", {kStock});
    }

    core::TData& data() { return company_.data(); }
    const db::Database& database() const { return company_.database(); }

private:
    static void fill(const db::Database& database, int inVariant)
    {
        db::Transaction t(database);
        exec(database,
             QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "INSERT INTO stok (AUTO_STOKNO, STOKKODU, CINSI, BIRIMI) SELECT i, 'S' || i, "
                            "'Stok ' || i, 'Adet' FROM n")
                 .arg(kStocks));
        const QString movements = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO s_hrkt (STOKNO, STOKCINSI, ISL_TUR, ISL_TRH, ISL_SAAT, TUTAR_TUR, MIKTAR, KPB_FIYATI, "
            "KPB_TUTARI, DEPONO) SELECT %1, 'Stok', 'Nakit', '2026-01-01', '10:00:00', i % 3 = 0, 1 + i % 7, 2, "
            "2 * (1 + i % 7), %2 FROM n");
        exec(database,
             movements.arg(QStringLiteral("(i % 20000) + 1"),
                           QStringLiteral("CASE WHEN i % 2 THEN 'Depo1' ELSE 'Depo2' END")),
             {kBackground});
        exec(database, movements.arg(QString::number(kStock), QStringLiteral("'Depo1'")), {inVariant});
        exec(database,
             QStringLiteral("INSERT INTO sh_bky (STOKNO, DEPONO, DEV_MIKTAR, TOPGIREN, TOPCIKAN, KPB_TOPGIRISTUTARI, "
                            "KPB_TOPCIKISTUTARI, KALAN_MIKTAR) SELECT STOKNO, DEPONO, 0, "
                            "TOTAL(CASE WHEN TUTAR_TUR THEN 0 ELSE MIKTAR END), TOTAL(CASE WHEN TUTAR_TUR THEN MIKTAR "
                            "ELSE 0 END), TOTAL(CASE WHEN TUTAR_TUR THEN 0 ELSE KPB_TUTARI END), TOTAL(CASE WHEN "
                            "TUTAR_TUR THEN KPB_TUTARI ELSE 0 END), 0 FROM s_hrkt GROUP BY STOKNO, DEPONO"));
        exec(database, QStringLiteral("UPDATE sh_bky SET KALAN_MIKTAR = TOPGIREN - TOPCIKAN"));
        t.commit();
        exec(database, QStringLiteral("ANALYZE"));
    }

    BenchCompany company_;
};

// One company at a time (by N); emptied before the application object goes.
SizedFixture<Company> company;

void postThroughRules(core::TData& d, int i)
{
    db::Table& t = d.s_hrkt();
    t.insert();
    t.fieldByName("TUTAR_TUR").setAsBoolean(i % 2);
    t.fieldByName("MIKTAR").setAsFloat(1);
    t.fieldByName("KPB_FIYATI").setAsFloat(3);
    t.fieldByName("DEPONO").setAsString("Depo1");
    t.post();
}

// The plain side: insert, the balance row and the card totals moved by the difference.
struct PlainPost {
    explicit PlainPost(sqlite3* db)
        : insert(db,
                 "INSERT INTO s_hrkt (STOKNO, ISL_TUR, ISL_TRH, ISL_SAAT, TUTAR_TUR, MIKTAR, KPB_FIYATI, "
                 "KPB_TUTARI, DEPONO) VALUES (?1, 'Nakit', '2026-01-01', '10:00:00', ?2, 1, 3, 3, 'Depo1')"),
          row(db,
              "UPDATE sh_bky SET TOPGIREN = TOPGIREN + ?2, TOPCIKAN = TOPCIKAN + ?3, "
              "KALAN_MIKTAR = KALAN_MIKTAR + ?2 - ?3 WHERE STOKNO = ?1 AND DEPONO = 'Depo1' COLLATE TR "
              "AND PARTINO IS NULL AND RENK IS NULL AND RENKKODU IS NULL AND BEDENNO IS NULL"),
          card(db,
               "UPDATE stok SET HRKT_GIREN = COALESCE(HRKT_GIREN, 0) + ?2, HRKT_CIKAN = COALESCE(HRKT_CIKAN, 0) "
               "+ ?3, KALAN_MIKTAR = COALESCE(KALAN_MIKTAR, 0) + ?2 - ?3 WHERE AUTO_STOKNO = ?1")
    {
    }
    void post(int i)
    {
        const bool out = i % 2;
        sqlite3_bind_double(insert.s, 1, kStock);
        sqlite3_bind_int(insert.s, 2, out);
        insert.run();
        for (Statement* s : {&row, &card}) {
            sqlite3_bind_double(s->s, 1, kStock);
            sqlite3_bind_double(s->s, 2, out ? 0 : 1);
            sqlite3_bind_double(s->s, 3, out ? 1 : 0);
            s->run();
        }
    }
    Statement insert, row, card;
};

// The movement row the rules write, as plain SQL: one is posted through the rules, its non-empty
// columns are read back and inserted again with the same values (the direction bound per post).
struct WidePlainPost {
    explicit WidePlainPost(Company& c) : plain(c.database().handle())
    {
        sqlite3* db = c.database().handle();
        {
            db::Transaction t(c.database());
            postThroughRules(c.data(), 0);
            t.commit();
        }
        Statement read(db, "SELECT * FROM s_hrkt WHERE rowid = (SELECT MAX(rowid) FROM s_hrkt)");
        if (sqlite3_step(read.s) != SQLITE_ROW)
            std::abort();
        QStringList names, marks;
        for (int i = 0; i < sqlite3_column_count(read.s); ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(read.s, i));
            if (name == QLatin1String("AUTO_STOKHAREKETNO") || sqlite3_column_type(read.s, i) == SQLITE_NULL)
                continue;
            if (name == QLatin1String("TUTAR_TUR"))
                direction = int(values.size()) + 1;
            names << name;
            marks << QStringLiteral("?");
            values.push_back(sqlite3_value_dup(sqlite3_column_value(read.s, i)));
        }
        sqlite3_reset(read.s);
        columns = int(values.size());
        insert.emplace(db,
                       QStringLiteral("INSERT INTO s_hrkt (%1) VALUES (%2)")
                           .arg(names.join(QLatin1String(", ")), marks.join(QLatin1String(", "))));
        for (std::size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_value(insert->s, int(i) + 1, values[i]);
    }
    ~WidePlainPost()
    {
        for (sqlite3_value* v : values)
            sqlite3_value_free(v);
    }
    void post(int i)
    {
        const bool out = i % 2;
        sqlite3_bind_int(insert->s, direction, out);
        if (sqlite3_step(insert->s) != SQLITE_DONE) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(sqlite3_db_handle(insert->s)));
            std::abort();
        }
        sqlite3_reset(insert->s);
        for (Statement* s : {&plain.row, &plain.card}) {
            sqlite3_bind_double(s->s, 1, kStock);
            sqlite3_bind_double(s->s, 2, out ? 0 : 1);
            sqlite3_bind_double(s->s, 3, out ? 1 : 0);
            s->run();
        }
    }
    PlainPost plain;
    std::vector<sqlite3_value*> values;
    std::optional<Statement> insert;
    int direction = 0;
    int columns = 0;
};

void PostOne_Layer(benchmark::State& state)
{
    Company& c = company(int(state.range(0)));
    int i = 0;
    const flushcount::PerIteration flushes(state);
    for (auto _ : state)
        postThroughRules(c.data(), i++);
}

void PostOne_Sql(benchmark::State& state)
{
    Company& c = company(int(state.range(0)));
    sqlite3* db = c.database().handle();
    PlainPost plain(db);
    int i = 0;
    const flushcount::PerIteration flushes(state);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        plain.post(i++);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
}

void thousandPosts(benchmark::State& state, db::Transaction::Kind kind)
{
    Company& c = company(int(state.range(0)));
    const flushcount::PerIteration flushes(state);
    for (auto _ : state) {
        db::Transaction t(c.database(), kind);
        for (int i = 0; i < 1000; ++i)
            postThroughRules(c.data(), i);
        t.commit();
    }
}

void Post1000Tx_Layer(benchmark::State& state)
{
    thousandPosts(state, db::Transaction::Kind::Joined);
}

void Post1000TxEachUndoable_Layer(benchmark::State& state)
{
    thousandPosts(state, db::Transaction::Kind::Own);
}

// 1,000 plain posts in one transaction per iteration.
template <class Plain> void thousandPlainPosts(benchmark::State& state, sqlite3* db, Plain& plain)
{
    const flushcount::PerIteration flushes(state);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < 1000; ++i)
            plain.post(i);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
}

void Post1000Tx_Sql(benchmark::State& state)
{
    Company& c = company(int(state.range(0)));
    sqlite3* db = c.database().handle();
    PlainPost plain(db);
    thousandPlainPosts(state, db, plain);
}

void Post1000TxWideRow_Sql(benchmark::State& state)
{
    Company& c = company(int(state.range(0)));
    sqlite3* db = c.database().handle();
    WidePlainPost plain(c);
    state.counters["columns"] = plain.columns;
    thousandPlainPosts(state, db, plain);
}

// By N, so each company is built once.
void registerAll()
{
    for (const int n : {50, 5000, 100000}) {
        BenchmarkPair("PostOne", PostOne_Layer, PostOne_Sql).Arg(n)->Unit(benchmark::kMillisecond)->MinTime(1.0);
        BenchmarkPair("Post1000Tx", Post1000Tx_Layer, Post1000Tx_Sql)
            .Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kBatchIterations)
            ->Repetitions(kBatchRepetitions);
        BenchmarkPair("Post1000TxEachUndoable", Post1000TxEachUndoable_Layer, Post1000Tx_Sql)
            .Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kBatchIterations);
        BenchmarkPair("Post1000TxWideRow", Post1000Tx_Layer, Post1000TxWideRow_Sql)
            .Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kBatchIterations);
    }
}

} // namespace

int main(int argc, char** argv)
{
    flushcount::install();
    registerAll();
    return runBenchmarks(argc, argv, [] { company.reset(); });
}
