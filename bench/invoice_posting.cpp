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
// Flushes per iteration are counted at the file layer (one commit each is the goal); the delete
// counts only its own.

#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "flush_counter.h"
#include "sqlite_statement.h"
#include "trade_company.h"

namespace {

using namespace trade_bench;
using bench::Statement;

constexpr int kLines = 50;

// One company at a time (by N).
SizedFixture<TradeCompany> company([](int movements) {
    return std::make_unique<TradeCompany>(movements, TradeCompany::Analyze::AfterFill);
});

// The stock of line i of invoice n: spread over the cards.
double stockOf(int invoice, int line)
{
    return double((invoice * 97 + line * 389) % kStocks + 1);
}

void BM_InvoiceSave_Layer(benchmark::State& state)
{
    TradeCompany& c = company(int(state.range(0)));
    int invoice = 0;
    const flushcount::PerIteration flushes(state);
    for (auto _ : state) {
        ++invoice;
        writeSalesInvoice(c.data(), c.database(), SalesInvoice(kLines),
                          [invoice](int line) { return stockOf(invoice, line); });
    }
    state.counters["invoices/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_InvoiceSave_Sql(benchmark::State& state)
{
    TradeCompany& c = company(int(state.range(0)));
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
double savedInvoice(TradeCompany& c, int invoice)
{
    double fatno = 0;
    SalesInvoice saved(kLines);
    saved.number = &fatno;
    writeSalesInvoice(c.data(), c.database(), saved, [invoice](int line) { return stockOf(invoice + 50000, line); });
    return fatno;
}

// Times `remove` on a freshly saved invoice per iteration, counting only its flushes.
template <class Remove> void deleteEach(benchmark::State& state, TradeCompany& c, Remove remove)
{
    int invoice = 0;
    long long flushes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double fatno = savedInvoice(c, ++invoice);
        state.ResumeTiming();
        const long long before = flushcount::flushCount();
        remove(fatno);
        flushes += flushcount::flushCount() - before;
    }
    state.counters["flushes"] = double(flushes) / double(state.iterations());
}

void BM_InvoiceDelete_Layer(benchmark::State& state)
{
    TradeCompany& c = company(int(state.range(0)));
    deleteEach(state, c, [&c](double fatno) {
        platform::FlagGuard mayDelete(invoices::fatura_sil_izinli);
        platform::FlagGuard silent(invoices::fatura_sormadan_sil);
        stock::OuterStockOperation operation(c.data());
        db::Table& header = c.data().fatura();
        if (!header.locate(QStringLiteral("AUTO_FATNO"), {fatno}))
            std::abort();
        header.remove();
    });
}

void BM_InvoiceDelete_Sql(benchmark::State& state)
{
    TradeCompany& c = company(int(state.range(0)));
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
    deleteEach(state, c, [&](double fatno) {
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
}

} // namespace

int main(int argc, char** argv)
{
    flushcount::install();
    registerPairs();
    return runBenchmarks(argc, argv, [] { company.reset(); });
}
