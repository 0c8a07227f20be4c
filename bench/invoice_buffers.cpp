// Opening a saved 500-line sales invoice into the buffers and saving it back unchanged, through the
// buffer engine, against the same work written by hand. The company holds 100,000 stock and account
// movements over 20,000 stocks and 1,000 accounts; the invoice's 500 lines are on 500 stocks.
//
//   OpenInvoice500_Layer  "Düzenle": the edit on fatura loads the header and the lines into f_tmp
//                         and fh_tmp through the buffer engine
//   OpenInvoice500_Sql    the buffers emptied and filled by two INSERT … SELECT statements
//   SaveInvoice500_Layer  "Kaydet (F2)": the header buffer's post saves the invoice back through the
//                         save engine (every line rewritten by its post rules, the stock movements,
//                         variant and card recomputes, the account movement and balance)
//   SaveInvoice500_Sql    every line, its stock movement, variant and card sums, the header, the
//                         account movement and balance updated by hand, the buffers emptied (the
//                         engine leaves a line that is as it was alone; the SQL side rewrites all)
//   SaveChanged500_Layer  the same save after every line's quantity was changed (every line and
//                         its movement rewritten), against the same SQL
//
// The last-price query of an account and a stock is timed on its own (LastPrice) with its plan.

#include <QApplication>
#include <benchmark/benchmark.h>
#include <array>
#include <memory>
#include <vector>
#include <sqlite3.h>

#include "bench_company.h"
#include "core/settings/state_words.h"
#include "core/settings/state_words_global.h"
#include "db/query.h"
#include "db/transaction.h"
#include "invoices/account_into_invoice.h"
#include "invoices/invoice_editor.h"
#include "invoices/invoice_flags.h"
#include "invoices/posting.h"
#include "platform/app_state.h"
#include "ratio_reporter.h"
#include "stock/balancing.h"

namespace {

constexpr int kStocks = 20000;
constexpr int kAccounts = 1000;
constexpr int kMovements = 100000;
constexpr int kLines = 500;
constexpr double kAccount = 321;

class Company {
public:
    Company() : company_("BENCH", [this](const db::Database& d) {
        database_ = d;
        fill();
    })
    {
        company_.openTables();
        core::setHesapKelimeleri(core::defaultStateWords());
        fatno_ = writeInvoice();
        exec("ANALYZE");
    }

    core::TData& data() { return company_.data(); }
    const db::Database& database() const { return database_; }
    double fatno() const { return fatno_; }

    void exec(const QString& sql, const QVariantList& values = {})
    {
        db::Query q(database_, sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.exec();
    }

private:
    void fill()
    {
        db::Transaction t(database_);
        exec("DELETE FROM i_ayar");
        exec("INSERT INTO i_ayar (KPBSIMGE, ALPHA5, F_STANDARTKDV) VALUES ('TL', 'Kr', 18)");
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
             "INSERT INTO stok (AUTO_STOKNO, STOKKODU, CINSI, BIRIMI, KPB_SATIS_1) "
             "SELECT i, 'S' || i, 'Stok ' || i, 'Adet', 10 FROM n",
             {kStocks});
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
             "INSERT INTO s_hrkt (STOKNO, STOKCINSI, ISL_TUR, ISL_TRH, ISL_SAAT, TUTAR_TUR, MIKTAR, KPB_FIYATI, "
             "KPB_TUTARI, DEPONO) SELECT (i % ?) + 1, 'Stok', 'Nakit', '2026-01-01', '10:00:00', i % 3 = 0, "
             "1 + i % 7, 2, 2 * (1 + i % 7), CASE WHEN i % 2 THEN 'Depo1' ELSE NULL END FROM n",
             {kMovements, kStocks});
        exec("INSERT INTO sh_bky (STOKNO, DEPONO, DEV_MIKTAR, TOPGIREN, TOPCIKAN, KALAN_MIKTAR) "
             "SELECT STOKNO, DEPONO, 0, TOTAL(CASE WHEN TUTAR_TUR THEN 0 ELSE MIKTAR END), "
             "TOTAL(CASE WHEN TUTAR_TUR THEN MIKTAR ELSE 0 END), 0 FROM s_hrkt GROUP BY STOKNO, DEPONO");
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
             "INSERT INTO cari (AUTO_CARINO, CARIKODU, TICARIUNVANI, NUMBER2) SELECT i, 'C' || i, 'Cari ' || i, 1 FROM n",
             {kAccounts});
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
             "INSERT INTO c_hrkt (CARINO, ISL_TUR, ISL_TRH, ISL_SAAT, TUTAR_TUR, KPB_TUTAR, H_TUTAR, H_PARABIRIMI) "
             "SELECT (i % ?) + 1, 'Nakit', '2026-01-01', '10:00:00', i % 2, 5, 5, 'TL' FROM n",
             {kMovements, kAccounts});
        exec("INSERT INTO bakiye (CARINO, PARASIMGE, HAREKET_BORC, HAREKET_ALACAK) "
             "SELECT CARINO, H_PARABIRIMI, TOTAL(CASE WHEN TUTAR_TUR THEN H_TUTAR ELSE 0 END), "
             "TOTAL(CASE WHEN TUTAR_TUR THEN 0 ELSE H_TUTAR END) FROM c_hrkt GROUP BY CARINO, H_PARABIRIMI");
        t.commit();
    }

    // The saved invoice, written once through the invoice views and their posting rules.
    double writeInvoice()
    {
        core::TData& d = data();
        platform::FlagGuard writing(invoices::fatura_kaydi_yaziliyor);
        stock::OuterStockOperation operation(d);
        invoices::PostingNotesScope notes;
        db::Transaction transaction(database_);
        db::Table& h = d.fatura();
        h.insert();
        h.fieldByName("FAT_TURU").setAsBoolean(true);
        h.fieldByName("HESAP").setAsString("Açık");
        h.fieldByName("CARINO").setAsFloat(kAccount);
        h.fieldByName("FAT_TAR").setAsDate(QDate(2026, 3, 2));
        h.fieldByName("FAT_SAAT").setAsTime(QTime(10, 0));
        h.fieldByName("KDV_DHL_HRC").setAsString("Dahil");
        h.fieldByName("ISL_TUR").setAsString("Nakit");
        h.fieldByName("KPB_GENTOP").setAsFloat(kLines * 20.0);
        h.post();
        const double fatno = h.fieldByName("AUTO_FATNO").asFloat();
        db::Table& lines = d.f_hrkt();
        for (int i = 0; i < kLines; ++i) {
            lines.insert();
            lines.fieldByName("STOKNO").setAsFloat(double(i * 37 % kStocks + 1));
            lines.fieldByName("CINSI").setAsString("Stok");
            lines.fieldByName("MIKTAR").setAsFloat(2);
            lines.fieldByName("KPB_FIYATI").setAsFloat(10);
            lines.fieldByName("KPB_TUTARI").setAsFloat(20);
            lines.fieldByName("KPB_STR_TOP").setAsFloat(20);
            lines.fieldByName("KDV_YUZDE").setAsFloat(18);
            lines.fieldByName("NUMBER5").setAsFloat(100);
            lines.fieldByName("DEPONO").setAsString("Depo1");
            lines.post();
        }
        h.edit();
        h.fieldByName("ALPHA8").setAsString("Stok..");
        h.post();
        transaction.commit();
        return fatno;
    }

    db::Database database_;
    BenchCompany company_;
    double fatno_ = 0;
};

std::unique_ptr<Company> theCompany;

Company& company()
{
    if (!theCompany)
        theCompany = std::make_unique<Company>();
    return *theCompany;
}

QString columnList(const db::Database& database, const QString& table, const QStringList& without)
{
    QStringList names;
    for (const auto& column : database.columns(table))
        if (!without.contains(column.name, Qt::CaseInsensitive))
            names << column.name;
    return names.join(QLatin1String(", "));
}

// A statement prepared once; run() binds its numbers in order, steps it and resets it.
struct Statement {
    Statement(sqlite3* db, const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        sqlite3_prepare_v2(db, text.constData(), -1, &s, nullptr);
    }
    ~Statement() { sqlite3_finalize(s); }
    void bind(std::initializer_list<double> values)
    {
        int i = 0;
        for (double v : values)
            sqlite3_bind_double(s, ++i, v);
    }
    void run(std::initializer_list<double> values = {})
    {
        bind(values);
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_reset(s);
    }
    std::pair<double, double> sums(std::initializer_list<double> values)
    {
        bind(values);
        std::pair<double, double> result;
        while (sqlite3_step(s) == SQLITE_ROW)
            (sqlite3_column_int(s, 0) ? result.second : result.first) += sqlite3_column_double(s, 1);
        sqlite3_reset(s);
        return result;
    }
    std::pair<double, double> pairOf(std::initializer_list<double> values)
    {
        bind(values);
        sqlite3_step(s);
        const std::pair<double, double> result{sqlite3_column_double(s, 0), sqlite3_column_double(s, 1)};
        sqlite3_reset(s);
        return result;
    }
    sqlite3_stmt* s = nullptr;
};

// The buffers filled by hand.
class OpenBySql {
public:
    explicit OpenBySql(Company& c)
        : db_(c.database().handle()),
          emptyHeader_(db_, "DELETE FROM f_tmp"),
          emptyLines_(db_, "DELETE FROM fh_tmp"),
          header_(db_, QStringLiteral("INSERT INTO f_tmp (%1) SELECT %1 FROM fatura WHERE AUTO_FATNO = ?1")
                           .arg(columnList(c.database(), "fatura", {}))),
          lines_(db_, QStringLiteral("INSERT INTO fh_tmp (%1) SELECT %1 FROM f_hrkt WHERE FATNO = ?1 ORDER BY AUTO_FHNO")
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

void BM_SaveInvoice500_Layer(benchmark::State& state)
{
    Company& c = company();
    invoices::InvoiceEditor editor(c.data());
    for (auto _ : state) {
        state.PauseTiming();
        c.data().fatura().locate("AUTO_FATNO", {c.fatno()});
        editor.editCurrent();
        state.ResumeTiming();
        if (!editor.save())
            state.SkipWithError("the invoice was not saved");
    }
}

// Every line's quantity changed before the save: every line and its movement is rewritten.
void BM_SaveChanged500_Layer(benchmark::State& state)
{
    Company& c = company();
    invoices::InvoiceEditor editor(c.data());
    db::Table& lines = c.data().fh_tmp();
    double quantity = 2;
    for (auto _ : state) {
        state.PauseTiming();
        c.data().fatura().locate("AUTO_FATNO", {c.fatno()});
        editor.editCurrent();
        quantity = quantity == 2 ? 3 : 2;
        for (lines.first(); !lines.eof(); lines.next()) {
            lines.edit();
            lines.fieldByName("MIKTAR").setAsFloat(quantity);
            lines.post();
        }
        state.ResumeTiming();
        if (!editor.save())
            state.SkipWithError("the invoice was not saved");
    }
}

void BM_SaveInvoice500_Sql(benchmark::State& state)
{
    Company& c = company();
    sqlite3* db = c.database().handle();
    OpenBySql open(c);
    const QString headerColumns = columnList(c.database(), "fatura", {"AUTO_FATNO"});
    const QString lineColumns = columnList(c.database(), "f_hrkt", {"AUTO_FHNO", "FATNO"});
    Statement header(db, QStringLiteral("UPDATE fatura SET (%1) = (SELECT %1 FROM f_tmp) WHERE AUTO_FATNO = ?1")
                             .arg(headerColumns));
    Statement bufferLines(db, "SELECT AUTO_FHTMPNO, AUTO_FHNO, STOKNO FROM fh_tmp ORDER BY AUTO_FHTMPNO");
    Statement line(db, QStringLiteral("UPDATE f_hrkt SET (%1) = (SELECT %1 FROM fh_tmp WHERE AUTO_FHTMPNO = ?1) "
                                      "WHERE AUTO_FHNO = ?2")
                           .arg(lineColumns));
    Statement movement(db, "UPDATE s_hrkt SET (MIKTAR, KPB_FIYATI, ISL_TRH, ISL_SAAT, CARI_NO, DEPONO) = "
                           "(SELECT MIKTAR, KPB_FIYATI, FAT_TAR, FAT_SAAT, CARINO, DEPONO FROM f_hrkt WHERE "
                           "AUTO_FHNO = ?1) WHERE FAT_HAREKETIYSE_AUTO_FHNO = ?1 AND ISLENDIGI_YER = 'F'");
    Statement sum(db, "SELECT COALESCE(TUTAR_TUR, 0), TOTAL(MIKTAR) FROM s_hrkt WHERE STOKNO = ?1 AND "
                      "DEPONO IS 'Depo1' COLLATE TR AND PARTINO IS NULL AND RENK IS NULL AND RENKKODU IS NULL "
                      "AND BEDENNO IS NULL GROUP BY 1");
    Statement row(db, "UPDATE sh_bky SET TOPGIREN = ?2, TOPCIKAN = ?3, KALAN_MIKTAR = DEV_MIKTAR + ?2 - ?3 "
                      "WHERE STOKNO = ?1 AND DEPONO = 'Depo1'");
    Statement cardSum(db, "SELECT TOTAL(TOPGIREN), TOTAL(TOPCIKAN) FROM sh_bky WHERE STOKNO = ?1");
    Statement card(db, "UPDATE stok SET HRKT_GIREN = ?2, HRKT_CIKAN = ?3, KALAN_MIKTAR = ?2 - ?3 WHERE AUTO_STOKNO = ?1");
    Statement account(db, "UPDATE c_hrkt SET (KPB_TUTAR, H_TUTAR, ACIKLAMA, ISL_TRH) = (SELECT KPB_GENTOP, KPB_GENTOP, "
                          "ALPHA8, FAT_TAR FROM fatura WHERE AUTO_FATNO = ?1) WHERE FATURAYSA_AUTO_FATNO = ?1 AND "
                          "ISLENDIGI_YER = 'F'");
    Statement balanceSum(db, "SELECT COALESCE(TUTAR_TUR, 0), TOTAL(H_TUTAR) FROM c_hrkt WHERE CARINO = ?1 AND "
                             "H_PARABIRIMI = 'TL' GROUP BY 1");
    Statement balance(db, "UPDATE bakiye SET HAREKET_BORC = ?2, HAREKET_ALACAK = ?3 WHERE CARINO = ?1 AND PARASIMGE = 'TL'");
    Statement emptyHeader(db, "DELETE FROM f_tmp");
    Statement emptyLines(db, "DELETE FROM fh_tmp");
    for (auto _ : state) {
        state.PauseTiming();
        open.run(c.fatno());
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        header.run({c.fatno()});
        std::vector<std::array<double, 3>> rows;
        while (sqlite3_step(bufferLines.s) == SQLITE_ROW)
            rows.push_back({sqlite3_column_double(bufferLines.s, 0), sqlite3_column_double(bufferLines.s, 1),
                            sqlite3_column_double(bufferLines.s, 2)});
        sqlite3_reset(bufferLines.s);
        for (const auto& [tmp, fhno, stock] : rows) {
            line.run({tmp, fhno});
            movement.run({fhno});
            const auto [in, out] = sum.sums({stock});
            row.run({stock, in, out});
            const auto [cardIn, cardOut] = cardSum.pairOf({stock});
            card.run({stock, cardIn, cardOut});
        }
        account.run({c.fatno()});
        const auto [credit, debit] = balanceSum.sums({kAccount});
        balance.run({kAccount, debit, credit});
        emptyHeader.run();
        emptyLines.run();
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    c.data().f_tmp().refresh();
    c.data().fh_tmp().refresh();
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using Function = void (*)(benchmark::State&);
    const std::pair<const char*, Function> pairs[] = {{"OpenInvoice500_Layer", BM_OpenInvoice500_Layer},
                                                      {"OpenInvoice500_Sql", BM_OpenInvoice500_Sql},
                                                      {"SaveInvoice500_Layer", BM_SaveInvoice500_Layer},
                                                      {"SaveInvoice500_Sql", BM_SaveInvoice500_Sql}};
    for (const auto& [name, fn] : pairs)
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("SaveChanged500_Layer", BM_SaveChanged500_Layer)
        ->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("SaveChanged500_Sql", BM_SaveInvoice500_Sql)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("LastPrice_Layer", BM_LastPrice_Layer)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LastPrice_Sql", BM_LastPrice_Sql)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    theCompany.reset();
    return 0;
}
