// Saving a production with 100 part rows through the production engine, against the same rows and
// sums written by hand. A company holds N stock movements over 20,000 stocks and N account
// movements over 1,000 accounts (balance rows to match). Each iteration saves one production in
// one transaction from its buffers ("Kaydet"): the header, 100 part rows, their 100 part movements,
// the product and waste movements with their variant and card recomputes, the subcontractor's
// labour movement and its balance row. The cost should not grow with N. The buffers are filled
// outside the timing (that is the user's typing).
//
//   ProductionSave_Layer  u_tmp posted: the engine writes uretim and u_hrkt, whose rules post
//                         through the stock and account movement views
//   ProductionSave_Sql    the same rows by hand (prepared once), the variant rows, cards and the
//                         subcontractor's balance moved by the difference each movement makes
//   ProductionEditOneRow_Layer / _Sql  one part row's quantity changed on a saved production and
//                         saved again: only that row, its movement and the header's are written (plain:
//                         the totals and the cost moved by the change of the row; the movements found
//                         by their source row's index named, as the planner takes that mostly empty
//                         column for a poor index and reads every movement instead)
//   ProductionTyping/N   a new production's N part rows typed as the screen types them (the part
//                        picked, its quantity, price and depot written, the row posted, the totals
//                        following every field); counter: the time per typed row, which should be
//                        the same at 500 rows as at 50

#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "core/data/table_groups.h"
#include "db/errors.h"
#include "db/query.h"
#include "documents/edit_guards.h"
#include "production/production_document.h"
#include "production/engine.h"
#include "production/production_flags.h"
#include "platform/scoped_value.h"
#include "production/rule_context.h"
#include "sqlite_statement.h"
#include "trade_company.h"

namespace {

using namespace trade_bench;
using bench::Statement;
using platform::FlagGuard;

constexpr int kParts = 100;
constexpr double kProduct = 1;

SizedFixture<TradeCompany> company([](int movements) {
    auto c = std::make_unique<TradeCompany>(movements, TradeCompany::Analyze::AfterFill);
    c->exec("INSERT INTO c_grup (ALPHA3, LOGICAL5) VALUES ('Depo1', 0), ('FR-Depo', 1)");
    core::modul_tablolarini_ac(c->data(), QString::fromUtf8(core::kGroupProduction));
    return c;
});

double partOf(int production, int row)
{
    return double((production * 97 + row * 389) % (kStocks - 1) + 2);
}

// The production current in uretim (Edit) or a new one opened into the buffers, as the screen
// opens it.
void openProduction(core::TData& d, documents::DocumentMode mode)
{
    if (documents::openAsked(production::productionDocument(), d, mode) != documents::OpenAnswer::Opened)
        throw db::Error(QStringLiteral("the production did not open"));
}

// The buffers saved as the screen's "Kaydet" saves them.
void saveProduction(core::TData& d)
{
    documents::saveAsked(production::productionDocument(), d);
}

// A new production's header in the buffers: product 1, 10 made with 1 waste, labour 5 for the
// bench account.
void newProduction(core::TData& d)
{
    openProduction(d, documents::DocumentMode::New);
    production::uretilecek_stogu_ata(d, kProduct);
    production::fasoncuyu_uretime_ata(d, kAccount);
    db::Table& h = d.u_tmp();
    h.fieldByName("UR_TARIHI").setAsDate(QDate(2026, 3, 2));
    h.fieldByName("UR_SAATI").setAsTime(QTime(10, 0));
    h.fieldByName("UR_STOKMIKTARI").setAsFloat(10);
    h.fieldByName("UR_STOKFIRESI").setAsFloat(1);
    h.fieldByName("DEPONO").setAsString("Depo1");
    h.fieldByName("DEPONO_FIRE").setAsString("FR-Depo");
    h.fieldByName("KPB_ISCILIK_FIYAT").setAsFloat(5);
}

// One part row typed: the part picked, 2 × 10 from Depo1, the row posted.
void typePart(core::TData& d, double stock)
{
    db::Table& rows = d.uh_tmp();
    production::stogu_uretime_ekle(d, stock);
    rows.fieldByName("MIKTAR").setAsFloat(2);
    rows.fieldByName("KPB_FIYATI").setAsFloat(10);
    rows.fieldByName("DEPONO").setAsString("Depo1");
    rows.post();
}

// A new production in the buffers with 100 parts.
void fillBuffers(core::TData& d, int production)
{
    newProduction(d);
    for (int i = 0; i < kParts; ++i)
        typePart(d, partOf(production, i));
}

void BM_ProductionSave_Layer(benchmark::State& state)
{
    TradeCompany& c = company(int(state.range(0)));
    const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fillBuffers(c.data(), ++n);
        state.ResumeTiming();
        saveProduction(c.data());
        if (production::productionInBuffers(c.data()))
            state.SkipWithError("the production was not saved");
    }
    state.counters["productions/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ProductionSave_Sql(benchmark::State& state)
{
    TradeCompany& c = company(int(state.range(0)));
    sqlite3* db = c.database().handle();
    Statement header(db,
                     "INSERT INTO uretim (UR_TARIHI, UR_SAATI, UR_STOKAUTONO, UR_STOKMIKTARI, UR_STOKFIRESI, "
                     "UR_KPB_GENELMALIYET, UR_KPB_BIRIMMALIYET, HESAP, HESAP_PRM, UR_TURU, DEPONO, DEPONO_FIRE, "
                     "FASONCU_AUTO_NO, KPB_ISCILIK_FIYAT, KPB_ISCILIK_TUTAR, KDV_DHL_HRC) VALUES ('2026-03-02', "
                     "'10:00:00', ?1, 10, 1, 2000, 222.2, 'Tamamlandı', '66', 1, 'Depo1', 'FR-Depo', ?2, 5, 50, "
                     "'Dahil')");
    Statement row(db,
                  "INSERT INTO u_hrkt (URNO, STOKNO, CINSI, MIKTAR, KPB_FIYATI, KPB_TUTARI, KPB_STR_TOP, KDV_YUZDE, "
                  "DEPONO, CARINO, UR_TAR, UR_SAAT, UR_TURU, HESAP_PRM, ISLEM, HESAP) VALUES (?1, ?2, 'Stok', 2, 10, "
                  "20, 20, 18, 'Depo1', ?3, '2026-03-02', '10:00:00', 1, '66', 1, 0)");
    Statement part(db,
                   "INSERT INTO s_hrkt (STOKNO, FAT_HAREKETIYSE_AUTO_FHNO, ISLENDIGI_YER, ISL_TUR, ISL_TRH, "
                   "ISL_SAAT, TUTAR_TUR, MIKTAR, KPB_FIYATI, KPB_TUTARI, DEPONO, CARI_NO) VALUES (?1, ?2, 'Ü', "
                   "'Üretim', '2026-03-02', '10:00:00', 1, 2, 10, 20, 'Depo1', ?3)");
    Statement product(db,
                      "INSERT INTO s_hrkt (STOKNO, FAT_HAREKETIYSE_AUTO_FHNO, ISLENDIGI_YER, ISL_TUR, ISL_TRH, "
                      "ISL_SAAT, TUTAR_TUR, MIKTAR, KPB_FIYATI, KPB_TUTARI, DEPONO, LOGICAL5) VALUES (?1, ?2, 'U', "
                      "'Üretim', '2026-03-02', '10:00:00', 0, ?3, 222.2, 2000, ?4, ?5)");
    Statement cardPrice(db, "UPDATE stok SET KPB_ALIS = 222.2 WHERE AUTO_STOKNO = ?1");
    Statement labour(db,
                     "INSERT INTO c_hrkt (CARINO, FATURAYSA_AUTO_FATNO, ISLENDIGI_YER, ISL_TUR, ISL_TRH, ISL_SAAT, "
                     "TUTAR_TUR, KPB_TUTAR, H_TUTAR, H_PARABIRIMI) VALUES (?1, ?2, 'U', 'Taahhüt', '2026-03-02', "
                     "'10:00:00', 0, 50, 50, 'TL')");
    Statement wasteRow(db,
                       "UPDATE sh_bky SET TOPGIREN = COALESCE(TOPGIREN, 0) + ?2, KALAN_MIKTAR = "
                       "COALESCE(KALAN_MIKTAR, 0) + ?2 WHERE STOKNO = ?1 AND DEPONO = 'FR-Depo'");
    TotalsByDifference totals(db);
    int n = 0;
    for (auto _ : state) {
        ++n;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        header.run({kProduct, kAccount});
        const double urno = double(sqlite3_last_insert_rowid(db));
        for (int i = 0; i < kParts; ++i) {
            const double stock = partOf(n, i);
            row.run({urno, stock, kProduct});
            part.run({stock, double(sqlite3_last_insert_rowid(db)), kProduct});
            totals.stockOut(stock, 2);
        }
        cardPrice.run({kProduct});
        product.bind({kProduct, urno, 9});
        sqlite3_bind_text(product.s, 4, "Depo1", -1, SQLITE_STATIC);
        sqlite3_bind_int(product.s, 5, 0);
        product.run();
        product.bind({kProduct, urno, 1});
        sqlite3_bind_text(product.s, 4, "FR-Depo", -1, SQLITE_STATIC);
        sqlite3_bind_int(product.s, 5, 1);
        product.run();
        totals.stockIn(kProduct, 9);
        wasteRow.run({kProduct, 1});
        totals.cardIn(kProduct, 1);
        labour.run({kAccount, urno});
        totals.credit(kAccount, 50);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["productions/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// A saved production to change one row of, made once per company.
double savedProduction(TradeCompany& c)
{
    static double urno = 0;
    static TradeCompany* owner = nullptr;
    if (owner != &c) {
        const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
        fillBuffers(c.data(), 0);
        saveProduction(c.data());
        db::Query q(c.database(), "SELECT MAX(AUTO_URNO) FROM uretim");
        q.open();
        urno = q.field(0).asFloat();
        owner = &c;
    }
    return urno;
}

void BM_ProductionEditOneRow_Layer(benchmark::State& state)
{
    TradeCompany& c = company(int(state.range(0)));
    const double urno = savedProduction(c);
    const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
    core::TData& d = c.data();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.uretim().locate("AUTO_URNO", {urno});
        openProduction(d, documents::DocumentMode::Edit);
        db::Table& rows = d.uh_tmp();
        rows.first();
        rows.edit();
        rows.fieldByName("MIKTAR").setAsFloat(2 + (++n % 5));
        rows.post();
        state.ResumeTiming();
        saveProduction(d);
    }
}

void BM_ProductionEditOneRow_Sql(benchmark::State& state)
{
    TradeCompany& c = company(int(state.range(0)));
    const double urno = savedProduction(c);
    sqlite3* db = c.database().handle();
    Statement firstRow(db,
                       "SELECT AUTO_UHNO, STOKNO, MIKTAR FROM u_hrkt WHERE URNO = ?1 ORDER BY AUTO_UHNO LIMIT 1");
    Statement row(db,
                  "UPDATE u_hrkt SET MIKTAR = ?2, KPB_TUTARI = 10 * ?2, KPB_STR_TOP = 10 * ?2 WHERE AUTO_UHNO = ?1");
    Statement movement(db,
                       "UPDATE s_hrkt INDEXED BY s_hrkt__i_fat_hareketi SET MIKTAR = ?2, KPB_TUTARI = 10 * ?2 "
                       "WHERE FAT_HAREKETIYSE_AUTO_FHNO = ?1 AND ISLENDIGI_YER = 'Ü'");
    // The cost moved by the row's change (10 a unit), the unit cost over the 9 made.
    Statement header(db,
                     "UPDATE uretim SET UR_KPB_GENELMALIYET = COALESCE(UR_KPB_GENELMALIYET, 0) + 10 * ?2, "
                     "UR_KPB_BIRIMMALIYET = (COALESCE(UR_KPB_GENELMALIYET, 0) + 10 * ?2) / 9 WHERE AUTO_URNO = ?1");
    Statement product(db,
                      "UPDATE s_hrkt INDEXED BY s_hrkt__i_fat_hareketi SET KPB_FIYATI = (SELECT UR_KPB_BIRIMMALIYET "
                      "FROM uretim WHERE AUTO_URNO = ?1) WHERE FAT_HAREKETIYSE_AUTO_FHNO = ?1 AND ISLENDIGI_YER = 'U'");
    TotalsByDifference totals(db);
    int n = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        firstRow.bind({urno});
        sqlite3_step(firstRow.s);
        const double uhno = sqlite3_column_double(firstRow.s, 0);
        const double stock = sqlite3_column_double(firstRow.s, 1);
        const double old = sqlite3_column_double(firstRow.s, 2);
        sqlite3_reset(firstRow.s);
        const double quantity = 2 + (++n % 5);
        row.run({uhno, quantity});
        movement.run({uhno, quantity});
        totals.stockOut(stock, quantity - old);
        header.run({urno, quantity - old});
        product.run({urno});
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
}

void BM_ProductionTyping(benchmark::State& state)
{
    TradeCompany& c = company(100000);
    const int parts = int(state.range(0));
    const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
    core::TData& d = c.data();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        newProduction(d);
        ++n;
        state.ResumeTiming();
        for (int i = 0; i < parts; ++i)
            typePart(d, partOf(n, i));
        state.PauseTiming();
        documents::cancelAsked(production::productionDocument(), d);
        state.ResumeTiming();
    }
    state.counters["per_row"] = benchmark::Counter(double(parts) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void registerPairs()
{
    benchmark::RegisterBenchmark("ProductionTyping", BM_ProductionTyping)
        ->Arg(50)
        ->Arg(500)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    for (int movements : {100000, 1000000}) {
        const std::string size = movements == 100000 ? "100k" : "1M";
        BenchmarkPair("ProductionSave" + size, BM_ProductionSave_Layer, BM_ProductionSave_Sql)
            .Arg(movements)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
        BenchmarkPair("ProductionEditOneRow" + size, BM_ProductionEditOneRow_Layer, BM_ProductionEditOneRow_Sql)
            .Arg(movements)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    registerPairs();
    return runBenchmarks(argc, argv, [] { company.reset(); });
}
