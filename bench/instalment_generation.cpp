// Generating a 36-instalment plan for an account with 100,000 movements, as "Yeniden
// &Taksitlendir" does, against the same rows, movements, totals and one balance recompute in
// plain SQL through the sqlite3 C API on the same connection.
//
//   Generate_Layer  a new plan posted through Data.taksit, then instalments::yeniden_taksitlendir:
//                   the checks, 36 rows posted through Data.t_hrkt with their rules, each writing
//                   its "T" movement through Data.c_hrkt with the movement rules (balance
//                   held back), the totals, the matching and the account's balance row moved by
//                   what the plan's movements add, all in one transaction
//   Generate_Sql    BEGIN; the INSERT of the plan; per instalment the INSERT of its movement and
//                   of its row; the UPDATE of the balance row by the plan's amount and of the
//                   plan's totals; COMMIT
//
// And a payment posted on a plan of 100 instalments of the same account:
//
//   Payment_Layer   Data.t_odeme: insert, date, kind, amount, post through the payment rules (its
//                   "T" movement through Data.c_hrkt with the balance row moved by difference,
//                   the payment totals, the matching writing the rows whose paid amount changes)
//   Payment_Sql     BEGIN; the INSERT of the movement and of the payment row; the UPDATE of the
//                   balance row by the amount; the sum of the payments and the UPDATE of the
//                   plan's totals; the instalments read in date order and the changed ones
//                   updated with their movement's mark; COMMIT

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "db/table.h"
#include "instalments/generation.h"
#include "platform/app_state.h"
#include "ui/messages.h"

#include "bench_fixture.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "catalogue_company.h"
#include "sqlite_statement.h"

namespace {

// A double because the field setters take floats. The SQL texts write the same account as the
// literal 1, so a change here must be made in the fixture and in both hand-written sides too.
constexpr double kAccount = 1;
constexpr int kMovements = 100000;
// The SQL side carries this number in its literals as well: 36 instalments of 1000 make the 36000
// that both sides plan. The three figures have to change together.
constexpr int kInstalments = 36;

// Loads the account and its movements in plain SQL, then opens the views over the finished rows.
// Both halves of a pair work on this one database and nothing is rolled back, so the plans and
// payments of one benchmark are still there for the next.
LazyFixture<CatalogueCompany> fixture([] {
    auto fx = std::make_unique<CatalogueCompany>();
    sqlite3* h = fx->database.handle();
    // One transaction around the load; otherwise each of the 100,000 inserts would be committed on
    // its own.
    bench::exec(h, "BEGIN");
    bench::exec(h, "INSERT INTO i_ayar (KPBSIMGE) VALUES ('TL')");
    bench::exec(h, "INSERT INTO dvz_brm (SIMGESI, ADI) VALUES ('USD', 'Dolar')");
    bench::exec(h, "INSERT INTO cari (AUTO_CARINO, TICARIUNVANI, ADI, SOYADI) VALUES (1, 'Ali Kaya', 'Ali', 'Kaya')");
    // The balance row has to exist beforehand: the SQL sides only UPDATE it, and without the row
    // they would change nothing.
    bench::exec(h, "INSERT INTO bakiye (CARINO, PARASIMGE, HAREKET_BORC, HAREKET_ALACAK) VALUES (1, 'TL', 0, 0)");
    sqlite3_stmt* move =
        bench::prepare(h,
                       "INSERT INTO c_hrkt (CARINO, KPB_TUTAR, DOVIZ_TUTAR, ISL_TUR, ISL_TRH, ISL_SAAT, H_TUTAR, "
                       "H_PARABIRIMI, TUTAR_TUR, CARITICUNVANI, ACIKLAMA) VALUES (1, ?, 0, 'Nakit', '2026-03-01', "
                       "'10:00:00', ?, 'TL', ?, 'Ali Kaya', 'Hareket açıklaması')");
    for (int i = 0; i < kMovements; ++i) {
        // Whole amounts from 1 to 1000, the same in each run: i = 0 gives 1, i = 1 gives 38, i =
        // 28 gives 1036 % 1000 + 1 = 37. The series repeats after 1000 movements.
        const double amount = 1 + (i * 37 % 1000);
        sqlite3_bind_double(move, 1, amount);
        sqlite3_bind_double(move, 2, amount);
        // Alternates the side of the movement, 50,000 of each. The SQL below pairs 1 with
        // HAREKET_BORC (instalments) and 0 with HAREKET_ALACAK (payments).
        sqlite3_bind_int(move, 3, i % 2);
        sqlite3_step(move);
        sqlite3_reset(move);
    }
    sqlite3_finalize(move);
    bench::exec(h, "COMMIT");
    // Comes after the load so that the query planner's statistics describe the full tables and not
    // empty ones.
    bench::exec(h, "ANALYZE");
    fx->openViews([](core::TData& data) {
        return std::vector<db::Table*>{
            &data.i_ayar(),   &data.dvz_brm(), &data.dvz_brm_2(), &data.cari(),     &data.cari_2(),   &data.bakiye(),
            &data.bakiye_2(), &data.c_hrkt(),  &data.c_hrkt_2(),  &data.c_hrkt_3(), &data.taksit(),   &data.taksit_2(),
            &data.t_hrkt(),   &data.t_hrkt2(), &data.t_hrkt3(),   &data.t_odeme(),  &data.t_odeme2(), &data.t_grup()};
    });
    return fx;
});

// The form fields are set one by one as a user would fill them, and the plan is posted before
// generation, which takes its figures from the data module and gets no plan number as an argument.
void Generate_Layer(benchmark::State& state)
{
    core::TData& data = fixture().modules->data();
    db::Table& plan = data.taksit();
    for (auto _ : state) {
        plan.append();
        plan.fieldByName("CARIADI").setAsString(QStringLiteral("Ali"));
        plan.fieldByName("CARISOYADI").setAsString(QStringLiteral("Kaya"));
        plan.fieldByName("CARINO").setAsFloat(kAccount);
        plan.fieldByName("TAKSIT_TURU").setAsBoolean(true);
        plan.fieldByName("TAKSIT_BSLM_TRH").setAsDate(QDate(2026, 1, 31));
        plan.fieldByName("KUSURAT_HASSASIYETI").setAsFloat(0);
        plan.fieldByName("KUSURATIN_EKLENECEGI_TKST").setAsFloat(1);
        plan.fieldByName("TAKSITLENECEK_TUTAR").setAsFloat(36000);
        plan.fieldByName("TAKSIT_ADEDI").setAsFloat(kInstalments);
        plan.post();
        // A refused generation is reported as an error, so that the time of a run which made no
        // rows is not taken for a result.
        if (!instalments::yeniden_taksitlendir(data).generated)
            state.SkipWithError("generation refused");
    }
}

// The statements are prepared once, before the timed loop, so the loop measures binding, stepping
// and the transaction but no SQL parsing. Each pass adds a whole new plan.
void Generate_Sql(benchmark::State& state)
{
    sqlite3* h = fixture().database.handle();
    sqlite3_stmt* newPlan = bench::prepare(
        h,
        "INSERT INTO taksit (CARINO, CARIADI, CARISOYADI, CARIADI_SOYADI, TAKSITLENECEK_TUTAR, TAKSIT_ADEDI, "
        "TAKSIT_TUTARI, PARA_BIRIMI, TAKSITLER_PARA_BIRIMI, TAKSIT_TURU, ISL_TRH, ISL_SAAT, TAKSIT_BSLM_TRH) "
        "VALUES (1, 'Ali', 'Kaya', 'Ali Kaya', 36000, 36, 1000, 'TL', 'TL', 1, '2026-01-15', '10:00:00', "
        "'2026-01-31')");
    sqlite3_stmt* move = bench::prepare(
        h,
        "INSERT INTO c_hrkt (CARINO, ISLENDIGI_YER, KPB_TUTAR, DOVIZ_TUTAR, ISLEM, HESAP, DOVIZLI_ISLEM, ISL_TUR, "
        "ISL_TRH, ISL_SAAT, VADE_TRH, H_TUTAR, H_PARABIRIMI, TUTAR_TUR, CARITICUNVANI) VALUES (1, 'T', 1000, 0, 1, "
        "0, 0, 'Taksit', '2026-01-15', '10:00:00', ?, 1000, 'TL', 1, 'Ali Kaya')");
    // LOGICAL1 = 0 makes this an instalment row; payments lie in the same table with 1.
    // TAKSIT_CH_NO takes the number of the movement inserted just before, which is how a row finds
    // its movement later.
    sqlite3_stmt* row = bench::prepare(
        h,
        "INSERT INTO t_hrkt (TAKSITNO, TAKSIT_TARIHI, TAKSITLENEN_TUTAR, ODENEN_TUTAR, KALAN_TUTAR, ODEME_DURUMU, "
        "ISL_TUR, ISL_TRH, ISL_SAAT, PARA_BIRIMI, TAKSIT_TURU, CARINO, CARIADI_SOYADI, TAKSIT_CH_NO, LOGICAL1) "
        "VALUES (?, ?, 1000, 0, 1000, 'Ödenmedi', 'Taksit', '2026-01-15', '10:00:00', 'TL', 1, 1, 'Ali Kaya', ?, "
        "0)");
    sqlite3_stmt* balance = bench::prepare(
        h, "UPDATE bakiye SET HAREKET_BORC = HAREKET_BORC + ? WHERE CARINO = 1 AND PARASIMGE = 'TL'");
    // ?1 stands in two places, so one bind serves both the sum and the WHERE. The sum needs no
    // test of LOGICAL1, as a plan made in this transaction has no payments yet: 36 rows of 1000
    // give 36000.
    sqlite3_stmt* totals = bench::prepare(
        h,
        "UPDATE taksit SET TOPLAM_TAKSITLENEN_TUTAR = (SELECT SUM(TAKSITLENEN_TUTAR) FROM t_hrkt WHERE TAKSITNO = ?1), "
        "TOPLAM_TAKSIT_ADEDI = 36, TOPLAM_BAKIYE = 36000 WHERE AUTO_TAKSIT_NO = ?1");
    for (auto _ : state) {
        // Takes the write lock at the start and not at the first INSERT. The 75 statements of a
        // plan (1 plan, 36 movements, 36 rows, balance, totals) then share a single commit.
        bench::exec(h, "BEGIN IMMEDIATE");
        sqlite3_step(newPlan);
        sqlite3_reset(newPlan);
        // Read at once, because the next INSERT on the connection replaces this value.
        const sqlite3_int64 planNo = sqlite3_last_insert_rowid(h);
        QDate date(2026, 1, 31);
        for (int i = 0; i < kInstalments; ++i) {
            const std::string day = date.toString(Qt::ISODate).toStdString();
            // SQLite copies the text: the binding outlives the reset, while day is gone at the end
            // of this pass.
            sqlite3_bind_text(move, 1, day.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(move);
            sqlite3_reset(move);
            // Has to be read between the two inserts; after the row's own INSERT it would give the
            // row's number and not the movement's.
            const sqlite3_int64 moveNo = sqlite3_last_insert_rowid(h);
            sqlite3_bind_int64(row, 1, planNo);
            sqlite3_bind_text(row, 2, day.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(row, 3, moveNo);
            sqlite3_step(row);
            sqlite3_reset(row);
            // addMonths falls back to the last day of a shorter month, and the shortened date is
            // carried on: 31 January, 28 February, 28 March, and so on to 28 December 2028.
            date = date.addMonths(1);
        }
        sqlite3_bind_double(balance, 1, 36000.0);
        sqlite3_step(balance);
        sqlite3_reset(balance);
        sqlite3_bind_int64(totals, 1, planNo);
        sqlite3_step(totals);
        sqlite3_reset(totals);
        bench::exec(h, "COMMIT");
    }
    for (sqlite3_stmt* s : {newPlan, move, row, balance, totals})
        sqlite3_finalize(s);
}

BENCHMARK_PAIR(Generate)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A plan of 100 instalments of 100 on the account, made once through the engine.
double hundredRowPlan()
{
    // Zero means not made yet. Whichever payment benchmark runs first makes the plan, before its
    // timed loop, and the other one pays on the same plan.
    static double planNo = 0;
    if (planNo > 0)
        return planNo;
    core::TData& data = fixture().modules->data();
    db::Table& plan = data.taksit();
    plan.append();
    plan.fieldByName("CARIADI").setAsString(QStringLiteral("Ali"));
    plan.fieldByName("CARINO").setAsFloat(kAccount);
    plan.fieldByName("TAKSIT_TURU").setAsBoolean(true);
    plan.fieldByName("TAKSIT_BSLM_TRH").setAsDate(QDate(2026, 1, 31));
    plan.fieldByName("TAKSITLENECEK_TUTAR").setAsFloat(10000);
    plan.fieldByName("TAKSIT_ADEDI").setAsFloat(100);
    plan.post();
    // 100 instalments are asked about first.
    struct Yes : ui::Messages {
        ui::Answer show(const ui::Message&) override { return ui::Answer::Yes; }
        std::optional<QString> input(const ui::InputRequest&) override { return std::nullopt; }
        std::optional<QString> saveFile(const ui::SaveFileRequest&) override { return std::nullopt; }
    } yes;
    // The answers are declared before the installer, so they are destroyed after it and outlive
    // its use of them.
    ui::MessagesInstaller answering(yes);
    instalments::yeniden_taksitlendir(data);
    planNo = plan.fieldByName("AUTO_TAKSIT_NO").asFloat();
    return planNo;
}

void Payment_Layer(benchmark::State& state)
{
    core::TData& data = fixture().modules->data();
    const double planNo = hundredRowPlan();
    // The payments below name neither plan nor account, so the plan table must stand on this plan
    // first; a benchmark run earlier may have left it on another.
    data.taksit().locate(QStringLiteral("AUTO_TAKSIT_NO"), {planNo});
    db::Table& payments = data.t_odeme();
    int i = 0;
    for (auto _ : state) {
        payments.append();
        // The dates run from 1 February to 27 November 2026 and start over after 300 payments.
        payments.fieldByName("TAKSIT_TARIHI").setAsDate(QDate(2026, 2, 1).addDays(i++ % 300));
        payments.fieldByName("ISL_TUR").setAsString(QStringLiteral("Nakit"));
        // A half is exact in binary, so sums of such payments carry no rounding error. At this
        // size 200 payments fill one instalment of 100.
        payments.fieldByName("TAKSITLENEN_TUTAR").setAsFloat(0.5);
        payments.post();
    }
}

void Payment_Sql(benchmark::State& state)
{
    const double planNo = hundredRowPlan();
    sqlite3* h = fixture().database.handle();
    sqlite3_stmt* move = bench::prepare(
        h,
        "INSERT INTO c_hrkt (CARINO, ISLENDIGI_YER, KPB_TUTAR, DOVIZ_TUTAR, ISLEM, HESAP, DOVIZLI_ISLEM, ISL_TUR, "
        "ISL_TRH, ISL_SAAT, H_TUTAR, H_PARABIRIMI, TUTAR_TUR, CARITICUNVANI) VALUES (1, 'T', 0.5, 0, 1, 0, 0, "
        "'Nakit', '2026-02-01', '10:00:00', 0.5, 'TL', 0, 'Ali Kaya')");
    sqlite3_stmt* row = bench::prepare(
        h,
        "INSERT INTO t_hrkt (TAKSITNO, TAKSIT_TARIHI, TAKSITLENEN_TUTAR, ISL_TUR, ISL_TRH, ISL_SAAT, PARA_BIRIMI, "
        "TAKSIT_TURU, CARINO, TAKSIT_CH_NO, LOGICAL1) VALUES (?, '2026-02-01', 0.5, 'Nakit', '2026-02-01', "
        "'10:00:00', 'TL', 1, 1, ?, 1)");
    sqlite3_stmt* balance = bench::prepare(
        h, "UPDATE bakiye SET HAREKET_ALACAK = HAREKET_ALACAK + 0.5 WHERE CARINO = 1 AND PARASIMGE = 'TL'");
    // TOTAL gives 0.0 for a plan without payments, where SUM would give NULL.
    sqlite3_stmt* paid = bench::prepare(h,
                                        "SELECT TOTAL(TAKSITLENEN_TUTAR) FROM t_hrkt WHERE TAKSITNO = ? AND "
                                        "LOGICAL1 = 1");
    sqlite3_stmt* totals = bench::prepare(h,
                                          "UPDATE taksit SET TOPLAM_ODENEN_TUTAR = ?, TOPLAM_BAKIYE = "
                                          "TOPLAM_TAKSITLENEN_TUTAR - ? WHERE AUTO_TAKSIT_NO = ?");
    // A NULL mark counts as an instalment. The date order decides which instalment is paid first,
    // and the key settles equal dates, so the money is always shared out the same way.
    sqlite3_stmt* rows = bench::prepare(h,
                                        "SELECT rowid, TAKSITLENEN_TUTAR, ODENEN_TUTAR, TAKSIT_CH_NO FROM t_hrkt "
                                        "WHERE TAKSITNO = ? AND COALESCE(LOGICAL1, 0) = 0 ORDER BY TAKSIT_TARIHI, "
                                        "AUTO_THRKT_NO");
    sqlite3_stmt* write = bench::prepare(h,
                                         "UPDATE t_hrkt SET ODENEN_TUTAR = ?, ODEME_DURUMU = ?, KALAN_TUTAR = ? "
                                         "WHERE rowid = ?");
    sqlite3_stmt* mark = bench::prepare(h, "UPDATE c_hrkt SET LOGICAL1 = ? WHERE AUTO_CHAREKETNO = ?");
    for (auto _ : state) {
        bench::exec(h, "BEGIN IMMEDIATE");
        sqlite3_step(move);
        sqlite3_reset(move);
        sqlite3_bind_double(row, 1, planNo);
        sqlite3_bind_int64(row, 2, sqlite3_last_insert_rowid(h));
        sqlite3_step(row);
        sqlite3_reset(row);
        sqlite3_step(balance);
        sqlite3_reset(balance);
        // The plan number is bound as a double here; SQLite compares integers and reals by value,
        // so 5.0 finds plan 5. The sum runs after the payment's INSERT and so includes it.
        sqlite3_bind_double(paid, 1, planNo);
        double p = 0;
        if (sqlite3_step(paid) == SQLITE_ROW)
            p = sqlite3_column_double(paid, 0);
        sqlite3_reset(paid);
        sqlite3_bind_double(totals, 1, p);
        sqlite3_bind_double(totals, 2, p);
        sqlite3_bind_double(totals, 3, planNo);
        sqlite3_step(totals);
        sqlite3_reset(totals);
        sqlite3_bind_double(rows, 1, planNo);
        // The changes are collected first and written after the SELECT is reset, so no row of
        // t_hrkt is updated while the same table is being read.
        struct Changed {
            sqlite3_int64 rowid;
            double paid, t, chNo;
            bool collected;
        };
        std::vector<Changed> changed;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const double t = sqlite3_column_double(rows, 1);
            const double o = sqlite3_column_double(rows, 2);
            // Each instalment takes what it can from the money left, and p shrinks by that. With
            // 250 paid on instalments of 100 the rows get 100, 100, 50, then 0.
            const double now = p > 0 ? std::min(t, p) : 0.0;
            p -= now;
            // Only rows with a new paid amount are written. When the total goes from 120 to 120.5,
            // the first row stays at 100, the second goes from 20 to 20.5 and is the only one
            // updated. A NULL paid amount reads as 0, so an untouched row is left alone.
            if (now != o)
                changed.push_back({sqlite3_column_int64(rows, 0), now, t, sqlite3_column_double(rows, 3), now == t});
        }
        sqlite3_reset(rows);
        for (const Changed& c : changed) {
            sqlite3_bind_double(write, 1, c.paid);
            sqlite3_bind_text(write, 2, c.paid == c.t ? "Ödendi" : "Eksik Ödeme", -1, SQLITE_STATIC);
            sqlite3_bind_double(write, 3, c.t - c.paid);
            sqlite3_bind_int64(write, 4, c.rowid);
            sqlite3_step(write);
            sqlite3_reset(write);
            // The movement is marked only when its instalment is paid in full; a partly paid one
            // gets 0.
            sqlite3_bind_int(mark, 1, c.collected ? 1 : 0);
            sqlite3_bind_double(mark, 2, c.chNo);
            sqlite3_step(mark);
            sqlite3_reset(mark);
        }
        bench::exec(h, "COMMIT");
    }
    // The connection belongs to the fixture and stays open after this benchmark, so the statements
    // are released here.
    for (sqlite3_stmt* s : {move, row, balance, paid, totals, rows, write, mark})
        sqlite3_finalize(s);
}

BENCHMARK_PAIR(Payment)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksOn<QApplication>(argc, argv, fixture, UnknownArguments::Refused);
}
