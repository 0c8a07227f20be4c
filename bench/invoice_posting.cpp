// Saving a 50-line sales invoice with all its postings, through the invoice rules, against the same
// inserts and sums written by hand. A company holds N stock movements over 20,000 stocks and N
// account movements over 1,000 accounts (balance rows to match). Each iteration saves one invoice
// in one transaction: the header, 50 lines of 50 stocks, their 50 stock movements with the variant
// and card recomputes, the account movement and the account's balance row. The cost per invoice
// should not grow with N.
//
//   InvoiceSave_Layer  the header and lines written through Data.fatura / Data.f_hrkt, whose
//                      rules post through the stock and account movement views
//   InvoiceSave_Sql    the same rows and sums by hand (prepared once)

#include <QApplication>
#include <benchmark/benchmark.h>
#include <initializer_list>
#include <map>
#include <utility>
#include <memory>
#include <sqlite3.h>

#include "bench_company.h"
#include "core/settings/state_words.h"
#include "core/settings/state_words_global.h"
#include "db/query.h"
#include "db/transaction.h"
#include "invoices/invoice_flags.h"
#include "invoices/posting.h"
#include "platform/app_state.h"
#include "ratio_reporter.h"
#include "stock/balancing.h"

namespace {

constexpr int kStocks = 20000;
constexpr int kAccounts = 1000;
constexpr int kLines = 50;
constexpr double kAccount = 321;

class Company {
public:
    explicit Company(int movements) : company_("BENCH", [this, movements](const db::Database& d) {
        database_ = d;
        fill(movements);
    })
    {
        company_.openTables();
        core::setHesapKelimeleri(core::defaultStateWords());
    }

    core::TData& data() { return company_.data(); }
    const db::Database& database() const { return database_; }

private:
    void exec(const QString& sql, const QVariantList& values = {})
    {
        db::Query q(database_, sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.exec();
    }

    void fill(int movements)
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
             {movements, kStocks});
        exec("INSERT INTO sh_bky (STOKNO, DEPONO, DEV_MIKTAR, TOPGIREN, TOPCIKAN, KALAN_MIKTAR) "
             "SELECT STOKNO, DEPONO, 0, TOTAL(CASE WHEN TUTAR_TUR THEN 0 ELSE MIKTAR END), "
             "TOTAL(CASE WHEN TUTAR_TUR THEN MIKTAR ELSE 0 END), 0 FROM s_hrkt GROUP BY STOKNO, DEPONO");
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
             "INSERT INTO cari (AUTO_CARINO, CARIKODU, TICARIUNVANI, NUMBER2) SELECT i, 'C' || i, 'Cari ' || i, 1 FROM n",
             {kAccounts});
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
             "INSERT INTO c_hrkt (CARINO, ISL_TUR, ISL_TRH, ISL_SAAT, TUTAR_TUR, KPB_TUTAR, H_TUTAR, H_PARABIRIMI) "
             "SELECT (i % ?) + 1, 'Nakit', '2026-01-01', '10:00:00', i % 2, 5, 5, 'TL' FROM n",
             {movements, kAccounts});
        exec("INSERT INTO bakiye (CARINO, PARASIMGE, HAREKET_BORC, HAREKET_ALACAK) "
             "SELECT CARINO, H_PARABIRIMI, TOTAL(CASE WHEN TUTAR_TUR THEN H_TUTAR ELSE 0 END), "
             "TOTAL(CASE WHEN TUTAR_TUR THEN 0 ELSE H_TUTAR END) FROM c_hrkt GROUP BY CARINO, H_PARABIRIMI");
        t.commit();
        exec("ANALYZE");
    }

    db::Database database_;
    BenchCompany company_;
};

std::map<int, std::unique_ptr<Company>> companies;

Company& company(int movements)
{
    auto& c = companies[movements];
    if (!c) {
        companies.clear();
        auto& fresh = companies[movements];
        fresh = std::make_unique<Company>(movements);
        return *fresh;
    }
    return *c;
}

// The stock of line i of invoice n: spread over the cards.
double stockOf(int invoice, int line)
{
    return double((invoice * 97 + line * 389) % kStocks + 1);
}

void BM_InvoiceSave_Layer(benchmark::State& state)
{
    Company& c = company(int(state.range(0)));
    core::TData& d = c.data();
    db::Table& h = d.fatura();
    db::Table& lines = d.f_hrkt();
    int invoice = 0;
    for (auto _ : state) {
        ++invoice;
        platform::FlagGuard writing(invoices::fatura_kaydi_yaziliyor);
        stock::OuterStockOperation operation(d);
        invoices::PostingNotesScope notes;
        db::Transaction transaction(c.database());
        h.insert();
        h.fieldByName("FAT_TURU").setAsBoolean(true);
        h.fieldByName("HESAP").setAsString("Açık");
        h.fieldByName("CARINO").setAsFloat(kAccount);
        h.fieldByName("FAT_TAR").setAsDate(QDate(2026, 3, 2));
        h.fieldByName("FAT_SAAT").setAsTime(QTime(10, 0));
        h.fieldByName("KDV_DHL_HRC").setAsString("Dahil");
        h.fieldByName("KPB_GENTOP").setAsFloat(kLines * 20.0);
        h.post();
        for (int i = 0; i < kLines; ++i) {
            lines.insert();
            lines.fieldByName("STOKNO").setAsFloat(stockOf(invoice, i));
            lines.fieldByName("CINSI").setAsString("Stok");
            lines.fieldByName("MIKTAR").setAsFloat(2);
            lines.fieldByName("KPB_FIYATI").setAsFloat(10);
            lines.fieldByName("KPB_TUTARI").setAsFloat(20);
            lines.fieldByName("KPB_STR_TOP").setAsFloat(20);
            lines.fieldByName("KDV_YUZDE").setAsFloat(18);
            lines.fieldByName("DEPONO").setAsString("Depo1");
            lines.post();
        }
        h.edit();
        h.fieldByName("ALPHA8").setAsString("Stok..");
        h.post();
        transaction.commit();
    }
    state.counters["invoices/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// A statement prepared once; run() binds its numbers in order, steps it and resets it.
struct Statement {
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    void bind(std::initializer_list<double> values)
    {
        int i = 0;
        for (double v : values)
            sqlite3_bind_double(s, ++i, v);
    }
    void run(std::initializer_list<double> values)
    {
        bind(values);
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_reset(s);
    }
    // The sums of a two-way aggregate (first column the direction): {direction 0, direction 1}.
    std::pair<double, double> sums(std::initializer_list<double> values)
    {
        bind(values);
        std::pair<double, double> result;
        while (sqlite3_step(s) == SQLITE_ROW)
            (sqlite3_column_int(s, 0) ? result.second : result.first) += sqlite3_column_double(s, 1);
        sqlite3_reset(s);
        return result;
    }
    // The first two columns of the single row.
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

void BM_InvoiceSave_Sql(benchmark::State& state)
{
    Company& c = company(int(state.range(0)));
    sqlite3* db = c.database().handle();
    Statement header(db, "INSERT INTO fatura (FAT_TURU, HESAP, HESAP_PRM, CARINO, FAT_TAR, FAT_SAAT, KDV_DHL_HRC, "
                         "KPB_GENTOP, ISL_TUR, ALPHA8) VALUES (1, 'Açık', '1', ?1, '2026-03-02', '10:00:00', 'Dahil', "
                         "?2, 'Nakit', 'Stok..')");
    Statement line(db, "INSERT INTO f_hrkt (FATNO, STOKNO, CINSI, MIKTAR, KPB_FIYATI, KPB_TUTARI, KPB_STR_TOP, KDV_YUZDE, "
                       "DEPONO, CARINO, FAT_TAR, FAT_SAAT, FAT_TURU, ISL_TUR, HESAP_PRM) VALUES (?1, ?2, 'Stok', 2, 10, 20, "
                       "20, 18, 'Depo1', ?3, '2026-03-02', '10:00:00', 1, 'Nakit', '1')");
    Statement movement(db, "INSERT INTO s_hrkt (STOKNO, FAT_HAREKETIYSE_AUTO_FHNO, ISLENDIGI_YER, ISL_TUR, ISL_TRH, "
                           "ISL_SAAT, TUTAR_TUR, MIKTAR, KPB_FIYATI, KPB_TUTARI, DEPONO, CARI_NO) VALUES (?1, ?2, 'F', "
                           "'Nakit', '2026-03-02', '10:00:00', 1, 2, 10, 20, 'Depo1', ?3)");
    Statement sum(db, "SELECT COALESCE(TUTAR_TUR, 0), TOTAL(MIKTAR) FROM s_hrkt WHERE STOKNO = ?1 AND "
                      "DEPONO IS 'Depo1' COLLATE TR AND PARTINO IS NULL AND RENK IS NULL AND RENKKODU IS NULL "
                      "AND BEDENNO IS NULL GROUP BY 1");
    Statement row(db, "UPDATE sh_bky SET TOPGIREN = ?2, TOPCIKAN = ?3, KALAN_MIKTAR = DEV_MIKTAR + ?2 - ?3 "
                      "WHERE STOKNO = ?1 AND DEPONO = 'Depo1'");
    Statement cardSum(db, "SELECT TOTAL(TOPGIREN), TOTAL(TOPCIKAN) FROM sh_bky WHERE STOKNO = ?1");
    Statement card(db, "UPDATE stok SET HRKT_GIREN = ?2, HRKT_CIKAN = ?3, KALAN_MIKTAR = ?2 - ?3 WHERE AUTO_STOKNO = ?1");
    Statement account(db, "INSERT INTO c_hrkt (CARINO, FATURAYSA_AUTO_FATNO, ISLENDIGI_YER, ISL_TUR, ISL_TRH, ISL_SAAT, "
                          "TUTAR_TUR, KPB_TUTAR, H_TUTAR, H_PARABIRIMI, ACIKLAMA) VALUES (?1, ?2, 'F', 'Fatura', "
                          "'2026-03-02', '10:00:00', 1, ?3, ?3, 'TL', 'Stok..')");
    Statement balanceSum(db, "SELECT COALESCE(TUTAR_TUR, 0), TOTAL(H_TUTAR) FROM c_hrkt WHERE CARINO = ?1 AND "
                             "H_PARABIRIMI = 'TL' GROUP BY 1");
    Statement balance(db, "UPDATE bakiye SET HAREKET_BORC = ?2, HAREKET_ALACAK = ?3 WHERE CARINO = ?1 AND PARASIMGE = 'TL'");
    int invoice = 0;
    for (auto _ : state) {
        ++invoice;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        header.run({kAccount, kLines * 20.0});
        const double fatno = double(sqlite3_last_insert_rowid(db));
        for (int i = 0; i < kLines; ++i) {
            const double stock = stockOf(invoice, i);
            line.run({fatno, stock, kAccount});
            movement.run({stock, double(sqlite3_last_insert_rowid(db)), kAccount});
            const auto [in, out] = sum.sums({stock});
            row.run({stock, in, out});
            const auto [cardIn, cardOut] = cardSum.pairOf({stock});
            card.run({stock, cardIn, cardOut});
        }
        account.run({kAccount, fatno, kLines * 20.0});
        const auto [credit, debit] = balanceSum.sums({kAccount});
        balance.run({kAccount, debit, credit});
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["invoices/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// One pair per company size (the reporter pairs <name>_Layer with <name>_Sql), each company built once.
void registerPairs()
{
    for (int movements : {100000, 1000000}) {
        const std::string size = movements == 100000 ? "100k" : "1M";
        benchmark::RegisterBenchmark(("InvoiceSave" + size + "_Layer").c_str(), BM_InvoiceSave_Layer)
            ->Arg(movements)->Unit(benchmark::kMillisecond)->MinTime(2.0);
        benchmark::RegisterBenchmark(("InvoiceSave" + size + "_Sql").c_str(), BM_InvoiceSave_Sql)
            ->Arg(movements)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerPairs();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    companies.clear();
    return 0;
}
