// Posting stock movements through the data module's rules against the same work in plain SQL.
// A company holds N movements over 20,000 stocks (two depots each, balance rows to match); each
// iteration posts 100 movements of one stock. The rules run one indexed aggregate per recompute,
// so the cost per post should not grow with N. Baseline (plain SQL, prepared once): per movement
// the insert, the variant SUM, the balance-row update, the card SUM and the card update.

#include <QApplication>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <sqlite3.h>

#include "bench_company.h"
#include "db/query.h"
#include "db/transaction.h"
#include "platform/app_state.h"

namespace {

constexpr int kStocks = 20000;
constexpr int kPostsPerIteration = 100;
constexpr double kStock = 777;

class Company {
public:
    explicit Company(int movements) : company_("BENCH", [&](const db::Database& d) { fill(d, movements); })
    {
        company_.openTables();
    }

    core::TData& data() { return company_.data(); }
    const db::Database& database() const { return company_.database(); }

private:
    static void exec(const db::Database& database, const char* sql)
    {
        db::Query q(database, QString::fromLatin1(sql));
        q.exec();
    }

    static void fill(const db::Database& database, int movements)
    {
        db::Transaction t(database);
        exec(database, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                       "INSERT INTO stok (AUTO_STOKNO, STOKKODU, CINSI, BIRIMI) SELECT i, 'S' || i, 'Stok ' || i, "
                       "'Adet' FROM n");
        db::Query m(database,
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                    "INSERT INTO s_hrkt (STOKNO, STOKCINSI, ISL_TUR, ISL_TRH, ISL_SAAT, TUTAR_TUR, MIKTAR, "
                    "KPB_FIYATI, KPB_TUTARI, DEPONO) SELECT (i % 20000) + 1, 'Stok', 'Nakit', '2026-01-01', "
                    "'10:00:00', i % 3 = 0, 1 + i % 7, 2, 2 * (1 + i % 7), CASE WHEN i % 2 THEN 'Depo1' ELSE 'Depo2' END "
                    "FROM n");
        m.addBindValue(movements);
        m.exec();
        exec(database, "INSERT INTO sh_bky (STOKNO, DEPONO, DEV_MIKTAR, TOPGIREN, TOPCIKAN, KALAN_MIKTAR) "
                       "SELECT STOKNO, DEPONO, 0, TOTAL(CASE WHEN TUTAR_TUR THEN 0 ELSE MIKTAR END), "
                       "TOTAL(CASE WHEN TUTAR_TUR THEN MIKTAR ELSE 0 END), 0 FROM s_hrkt GROUP BY STOKNO, DEPONO");
        t.commit();
        exec(database, "ANALYZE");
    }

    BenchCompany company_;
};

// The companies built so far (one at a time); emptied before the application object goes, whose
// lifetime the data modules need.
std::map<int, std::unique_ptr<Company>> companies;

Company& company(int movements)
{
    auto& c = companies[movements];
    if (!c) {
        companies.clear();  // one company at a time
        auto& fresh = companies[movements];
        fresh = std::make_unique<Company>(movements);
        return *fresh;
    }
    return *c;
}

void BM_PostThroughRules(benchmark::State& state)
{
    Company& c = company(int(state.range(0)));
    core::TData& d = c.data();
    d.stok().locate("AUTO_STOKNO", {kStock});
    db::Table& t = d.s_hrkt();
    for (auto _ : state) {
        for (int i = 0; i < kPostsPerIteration; ++i) {
            t.insert();
            t.fieldByName("TUTAR_TUR").setAsBoolean(i % 2);
            t.fieldByName("MIKTAR").setAsFloat(1);
            t.fieldByName("KPB_FIYATI").setAsFloat(3);
            t.fieldByName("DEPONO").setAsString("Depo1");
            t.post();
        }
    }
    state.counters["posts/s"] = benchmark::Counter(double(state.iterations()) * kPostsPerIteration,
                                                   benchmark::Counter::kIsRate);
}

struct Statement {
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    sqlite3_stmt* s = nullptr;
};

void BM_PlainSql(benchmark::State& state)
{
    Company& c = company(int(state.range(0)));
    sqlite3* db = c.database().handle();
    Statement insert(db, "INSERT INTO s_hrkt (STOKNO, ISL_TUR, ISL_TRH, ISL_SAAT, TUTAR_TUR, MIKTAR, KPB_FIYATI, "
                         "KPB_TUTARI, DEPONO) VALUES (?1, 'Nakit', '2026-01-01', '10:00:00', ?2, 1, 3, 3, 'Depo1')");
    Statement sum(db, "SELECT COALESCE(TUTAR_TUR, 0), TOTAL(MIKTAR), TOTAL(KPB_TUTARI) FROM s_hrkt "
                      "WHERE STOKNO = ?1 AND DEPONO IS 'Depo1' COLLATE TR AND PARTINO IS NULL AND RENK IS NULL "
                      "AND RENKKODU IS NULL AND BEDENNO IS NULL GROUP BY 1");
    Statement row(db, "UPDATE sh_bky SET TOPGIREN = ?2, TOPCIKAN = ?3, KALAN_MIKTAR = DEV_MIKTAR + ?2 - ?3 "
                      "WHERE STOKNO = ?1 AND DEPONO = 'Depo1'");
    Statement cardSum(db, "SELECT TOTAL(TOPGIREN), TOTAL(TOPCIKAN) FROM sh_bky WHERE STOKNO = ?1");
    Statement card(db, "UPDATE stok SET HRKT_GIREN = ?2, HRKT_CIKAN = ?3, KALAN_MIKTAR = ?2 - ?3 WHERE AUTO_STOKNO = ?1");
    for (auto _ : state) {
        for (int i = 0; i < kPostsPerIteration; ++i) {
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_bind_double(insert.s, 1, kStock);
            sqlite3_bind_int(insert.s, 2, i % 2);
            sqlite3_step(insert.s);
            sqlite3_reset(insert.s);
            double in = 0, out = 0;
            sqlite3_bind_double(sum.s, 1, kStock);
            while (sqlite3_step(sum.s) == SQLITE_ROW)
                (sqlite3_column_int(sum.s, 0) ? out : in) += sqlite3_column_double(sum.s, 1);
            sqlite3_reset(sum.s);
            sqlite3_bind_double(row.s, 1, kStock);
            sqlite3_bind_double(row.s, 2, in);
            sqlite3_bind_double(row.s, 3, out);
            sqlite3_step(row.s);
            sqlite3_reset(row.s);
            sqlite3_bind_double(cardSum.s, 1, kStock);
            sqlite3_step(cardSum.s);
            const double cin = sqlite3_column_double(cardSum.s, 0), cout = sqlite3_column_double(cardSum.s, 1);
            sqlite3_reset(cardSum.s);
            sqlite3_bind_double(card.s, 1, kStock);
            sqlite3_bind_double(card.s, 2, cin);
            sqlite3_bind_double(card.s, 3, cout);
            sqlite3_step(card.s);
            sqlite3_reset(card.s);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    state.counters["posts/s"] = benchmark::Counter(double(state.iterations()) * kPostsPerIteration,
                                                   benchmark::Counter::kIsRate);
}

// By company size, so each company is built once.
BENCHMARK(BM_PostThroughRules)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSql)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostThroughRules)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSql)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    companies.clear();
    return 0;
}
