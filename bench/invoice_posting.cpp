// Saving a 50-line sales invoice with all its postings, through the invoice rules, against the same
// inserts and balance moves written by hand. A company holds N stock movements over 20,000 stocks and N
// account movements over 1,000 accounts (balance rows to match). Each iteration saves one invoice
// in one transaction: the header, 50 lines of 50 stocks, their 50 stock movements with the variant
// and card recomputes, the account movement and the account's balance row. The cost per invoice
// should not grow with N.
//
//   InvoiceSave_Layer  the header and lines written through Data.fatura / Data.f_hrkt, whose
//                      rules post through the stock and account movement views
//   InvoiceSave_Sql    the same rows by hand (prepared once), the balance rows, cards and account
//                      balance moved by the difference each movement makes, as the rules move them
//   InvoiceDelete_Layer  a saved invoice of 50 lines deleted as the invoice list deletes it (the
//                      question answered): the header's delete rule removes the lines, each with its
//                      stock movement and the balances it moved, the account movement and its balance
//   InvoiceDelete_Sql  the same rows deleted by hand and the balances moved back by the difference
//                      (line by line: its stock movement by its key); the invoice each iteration
//                      deletes is saved through the rules before it, untimed, on both sides
//
// InvoiceSaveHot / InvoiceDeleteHot are the same pairs on a company of 100,000 movements whose five
// busy stocks hold M movements each more (M = 20,000) in store Depo1: the 50 lines go over those
// five, taking turns (line i on busy stock i mod 5), as an invoice of a few best sellers. The stocks
// and their pages are the same few on every line, so the plain side reads nothing from the disk
// and what the layer does beyond it shows whole.
//
// Flushes per iteration are counted at the file layer (one commit each is the goal); the delete
// counts only its own.

#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "db/write_permit.h"
#include "flush_counter.h"
#include "sqlite_statement.h"
#include "trade_company.h"

namespace {

using namespace trade_bench;
using bench::Statement;

constexpr int kLines = 50;
constexpr int kHotStocks = 5;

// One company at a time (by N).
SizedFixture<TradeCompany> company([](int movements) {
    return std::make_unique<TradeCompany>(movements, TradeCompany::Analyze::AfterFill);
});

// The company of 100,000 movements whose stocks 1 … kHotStocks hold `perStock` movements each more
// in store Depo1 (dated over a year), their balance rows summed again.
class HotCompany {
public:
    explicit HotCompany(int perStock) : company_(100000, TradeCompany::Analyze::ByOwner)
    {
        company_.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                      "INSERT INTO s_hrkt (STOKNO, STOKCINSI, ISL_TUR, ISL_TRH, ISL_SAAT, TUTAR_TUR, MIKTAR, "
                      "KPB_FIYATI, KPB_TUTARI, DEPONO) SELECT (i % ?) + 1, 'Stok', 'Nakit', "
                      "date('2025-01-01', '+' || (i % 365) || ' days'), '10:00:00', i % 3 = 0, 1 + i % 7, 2, "
                      "2 * (1 + i % 7), 'Depo1' FROM n",
                      {perStock * kHotStocks, kHotStocks});
        company_.exec("DELETE FROM sh_bky WHERE STOKNO <= ?", {kHotStocks});
        company_.exec("INSERT INTO sh_bky (STOKNO, DEPONO, DEV_MIKTAR, TOPGIREN, TOPCIKAN, KALAN_MIKTAR) "
                      "SELECT STOKNO, DEPONO, 0, TOTAL(CASE WHEN TUTAR_TUR THEN 0 ELSE MIKTAR END), "
                      "TOTAL(CASE WHEN TUTAR_TUR THEN MIKTAR ELSE 0 END), 0 FROM s_hrkt WHERE STOKNO <= ? "
                      "GROUP BY STOKNO, DEPONO",
                      {kHotStocks});
        company_.exec("ANALYZE");
    }

    TradeCompany& company() { return company_; }

private:
    TradeCompany company_;
};

SizedFixture<HotCompany> hotCompany;

// The stock of line i of invoice n: spread over the cards.
double stockOf(int invoice, int line)
{
    return double((invoice * 97 + line * 389) % kStocks + 1);
}

// The stock of line i on the busy stocks, taking turns.
double hotStockOf(int, int line)
{
    return double(line % kHotStocks + 1);
}

using StockOf = double (*)(int invoice, int line);

void saveByRules(benchmark::State& state, TradeCompany& c, StockOf stockOf)
{
    int invoice = 0;
    const flushcount::PerIteration flushes(state);
    for (auto _ : state) {
        ++invoice;
        writeSalesInvoice(c.data(), c.database(), SalesInvoice(kLines),
                          [invoice, stockOf](int line) { return stockOf(invoice, line); });
    }
    state.counters["invoices/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void saveBySql(benchmark::State& state, TradeCompany& c, StockOf stockOf)
{
    sqlite3* db = c.database().handle();
    Statement header(db,
                     "INSERT INTO fatura (FAT_TURU, HESAP, HESAP_PRM, CARINO, FAT_TAR, FAT_SAAT, KDV_DHL_HRC, "
                     "KPB_GENTOP, ISL_TUR, ALPHA8) VALUES (1, 'Açık', '1', ?1, '2026-03-02', '10:00:00', 'Dahil', "
                     "?2, 'Nakit', 'Stok..')");
    Statement line(
        db,
        "INSERT INTO f_hrkt (FATNO, STOKNO, CINSI, MIKTAR, KPB_FIYATI, KPB_TUTARI, KPB_STR_TOP, KDV_YUZDE, "
        "DEPONO, CARINO, FAT_TAR, FAT_SAAT, FAT_TURU, ISL_TUR, HESAP_PRM) VALUES (?1, ?2, 'Stok', 2, 10, 20, "
        "20, 18, 'Depo1', ?3, '2026-03-02', '10:00:00', 1, 'Nakit', '1')");
    Statement movement(db,
                       "INSERT INTO s_hrkt (STOKNO, FAT_HAREKETIYSE_AUTO_FHNO, ISLENDIGI_YER, ISL_TUR, ISL_TRH, "
                       "ISL_SAAT, TUTAR_TUR, MIKTAR, KPB_FIYATI, KPB_TUTARI, DEPONO, CARI_NO) VALUES (?1, ?2, 'F', "
                       "'Nakit', '2026-03-02', '10:00:00', 1, 2, 10, 20, 'Depo1', ?3)");
    Statement account(db,
                      "INSERT INTO c_hrkt (CARINO, FATURAYSA_AUTO_FATNO, ISLENDIGI_YER, ISL_TUR, ISL_TRH, ISL_SAAT, "
                      "TUTAR_TUR, KPB_TUTAR, H_TUTAR, H_PARABIRIMI, ACIKLAMA) VALUES (?1, ?2, 'F', 'Fatura', "
                      "'2026-03-02', '10:00:00', 1, ?3, ?3, 'TL', 'Stok..')");
    TotalsByDifference totals(db);
    int invoice = 0;
    const flushcount::PerIteration flushes(state);
    for (auto _ : state) {
        ++invoice;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        header.run({kAccount, kLines * 20.0});
        const double fatno = double(sqlite3_last_insert_rowid(db));
        for (int i = 0; i < kLines; ++i) {
            const double stock = stockOf(invoice, i);
            line.run({fatno, stock, kAccount});
            movement.run({stock, double(sqlite3_last_insert_rowid(db)), kAccount});
            totals.stockOut(stock, 2);
        }
        account.run({kAccount, fatno, kLines * 20.0});
        totals.debit(kAccount, kLines * 20.0);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["invoices/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The invoices the delete benchmarks delete: saved through the rules, numbered apart from the saves'.
double savedInvoice(TradeCompany& c, int invoice, StockOf stockOf)
{
    double fatno = 0;
    SalesInvoice saved(kLines);
    saved.number = &fatno;
    writeSalesInvoice(c.data(), c.database(), saved,
                      [invoice, stockOf](int line) { return stockOf(invoice + 50000, line); });
    return fatno;
}

// Times `remove` on a freshly saved invoice per iteration, counting only its flushes.
template <class Remove> void deleteEach(benchmark::State& state, TradeCompany& c, StockOf stockOf, Remove remove)
{
    int invoice = 0;
    long long flushes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double fatno = savedInvoice(c, ++invoice, stockOf);
        state.ResumeTiming();
        const long long before = flushcount::flushCount();
        remove(fatno);
        flushes += flushcount::flushCount() - before;
    }
    state.counters["flushes"] = double(flushes) / double(state.iterations());
}

void deleteByRules(benchmark::State& state, TradeCompany& c, StockOf stockOf)
{
    deleteEach(state, c, stockOf, [&c](double fatno) {
        stock::OuterStockOperation operation(c.data());
        db::Table& header = c.data().fatura();
        db::WritePermit mayDelete(header, db::Write::Delete);
        if (!header.locate(QStringLiteral("AUTO_FATNO"), {fatno}))
            std::abort();
        header.remove(db::DeleteQuestion::None);
    });
}

void deleteBySql(benchmark::State& state, TradeCompany& c, StockOf stockOf)
{
    sqlite3* db = c.database().handle();
    Statement lines(db, "SELECT STOKNO, MIKTAR, AUTO_FHNO FROM f_hrkt WHERE FATNO = ?1");
    // By the lines' and the invoice's indexes: the columns are empty in most movements, which the
    // planner's statistics take for poor indexes.
    Statement movement(db, "DELETE FROM s_hrkt INDEXED BY s_hrkt__i_fat_hareketi WHERE FAT_HAREKETIYSE_AUTO_FHNO = ?1");
    if (!movement.s)
        std::abort();
    Statement lineRows(db, "DELETE FROM f_hrkt WHERE FATNO = ?1");
    Statement amount(db,
                     "SELECT TOTAL(KPB_TUTAR) FROM c_hrkt INDEXED BY c_hrkt__i_faturaysa_auto_fatno WHERE "
                     "FATURAYSA_AUTO_FATNO = ?1");
    Statement account(db,
                      "DELETE FROM c_hrkt INDEXED BY c_hrkt__i_faturaysa_auto_fatno WHERE FATURAYSA_AUTO_FATNO = ?1");
    if (!amount.s || !account.s)
        std::abort();
    Statement header(db, "DELETE FROM fatura WHERE AUTO_FATNO = ?1");
    TotalsByDifference totals(db);
    deleteEach(state, c, stockOf, [&](double fatno) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        lines.bind({fatno});
        while (sqlite3_step(lines.s) == SQLITE_ROW) {
            totals.stockIn(sqlite3_column_double(lines.s, 0), sqlite3_column_double(lines.s, 1));
            movement.run({sqlite3_column_double(lines.s, 2)});
        }
        sqlite3_reset(lines.s);
        lineRows.run({fatno});
        amount.bind({fatno});
        const double debit = sqlite3_step(amount.s) == SQLITE_ROW ? sqlite3_column_double(amount.s, 0) : 0;
        sqlite3_reset(amount.s);
        account.run({fatno});
        totals.debit(kAccount, -debit);
        header.run({fatno});
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
}

void BM_InvoiceSave_Layer(benchmark::State& state)
{
    saveByRules(state, company(int(state.range(0))), stockOf);
}
void BM_InvoiceSave_Sql(benchmark::State& state)
{
    saveBySql(state, company(int(state.range(0))), stockOf);
}
void BM_InvoiceDelete_Layer(benchmark::State& state)
{
    deleteByRules(state, company(int(state.range(0))), stockOf);
}
void BM_InvoiceDelete_Sql(benchmark::State& state)
{
    deleteBySql(state, company(int(state.range(0))), stockOf);
}

void BM_InvoiceSaveHot_Layer(benchmark::State& state)
{
    saveByRules(state, hotCompany(int(state.range(0))).company(), hotStockOf);
}
void BM_InvoiceSaveHot_Sql(benchmark::State& state)
{
    saveBySql(state, hotCompany(int(state.range(0))).company(), hotStockOf);
}
void BM_InvoiceDeleteHot_Layer(benchmark::State& state)
{
    deleteByRules(state, hotCompany(int(state.range(0))).company(), hotStockOf);
}
void BM_InvoiceDeleteHot_Sql(benchmark::State& state)
{
    deleteBySql(state, hotCompany(int(state.range(0))).company(), hotStockOf);
}

// One pair per company size (the reporter pairs <name>_Layer with <name>_Sql), each company built once.
void registerPairs()
{
    for (int movements : {100000, 1000000}) {
        const std::string size = movements == 100000 ? "100k" : "1M";
        BenchmarkPair("InvoiceSave" + size, BM_InvoiceSave_Layer, BM_InvoiceSave_Sql)
            .Arg(movements)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
        BenchmarkPair("InvoiceDelete" + size, BM_InvoiceDelete_Layer, BM_InvoiceDelete_Sql)
            .Arg(movements)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    }
    // Half a second a repetition: the hot stocks' pages are in the cache from the first
    // iteration, and the run of both pairs in turns stays short enough to repeat.
    BenchmarkPair("InvoiceSaveHot", BM_InvoiceSaveHot_Layer, BM_InvoiceSaveHot_Sql)
        .Arg(20000)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
    BenchmarkPair("InvoiceDeleteHot", BM_InvoiceDeleteHot_Layer, BM_InvoiceDeleteHot_Sql)
        .Arg(20000)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
}

} // namespace

int main(int argc, char** argv)
{
    flushcount::install();
    registerPairs();
    return runBenchmarks(argc, argv, [] {
        company.reset();
        hotCompany.reset();
    });
}
