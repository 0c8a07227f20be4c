// Opening a saved 500-line sales invoice into the buffers and saving it back unchanged, through the
// buffer engine, against the same work written by hand. The company holds 100,000 stock and account
// movements over 20,000 stocks and 1,000 accounts; the invoice's 500 lines are on 500 stocks.
//
//   OpenInvoice500_Layer  "Düzenle": the edit on fatura loads the header and the lines into f_tmp
//                         and fh_tmp through the buffer engine
//   OpenInvoice500_Sql    the buffers emptied and filled by two INSERT … SELECT statements
//   SaveInvoice500_Layer  "Kaydet (F2)": the header buffer's post saves the invoice back through the
//                         save engine (the lines as they were found by one statement and left alone
//                         with their movements; the header, its account movement and balance)
//   SaveInvoice500_Sql    the header, every line whose quantity or price changed with its stock
//                         movement, the variant rows, cards and account balance moved by the
//                         difference, the account movement updated by hand, the buffers emptied
//   SaveChanged500_Layer  the same save after every line's quantity was changed (every line and
//                         its movement rewritten), against the same SQL after the same change
//   SaveOneLine500_Layer  the same save after one line's quantity was changed (the header's totals
//                         with it): that line and its movement are written, the other 499 left
//                         alone; against the same SQL after the same change
//
// The last-price query of an account and a stock is timed on its own (LastPrice) with its plan.

#include <benchmark/benchmark.h>
#include <array>
#include <memory>
#include <vector>
#include <sqlite3.h>

#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "db/query.h"
#include "invoices/account_into_invoice.h"
#include "invoices/invoice_editor.h"
#include "sqlite_statement.h"
#include "trade_company.h"

namespace {

using namespace trade_bench;
using bench::Statement;

constexpr int kMovements = 100000;
constexpr int kLines = 500;

// The trade company with one saved invoice of kLines lines on the stocks 1, 38, 75, …
class Company {
public:
    Company() : company_(kMovements, TradeCompany::Analyze::ByOwner)
    {
        SalesInvoice invoice(kLines);
        invoice.paymentKind = QStringLiteral("Nakit");
        invoice.lineNumber5 = 100;
        invoice.number = &fatno_;
        writeSalesInvoice(data(), database(), invoice, [](int line) { return double(line * 37 % kStocks + 1); });
        company_.exec("ANALYZE");
    }

    core::TData& data() { return company_.data(); }
    const db::Database& database() const { return company_.database(); }
    double fatno() const { return fatno_; }

private:
    TradeCompany company_;
    double fatno_ = 0;
};

LazyFixture<Company> theCompany;

Company& company()
{
    return theCompany();
}

QString columnList(const db::Database& database, const QString& table, const QStringList& without)
{
    QStringList names;
    for (const auto& column : database.columns(table))
        if (!without.contains(column.name, Qt::CaseInsensitive))
            names << column.name;
    return names.join(QLatin1String(", "));
}

// The buffers filled by hand.
class OpenBySql {
public:
    explicit OpenBySql(Company& c)
        : db_(c.database().handle()), emptyHeader_(db_, "DELETE FROM f_tmp"), emptyLines_(db_, "DELETE FROM fh_tmp"),
          header_(db_,
                  QStringLiteral("INSERT INTO f_tmp (%1) SELECT %1 FROM fatura WHERE AUTO_FATNO = ?1")
                      .arg(columnList(c.database(), "fatura", {}))),
          lines_(db_,
                 QStringLiteral("INSERT INTO fh_tmp (%1) SELECT %1 FROM f_hrkt WHERE FATNO = ?1 ORDER BY AUTO_FHNO")
                     .arg(columnList(c.database(), "f_hrkt", {})))
    {
    }
    void run(double fatno)
    {
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        emptyHeader_.run();
        emptyLines_.run();
        header_.run({fatno});
        lines_.run({fatno});
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* db_;
    Statement emptyHeader_, emptyLines_, header_, lines_;
};

void BM_OpenInvoice500_Layer(benchmark::State& state)
{
    Company& c = company();
    invoices::InvoiceEditor editor(c.data());
    for (auto _ : state) {
        c.data().fatura().locate("AUTO_FATNO", {c.fatno()});
        if (!editor.editCurrent())
            state.SkipWithError("the invoice did not open");
        state.PauseTiming();
        editor.cancel();
        state.ResumeTiming();
    }
}

void BM_OpenInvoice500_Sql(benchmark::State& state)
{
    Company& c = company();
    OpenBySql open(c);
    for (auto _ : state)
        open.run(c.fatno());
    Statement(c.database().handle(), "DELETE FROM f_tmp").run();
    Statement(c.database().handle(), "DELETE FROM fh_tmp").run();
    c.data().f_tmp().refresh();
    c.data().fh_tmp().refresh();
}

// The saved invoice opened into the buffers, `change` run on them, all outside the timing; then the
// save timed.
template <class Change> void saveAfter(benchmark::State& state, Change change)
{
    Company& c = company();
    invoices::InvoiceEditor editor(c.data());
    for (auto _ : state) {
        state.PauseTiming();
        c.data().fatura().locate("AUTO_FATNO", {c.fatno()});
        editor.editCurrent();
        change();
        state.ResumeTiming();
        if (!editor.save())
            state.SkipWithError("the invoice was not saved");
    }
}

void BM_SaveInvoice500_Layer(benchmark::State& state)
{
    saveAfter(state, [] {});
}

// The middle line's quantity changed before the save (the header's totals follow it).
void BM_SaveOneLine500_Layer(benchmark::State& state)
{
    db::Table& lines = company().data().fh_tmp();
    double quantity = 2;
    saveAfter(state, [&lines, &quantity] {
        quantity = quantity == 2 ? 3 : 2;
        lines.moveTo(kLines / 2);
        lines.edit();
        lines.fieldByName("MIKTAR").setAsFloat(quantity);
        lines.post();
    });
}

// Every line's quantity changed before the save: every line and its movement is rewritten.
void BM_SaveChanged500_Layer(benchmark::State& state)
{
    db::Table& lines = company().data().fh_tmp();
    double quantity = 2;
    saveAfter(state, [&lines, &quantity] {
        quantity = quantity == 2 ? 3 : 2;
        for (lines.first(); !lines.eof(); lines.next()) {
            lines.edit();
            lines.fieldByName("MIKTAR").setAsFloat(quantity);
            lines.post();
        }
    });
}

// The plain save of the buffers as `change` left them (run outside the timing after the buffers
// are filled, as the user's typing).
template <class Change> void saveBySql(benchmark::State& state, Change change)
{
    Company& c = company();
    sqlite3* db = c.database().handle();
    OpenBySql open(c);
    const QString headerColumns = columnList(c.database(), "fatura", {"AUTO_FATNO"});
    const QString lineColumns = columnList(c.database(), "f_hrkt", {"AUTO_FHNO", "FATNO"});
    Statement header(
        db, QStringLiteral("UPDATE fatura SET (%1) = (SELECT %1 FROM f_tmp) WHERE AUTO_FATNO = ?1").arg(headerColumns));
    // Each buffer line beside its saved line: the quantity and the price before and after.
    Statement bufferLines(
        db,
        "SELECT t.AUTO_FHTMPNO, t.AUTO_FHNO, t.STOKNO, COALESCE(t.MIKTAR, 0) - COALESCE(f.MIKTAR, 0), "
        "t.MIKTAR IS NOT f.MIKTAR OR t.KPB_FIYATI IS NOT f.KPB_FIYATI FROM fh_tmp t JOIN f_hrkt f "
        "ON f.AUTO_FHNO = t.AUTO_FHNO ORDER BY t.AUTO_FHTMPNO");
    Statement line(db,
                   QStringLiteral("UPDATE f_hrkt SET (%1) = (SELECT %1 FROM fh_tmp WHERE AUTO_FHTMPNO = ?1) "
                                  "WHERE AUTO_FHNO = ?2")
                       .arg(lineColumns));
    Statement movement(db,
                       "UPDATE s_hrkt SET (MIKTAR, KPB_FIYATI, ISL_TRH, ISL_SAAT, CARI_NO, DEPONO) = "
                       "(SELECT MIKTAR, KPB_FIYATI, FAT_TAR, FAT_SAAT, CARINO, DEPONO FROM f_hrkt WHERE "
                       "AUTO_FHNO = ?1) WHERE FAT_HAREKETIYSE_AUTO_FHNO = ?1 AND ISLENDIGI_YER = 'F'");
    Statement account(db,
                      "UPDATE c_hrkt SET (KPB_TUTAR, H_TUTAR, ACIKLAMA, ISL_TRH) = (SELECT KPB_GENTOP, KPB_GENTOP, "
                      "ALPHA8, FAT_TAR FROM fatura WHERE AUTO_FATNO = ?1) WHERE FATURAYSA_AUTO_FATNO = ?1 AND "
                      "ISLENDIGI_YER = 'F'");
    Statement amountBefore(db, "SELECT COALESCE(KPB_GENTOP, 0) FROM fatura WHERE AUTO_FATNO = ?1");
    TotalsByDifference totals(db);
    Statement emptyHeader(db, "DELETE FROM f_tmp");
    Statement emptyLines(db, "DELETE FROM fh_tmp");
    for (auto _ : state) {
        state.PauseTiming();
        open.run(c.fatno());
        change(db);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        const double before = amountBefore.pairOf({c.fatno()}).first;
        header.run({c.fatno()});
        std::vector<std::array<double, 4>> rows;
        while (sqlite3_step(bufferLines.s) == SQLITE_ROW)
            if (sqlite3_column_int(bufferLines.s, 4))
                rows.push_back({sqlite3_column_double(bufferLines.s, 0), sqlite3_column_double(bufferLines.s, 1),
                                sqlite3_column_double(bufferLines.s, 2), sqlite3_column_double(bufferLines.s, 3)});
        sqlite3_reset(bufferLines.s);
        for (const auto& [tmp, fhno, stock, moved] : rows) {
            line.run({tmp, fhno});
            movement.run({fhno});
            if (moved != 0)
                totals.stockOut(stock, moved);
        }
        const double after = amountBefore.pairOf({c.fatno()}).first;
        if (after != before) {
            account.run({c.fatno()});
            totals.debit(kAccount, after - before);
        }
        emptyHeader.run();
        emptyLines.run();
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    c.data().f_tmp().refresh();
    c.data().fh_tmp().refresh();
}

void BM_SaveInvoice500_Sql(benchmark::State& state)
{
    saveBySql(state, [](sqlite3*) {});
}

// Every buffer line's quantity changed (its amounts and the header's total with it), as the typing
// on the screen leaves the buffers.
void BM_SaveChanged500_Sql(benchmark::State& state)
{
    double quantity = 2;
    saveBySql(state, [&quantity](sqlite3* db) {
        quantity = quantity == 2 ? 3 : 2;
        Statement(db, "UPDATE fh_tmp SET MIKTAR = ?1, KPB_TUTARI = ?1 * KPB_FIYATI, KPB_STR_TOP = ?1 * KPB_FIYATI")
            .run({quantity});
        Statement(db, "UPDATE f_tmp SET KPB_GENTOP = (SELECT TOTAL(KPB_STR_TOP) FROM fh_tmp)").run();
    });
}

// The middle buffer line's quantity changed, its amounts and the header's total with it.
void BM_SaveOneLine500_Sql(benchmark::State& state)
{
    double quantity = 2;
    saveBySql(state, [&quantity](sqlite3* db) {
        quantity = quantity == 2 ? 3 : 2;
        Statement(db,
                  "UPDATE fh_tmp SET MIKTAR = ?1, KPB_TUTARI = ?1 * KPB_FIYATI, KPB_STR_TOP = ?1 * KPB_FIYATI "
                  "WHERE AUTO_FHTMPNO = (SELECT AUTO_FHTMPNO FROM fh_tmp ORDER BY AUTO_FHTMPNO LIMIT 1 OFFSET ?2)")
            .run({quantity, kLines / 2 - 1});
        Statement(db, "UPDATE f_tmp SET KPB_GENTOP = (SELECT TOTAL(KPB_STR_TOP) FROM fh_tmp)").run();
    });
}

void BM_LastPrice_Layer(benchmark::State& state)
{
    Company& c = company();
    int i = 0;
    for (auto _ : state) {
        const invoices::LastPrice last =
            invoices::son_fiyati_getir(c.data(), double((i++ % kLines) * 37 % kStocks + 1), kAccount);
        benchmark::DoNotOptimize(last.price);
    }
}

void BM_LastPrice_Sql(benchmark::State& state)
{
    Company& c = company();
    Statement q(c.database().handle(),
                "SELECT KPB_FIYATI, KDV_YUZDE, ISK_YUZDE, STOKNO FROM f_hrkt WHERE CARINO = ?1 AND STOKNO = ?2 AND "
                "FAT_TAR IS NOT NULL ORDER BY FAT_TAR DESC, AUTO_FHNO DESC LIMIT 1");
    int i = 0;
    for (auto _ : state)
        q.run({kAccount, double((i++ % kLines) * 37 % kStocks + 1)});
    // The plan: one search of the last-price index.
    sqlite3_stmt* plan = nullptr;
    sqlite3_prepare_v2(c.database().handle(),
                       "EXPLAIN QUERY PLAN SELECT KPB_FIYATI FROM f_hrkt WHERE CARINO = 1 AND STOKNO = 2 AND "
                       "FAT_TAR IS NOT NULL ORDER BY FAT_TAR DESC, AUTO_FHNO DESC LIMIT 1",
                       -1, &plan, nullptr);
    std::string text;
    while (sqlite3_step(plan) == SQLITE_ROW)
        text += reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)) + std::string("; ");
    sqlite3_finalize(plan);
    state.SetLabel(text);
}

} // namespace

int main(int argc, char** argv)
{
    BenchmarkPair("OpenInvoice500", BM_OpenInvoice500_Layer, BM_OpenInvoice500_Sql)
        .Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    BenchmarkPair("SaveInvoice500", BM_SaveInvoice500_Layer, BM_SaveInvoice500_Sql)
        .Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    // The changed save against the same SQL (which rewrites every line either way).
    BenchmarkPair("SaveChanged500", BM_SaveChanged500_Layer, BM_SaveChanged500_Sql)
        .Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    // One changed line against the same SQL (which writes that line alone).
    BenchmarkPair("SaveOneLine500", BM_SaveOneLine500_Layer, BM_SaveOneLine500_Sql)
        .Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    BenchmarkPair("LastPrice", BM_LastPrice_Layer, BM_LastPrice_Sql).Unit(benchmark::kMicrosecond);
    return runBenchmarks(argc, argv, [] { theCompany.reset(); });
}
