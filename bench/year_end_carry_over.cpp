// The year-end carry-over of a company with 1,000,000 stock movements (100,000 stock cards),
// 1,000,000 account movements (10,000 accounts with a balance row in two currencies; a tenth of
// them cheques, a tenth bonds, a twentieth written by instalments) and 100,000 invoices with 300,000
// lines: the new company's folder with only what survives, the opening values and the switch in the
// data root, as the İşyeri Hesap Devri run does them; without criteria beside the best plain way to
// the same new company (CarryOver_Layer / CarryOver_Sql), and keeping cheques, bonds and instalments
// with a change of the own currency (no plain side: the same copy, with the kept movements' sums per
// account worked out beside it). The new company is removed between iterations, outside the timing.
// Interleaved repetitions:
//   bench_year_end_carry_over --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "bench_main.h"
#include "benchmark_pair.h"
#include "card_movement_fill.h"
#include "core/data/template_folder.h"
#include "db/database.h"
#include "db/turkish.h"
#include "maintenance/yearend/carry_over_company.h"

namespace {

// Runs every statement in the text, one after another, and stops at the first that fails. The
// message is copied into a string before sqlite3_free, because SQLite allocated it and throwing
// first would leak it.
void run(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "sqlite error";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

// The fixture: a template database is built once in a temporary folder and copied both as the data
// root and as the company folder, then the data root gets its rows and the company file its bulk
// data. The folder lives as long as dir does, so root is valid for the lifetime of this object.
struct Company {
    QTemporaryDir dir;
    QString root;
    Company()
    {
        const QString templateFolder = QDir(dir.path()).filePath(QStringLiteral("freedb"));
        root = QDir(dir.path()).filePath(QStringLiteral("DATA"));
        const QString folder = QDir(root).filePath(QStringLiteral("BENCH"));
        core::buildTemplateDatabase(templateFolder);
        core::copyTemplateInto(templateFolder, root, core::FolderKind::DataRoot);
        core::copyTemplateInto(templateFolder, folder, core::FolderKind::Company);
        {
            const db::Database r = db::Database::open(root);
            sqlite3* h = r.handle();
            run(h, "INSERT INTO isyeri (KODU, ADI) VALUES ('BENCH', 'Deneme')");
            // undo() writes this same code and number back after each run, so the two places have
            // to agree.
            run(h, "INSERT INTO aktif (KODU, AKTIFISYERINO) VALUES ('BENCH', 1)");
        }
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(QDir(folder).filePath(QLatin1String(db::Database::kFileName))).constData(), &db);
        // Must come before the first write: SQLite refuses to maintain an index whose collation is
        // not registered on the connection.
        db::turkish::registerOnHandle(db);
        bench::fillCardsAndMovements(db, "Satış faturası");
        // One transaction around all the fills; otherwise each statement would commit and flush
        // separately.
        run(db, "BEGIN");
        // The own currency. It makes the USD balance rows below foreign ones, which the
        // keptBalances condition tests for.
        run(db, "UPDATE i_ayar SET KPBSIMGE = 'TL'");
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "INSERT INTO cari (AUTO_CARINO, ADI) SELECT i, 'Cari ' || i FROM n");
        // Account 5 gets a TL row of 15 debit and 5 credit, carried over as 10 debit, and a USD
        // row of 5 debit and 10 credit, carried over as 5 credit. No row nets to zero, so the rule
        // that drops settled foreign rows is evaluated but removes none.
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "INSERT INTO bakiye (CARINO, PARASIMGE, HAREKET_BORC, HAREKET_ALACAK, TOPLAM_BORC, TOPLAM_ALACAK) "
            "SELECT i, 'TL', i * 3, i, i * 3, i FROM n UNION ALL SELECT i, 'USD', i, i * 2, i, i * 2 FROM n");
        // Every account gets 100 movements. Since 10 and 20 divide 10000, the kind of movement
        // depends on the account alone: all 100 movements of account 11 are cheques (i ends in 0),
        // all of account 3 carry 'T' (i % 20 is 2). A 'T' row has i % 10 equal to 2, so it is
        // 'Nakit' and does not overlap with the cheques or bonds. The currency does vary within an
        // account.
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
            "INSERT INTO c_hrkt (CARINO, H_PARABIRIMI, H_TUTAR, TUTAR_TUR, ISL_TUR, ISLENDIGI_YER, KPB_TUTAR) "
            "SELECT i % 10000 + 1, CASE WHEN i % 3 = 0 THEN 'USD' ELSE 'TL' END, i % 997, i % 2, "
            "CASE i % 10 WHEN 0 THEN 'Çek' WHEN 1 THEN 'Senet' ELSE 'Nakit' END, "
            "CASE WHEN i % 20 = 2 THEN 'T' ELSE 'C' END, i % 997 FROM n");
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "INSERT INTO fatura (FAT_NO) SELECT 'F' || i FROM n");
        // Three lines for each of the numbers 1 to 100000.
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
            "INSERT INTO f_hrkt (FATNO) SELECT i % 100000 + 1 FROM n");
        run(db, "COMMIT");
        // Gives the query planner statistics on the filled tables. They are stored in sqlite_stat
        // tables, which the plain copy leaves out by its name filter.
        run(db, "ANALYZE");
        sqlite3_close(db);
    }
};

// Shared by all the benchmarks below, so each iteration has to leave it as it was found.
LazyFixture<Company> company;

// Both codes are repeated as literals in the SQL of this file; change them together.
const QString kOld = QStringLiteral("BENCH");
const QString kNew = QStringLiteral("YENI");

// The new company removed and the old one active again, as before the run.
void undo(const QString& root)
{
    // Stays 0 when the data root has no row for the new company.
    qint64 key = 0;
    {
        // The inner block ends this connection before the company is removed; the statement is
        // finalized before that.
        const db::Database r = db::Database::open(root);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(r.handle(), "SELECT AUTO_ISYERINO FROM isyeri WHERE KODU = 'YENI'", -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW)
            key = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    maintenance::removeCarryOverCompany(root, kNew, key);
    const db::Database r = db::Database::open(root);
    run(r.handle(), "UPDATE aktif SET KODU = 'BENCH', AKTIFISYERINO = 1");
    // Clears the note that a carry-over leaves on the old company's row, as the plain side does
    // with its UPDATE of ALPHA5.
    run(r.handle(), "UPDATE isyeri SET ALPHA5 = NULL WHERE KODU = 'BENCH'");
}

// Times the carry-over alone. The fixture is fetched before the loop, so building it cannot fall
// into the measured time, and undo() runs with the clock paused.
void carryOverRun(benchmark::State& state, const maintenance::CarryOverOptions& options)
{
    const QString root = company().root;
    for (auto _ : state) {
        maintenance::carryOver({root, kOld, kNew, QStringLiteral("Yeni Dönem")}, options);
        state.PauseTiming();
        undo(root);
        state.ResumeTiming();
    }
}

void CarryOver_Layer(benchmark::State& state)
{
    // Empty options: no criteria and no currency change, which is the case the plain side
    // reproduces.
    carryOverRun(state, {});
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// The best plain way to the same new company without criteria: one connection to a new file with
// the old one attached and no journal while it fills (the file is of no use until whole), the
// schema copied, whole tables copied by the engine's page transfer with their indexes, the opening
// values worked out in the SELECT, the emptied tables not copied at all; then the row in the data
// root and the folder's rename.
void plainCarryOver(const QString& root)
{
    // Inside the data root, so that the final rename stays on one file system and moves the folder
    // without copying it.
    const QString staging = QDir(root).filePath(QStringLiteral(".YENI.plain"));
    QDir().mkpath(staging);
    const QDir oldFolder(QDir(root).filePath(kOld));
    // Copies the other files of the company. The prefix test skips the database and also
    // companions named after it, such as a -wal or -journal file, which belong to the old file and
    // must not lie beside the new one.
    for (const QString& name : oldFolder.entryList(QDir::Files))
        if (!name.startsWith(QLatin1String(db::Database::kFileName)))
            QFile::copy(oldFolder.filePath(name), QDir(staging).filePath(name));
    const QString file = QDir(staging).filePath(QLatin1String(db::Database::kFileName));
    const QString oldFile = QDir(QDir(root).filePath(kOld)).filePath(QLatin1String(db::Database::kFileName));
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    db::turkish::registerOnHandle(db);
    run(db, ("ATTACH DATABASE '" + utf8(oldFile) + "' AS eski").c_str());
    run(db, "PRAGMA main.journal_mode = OFF; PRAGMA main.synchronous = FULL; BEGIN");
    // These tables are created with their indexes but get no rows.
    const std::vector<std::string> emptied = {"c_hrkt", "s_hrkt", "fatura", "f_hrkt", "taksit",
                                              "t_hrkt", "uretim", "u_hrkt", "dvz_dty", "ch_tmp"};
    // Column → new value, for the tables whose rows change.
    const std::map<std::string, std::map<std::string, std::string>> changed = {
        {"stok",
         {{"DEV_MIKTAR", "KALAN_MIKTAR"}, {"HRKT_GIREN", "0"}, {"HRKT_CIKAN", "0"},
          {"BIRIM2_DEV_MIKTAR", "BIRIM2_KALAN_MIKTAR"}, {"BIRIM2_HRKT_GIREN", "0"}, {"BIRIM2_HRKT_CIKAN", "0"}}},
        {"sh_bky",
         {{"DEV_MIKTAR", "KALAN_MIKTAR"}, {"BIRIM2_DEV_MIKTAR", "BIRIM2_KALAN_MIKTAR"}, {"TOPGIREN", "0"},
          {"TOPCIKAN", "0"}, {"TOPGIRISTUTARI", "0"}, {"TOPCIKISTUTARI", "0"}, {"KPB_TOPGIRISTUTARI", "0"},
          {"KPB_TOPCIKISTUTARI", "0"}, {"MIKTAR_BRUT_GIREN", "0"}, {"MIKTAR_BRUT_CIKAN", "0"},
          {"BIRIM2_MIKTARI_GIREN", "0"}, {"BIRIM2_MIKTARI_CIKAN", "0"}}},
        {"bakiye",
         {{"DEVIR_BORC", "max(COALESCE(TOPLAM_BORC, 0) - COALESCE(TOPLAM_ALACAK, 0), 0)"},
          {"DEVIR_ALACAK", "max(COALESCE(TOPLAM_ALACAK, 0) - COALESCE(TOPLAM_BORC, 0), 0)"},
          {"DEVIR_BAKIYE", "abs(COALESCE(TOPLAM_BORC, 0) - COALESCE(TOPLAM_ALACAK, 0))"},
          {"DEVIR_BAKIYETUR", "CASE WHEN COALESCE(TOPLAM_ALACAK, 0) > COALESCE(TOPLAM_BORC, 0) THEN 'ALACAK' "
                              "WHEN COALESCE(TOPLAM_BORC, 0) > COALESCE(TOPLAM_ALACAK, 0) THEN 'BORÇ' ELSE 'SIFIR' END"},
          {"HAREKET_BORC", "0"}, {"HAREKET_ALACAK", "0"}, {"HAREKET_BAKIYE", "0"}, {"HAREKET_BAKIYETUR", "'SIFIR'"},
          {"TOPLAM_BORC", "max(COALESCE(TOPLAM_BORC, 0) - COALESCE(TOPLAM_ALACAK, 0), 0)"},
          {"TOPLAM_ALACAK", "max(COALESCE(TOPLAM_ALACAK, 0) - COALESCE(TOPLAM_BORC, 0), 0)"},
          {"TOPLAM_BAKIYE", "abs(COALESCE(TOPLAM_BORC, 0) - COALESCE(TOPLAM_ALACAK, 0))"},
          {"TOPLAM_BAKIYETUR", "CASE WHEN COALESCE(TOPLAM_ALACAK, 0) > COALESCE(TOPLAM_BORC, 0) THEN 'ALACAK' "
                               "WHEN COALESCE(TOPLAM_BORC, 0) > COALESCE(TOPLAM_ALACAK, 0) THEN 'BORÇ' ELSE 'SIFIR' END"},
          {"BORC_BAKIYESI_LIMITI", "COALESCE(BORC_BAKIYESI_LIMITI, 0)"},
          {"ALACAK_BAKIYESI_LIMITI", "COALESCE(ALACAK_BAKIYESI_LIMITI, 0)"}}},
    };
    // A foreign row left at zero without limit use is not kept.
    const std::string keptBalances =
        " WHERE NOT (COALESCE(PARASIMGE, '') <> (SELECT KPBSIMGE FROM eski.i_ayar LIMIT 1) "
        "AND COALESCE(TOPLAM_BORC, 0) = COALESCE(TOPLAM_ALACAK, 0) AND COALESCE(LIMIT_KULLAN, 0) = 0)";

    // One row of the old schema. For an index, table names the table it belongs to, while name is
    // its own.
    struct Entry {
        std::string type, name, table, sql;
    };
    std::vector<Entry> schema;
    sqlite3_stmt* s = nullptr;
    // The automatic indexes of PRIMARY KEY and UNIQUE have no sql and arise again with CREATE
    // TABLE; the sqlite names are internal tables that cannot be created by hand.
    sqlite3_prepare_v2(db,
                       "SELECT type, name, tbl_name, sql FROM eski.sqlite_master WHERE sql IS NOT NULL "
                       "AND name NOT LIKE 'sqlite%' ORDER BY rowid",
                       -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        Entry e;
        // Each text is copied into its string at once, since the pointer is invalid after the next
        // step.
        for (int i = 0; i < 4; ++i)
            (i == 0 ? e.type : i == 1 ? e.name : i == 2 ? e.table : e.sql) =
                reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        schema.push_back(e);
    }
    sqlite3_finalize(s);
    // The stored CREATE INDEX text names no schema, so it runs against main, where the new table
    // is.
    auto indexes = [&](const std::string& table) {
        for (const Entry& e : schema)
            if (e.type == "index" && e.table == table)
                run(db, e.sql.c_str());
    };
    for (const Entry& e : schema) {
        if (e.type != "table")
            continue;
        run(db, e.sql.c_str());
        const auto found = changed.find(e.name);
        if (std::find(emptied.begin(), emptied.end(), e.name) != emptied.end()) {
            indexes(e.name);
        } else if (found == changed.end()) {
            // The indexes come first here: SQLite's page transfer needs an empty target whose
            // indexes match those of the source, and then copies the index pages as well instead
            // of sorting the keys again.
            indexes(e.name);
            run(db, ("INSERT INTO main.\"" + e.name + "\" SELECT * FROM eski.\"" + e.name + "\"").c_str());
        } else {
            // Computed columns rule out the page transfer, so the rows go in first and each index
            // is then built in one pass.
            std::string select;
            // Lists the columns in table order, which the INSERT below relies on because it names
            // no columns.
            sqlite3_prepare_v2(db, ("SELECT name FROM pragma_table_info('" + e.name + "', 'eski')").c_str(), -1, &s,
                               nullptr);
            while (sqlite3_step(s) == SQLITE_ROW) {
                const std::string column = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                const auto value = found->second.find(column);
                // An unlisted column is copied by its name. All expressions read the old row, so a
                // TL row of 15 and 5 gives DEVIR_BORC 10 and TOPLAM_BORC 10 although TOPLAM_BORC
                // itself is replaced.
                select += (select.empty() ? "" : ", ") + (value == found->second.end() ? column : value->second);
            }
            sqlite3_finalize(s);
            run(db, ("INSERT INTO main.\"" + e.name + "\" SELECT " + select + " FROM eski.\"" + e.name + "\""
                     + (e.name == "bakiye" ? keptBalances : std::string()))
                        .c_str());
            indexes(e.name);
        }
    }
    // The inserts have already put rows into sqlite_sequence, so it is cleared before the old
    // counters are copied. New keys then continue after the highest number ever given, while the
    // four tables named here start again from 1.
    run(db, "DELETE FROM main.sqlite_sequence; INSERT INTO main.sqlite_sequence SELECT * FROM eski.sqlite_sequence "
            "WHERE name NOT IN ('c_hrkt', 's_hrkt', 'fatura', 'f_hrkt'); COMMIT; DETACH DATABASE eski");
    sqlite3_close(db);

    sqlite3* r = nullptr;
    sqlite3_open(QFile::encodeName(QDir(root).filePath(QLatin1String(db::Database::kFileName))).constData(), &r);
    // One transaction, so the new row, the note on the old company and the switch of the active
    // company take effect together.
    run(r, "PRAGMA synchronous = FULL; BEGIN; INSERT INTO isyeri (KODU, ADI) VALUES ('YENI', 'Yeni Dönem'); "
           "UPDATE isyeri SET ALPHA5 = 'HESAP DEVİR YAPILDI. Silme Düzenleme YAPMAYINIZ !' WHERE KODU = 'BENCH'; "
           "UPDATE aktif SET (AKTIFISYERINO, KODU, ADI, ALPHA7, TEL1, FAX, EMAIL, WEB, ADRES) = "
           "(SELECT AUTO_ISYERINO, KODU, ADI, ALPHA5, TEL1, FAX, EMAIL, WEB, ADRES FROM isyeri WHERE KODU = 'YENI'); "
           "COMMIT");
    sqlite3_close(r);
    // Comes after both connections are closed. It needs the target name to be free, which undo()
    // provides between iterations.
    QDir().rename(staging, QDir(root).filePath(kNew));
}

// The same loop and the same undo as carryOverRun(), so that the two sides differ in the measured
// call alone.
void CarryOver_Sql(benchmark::State& state)
{
    const QString root = company().root;
    for (auto _ : state) {
        plainCarryOver(root);
        state.PauseTiming();
        undo(root);
        state.ResumeTiming();
    }
}
BENCHMARK_PAIR(CarryOver)->Unit(benchmark::kSecond)->Iterations(1);

void carryOverKeepingWithCurrencyChange(benchmark::State& state)
{
    // By the fill this keeps 100,000 cheques, 100,000 bonds and 50,000 instalment movements, a
    // quarter of all the movements.
    carryOverRun(state,
                 {.criteria = {.keepChequesAndBonds = true, .keepInstalments = true},
                  .currency = maintenance::OwnCurrencyChange{QStringLiteral("YTL"), QStringLiteral("Ykr"), 0.001}});
}
// Measured in wall-clock time, so that waiting for the disk counts too.
BENCHMARK(carryOverKeepingWithCurrencyChange)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksOn<QCoreApplication>(argc, argv, company);
}
