// Importing from a spreadsheet against the same writes in plain SQL: stock cards (the creation
// pass, N rows of name, code, sales price and barcode, N = 10,000 and 100,000), accounts (N rows of
// title, code and tax number) and account movements (N rows of account code and debit amount, the
// account found by its code among 100).
//
//   ImportCards_Layer      stock::importCards: every row through Data.stok and Data.s_barkod with the
//                          card and barcode rules, 500 rows per transaction, each row in a savepoint
//   ImportCards_Sql        the card and its barcode inserted by statements prepared once, 500 rows per
//                          transaction
//   ImportAccounts_Layer   accounts::importAccounts: every row through Data.cari with its rules
//   ImportAccounts_Sql     the account and its own-currency balance row inserted by statements
//                          prepared once
//   ImportMovements_Layer  accounts::importMovements: the account looked up by its code and stood on,
//                          the movement through Data.c_hrkt with its rules (its balance row moved,
//                          the account's last movement date)
//   ImportMovements_Sql    the account looked up by its code, the movement inserted, its balance row
//                          moved and the account's last movement date set, by statements prepared once
//
// The sheet is built in memory (reading the file is the readers' own benchmark); the tables are
// emptied before each run, outside the timing.

#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

#include "accounts/account_import.h"
#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "db/query.h"
#include "db/table.h"
#include "sqlite_statement.h"
#include "stock/card_import.h"
#include "ui/messages.h"
#include "ui/scripted_messages.h"

namespace {

// Times spreadsheet imports against hand-written SQL that stores rows of the same shape, both
// working on one lazily built company that the benchmarks share. Each benchmark builds its sheet
// once, then in each iteration stops the clock, clears what the run before wrote, restarts the
// clock and imports. The layer side goes through the import functions and checks the count they
// return; the SQL side binds the cells to statements on the same connection. The movement runs
// depend on accounts 1 to 100, which are made with the company, so the account clean-up has to
// spare them.
constexpr int kMovementAccounts = 100;

// Pads the number with zeros to three digits: 7 gives C007 and 100 gives C100. The company fill
// and the movement sheet both take their codes from here, which is why the lookup by code finds
// its account.
QString accountCode(int account)
{
    return QStringLiteral("C%1").arg(account, 3, 10, QLatin1Char('0'));
}

// Empty until a benchmark first calls bench(), and released through the callback that main hands
// to runBenchmarks.
std::unique_ptr<BenchCompany> company;

// Builds the company on the first call and returns the same one afterwards, so rows written by one
// benchmark are there for the next until a clean-up removes them. The function shares its name
// with the namespace bench, but a name before :: is looked up only among namespaces and types, so
// bench::exec still means the namespace.
BenchCompany& bench()
{
    if (!company) {
        // 100 accounts (C001 ... C100) with their own-currency balance rows, for the movements.
        company = companyInTl(QStringLiteral("BENCH"), [](const db::Database& d) {
            for (int a = 1; a <= kMovementAccounts; ++a) {
                // The first arg() replaces both places of %1 and the second fills %2, so account 7
                // is stored as 7, 'C007', 'Hesap 7'. ImportMovements_Sql builds the same title
                // from the number alone, so the two texts must change together.
                bench::exec(d,
                            QStringLiteral(
                                "INSERT INTO cari (AUTO_CARINO, CARIKODU, TICARIUNVANI) VALUES (%1, '%2', 'Hesap %1')")
                                .arg(a)
                                .arg(accountCode(a)));
                // The SQL movement run only updates balance rows and never inserts them, so
                // without this row its UPDATE would match nothing.
                bench::exec(d,
                            QStringLiteral("INSERT INTO bakiye (CARINO, PARASIMGE, HAREKET_BORC, HAREKET_ALACAK) "
                                           "VALUES (%1, 'TL', 0, 0)")
                                .arg(a));
            }
        });
    }
    return *company;
}

// Rows and columns count from 1 and there is no heading row, so data starts at row 1. Codes and
// barcodes differ in every row, while prices repeat from 10 to 109: row 250 gets K250, price 60
// and barcode 8690000000250.
platform::SpreadsheetTable sheetOf(int rows)
{
    using platform::CellType;
    platform::SpreadsheetTable sheet(QStringLiteral("kartlar.xlsx"), QStringLiteral("Sayfa1"));
    for (int r = 1; r <= rows; ++r) {
        sheet.setCell(r, 1, {CellType::Text, QStringLiteral("Ürün %1").arg(r)});
        sheet.setCell(r, 2, {CellType::Text, QStringLiteral("K%1").arg(r)});
        sheet.setCell(r, 3, {CellType::Number, 10.0 + r % 100});
        sheet.setCell(r, 4, {CellType::Text, QString::number(8690000000000LL + r)});
    }
    return sheet;
}

// Clears cards and barcodes with direct SQL, behind the back of the table objects, so both are
// refreshed after the deletes and not before.
void empty(BenchCompany& c)
{
    for (const char* sql : {"DELETE FROM stok", "DELETE FROM s_barkod"}) {
        db::Query q(c.database(), QLatin1String(sql));
        q.exec();
    }
    c.data().stok().refresh();
    c.data().s_barkod().refresh();
}

void ImportCards_Layer(benchmark::State& state)
{
    BenchCompany& c = bench();
    const platform::SpreadsheetTable sheet = sheetOf(int(state.range(0)));
    stock::CardImportSettings settings;
    // Pairs each field with its sheet column; the numbers must follow the order in which sheetOf
    // fills the cells.
    settings.columns = {{"CINSI", 1}, {"STOKKODU", 2}, {"KPB_SATIS_1", 3}, {"BARKOD_NUMARASI", 4}};
    settings.firstRow = 1;
    settings.lastRow = int(state.range(0));
    // The SQL side writes the same 1001 into NUMBER5.
    settings.batchNumber = 1001;
    for (auto _ : state) {
        state.PauseTiming();
        empty(c);
        state.ResumeTiming();
        const core::ImportOutcome outcome = stock::importCards(c.data(), sheet, settings, false);
        // As the first row is 1, lastRow is also the number of rows expected. An import that
        // stopped early or left rows out would otherwise show up as a fast one.
        if (!outcome.ok() || outcome.written != settings.lastRow)
            state.SkipWithError(outcome.error.toStdString().c_str());
    }
}

using bench::Statement;

// The UTF-8 copy dies when this function returns, so SQLITE_TRANSIENT is needed to make SQLite
// take its own copy. The length is in bytes, not characters: "Ürün 1" has 6 characters but 8
// bytes. Positions count from 1.
void bindText(sqlite3_stmt* s, int at, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void ImportCards_Sql(benchmark::State& state)
{
    BenchCompany& c = bench();
    const int rows = int(state.range(0));
    const platform::SpreadsheetTable sheet = sheetOf(rows);
    sqlite3* db = c.database().handle();
    for (auto _ : state) {
        state.PauseTiming();
        empty(c);
        state.ResumeTiming();
        // Both statements are prepared after the clock restarts, so each run's time includes
        // preparing them once. Only the first three values come from the sheet; the rest are
        // constants.
        Statement card(db,
                       "INSERT INTO stok (CINSI, STOKKODU, KPB_SATIS_1, NUMBER5, KPB_ALIS, KPB_SATIS_2, "
                       "KPB_SATIS_3, KPB_SATIS_4, DEV_MIKTAR, HRKT_GIREN, HRKT_CIKAN, KALAN_MIKTAR, "
                       "FIYATLARA_KDV_DHL_HRC, DATE1, TIME1) VALUES (?, ?, ?, 1001, 0, 0, 0, 0, 0, 0, 0, 0, 1, "
                       "'2026-12-15', '10:00:00')");
        Statement barcode(db,
                          "INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI, NUMBER1, ALPHA3) "
                          "VALUES (?, ?, -1, 'GENEL BARKOD')");
        for (int r = 1; r <= rows; ++r) {
            // Opens a transaction at rows 1, 501, 1001 and so on; the matching COMMIT comes at
            // each multiple of 500 or at the last row. 10,000 rows make 20 transactions, and a
            // count such as 1,200 would end with a shorter one of 200.
            if (r % 500 == 1)
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            bindText(card.s, 1, sheet.text(r, 1));
            bindText(card.s, 2, sheet.text(r, 2));
            // The number is dereferenced unchecked, which relies on sheetOf storing a Number cell
            // in column 3 of every row.
            sqlite3_bind_double(card.s, 3, *sheet.cell(r, 3).number());
            // With no arguments run() binds nothing, so the values bound by hand above are the
            // ones used. It also resets the statement, which must happen before the next row can
            // bind to it.
            card.run();
            // Has to be read between the two inserts: the barcode's own insert would replace the
            // card's row id with its own.
            sqlite3_bind_int64(barcode.s, 1, sqlite3_last_insert_rowid(db));
            bindText(barcode.s, 2, sheet.text(r, 4));
            barcode.run();
            if (r % 500 == 0 || r == rows)
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
}

// Accounts: title, code and tax number.
platform::SpreadsheetTable accountSheetOf(int rows)
{
    using platform::CellType;
    platform::SpreadsheetTable sheet(QStringLiteral("cariler.xlsx"), QStringLiteral("Sayfa1"));
    for (int r = 1; r <= rows; ++r) {
        sheet.setCell(r, 1, {CellType::Text, QStringLiteral("Firma %1 Ltd").arg(r)});
        sheet.setCell(r, 2, {CellType::Text, QStringLiteral("A%1").arg(r)});
        sheet.setCell(r, 3, {CellType::Text, QString::number(1000000000LL + r)});
    }
    return sheet;
}

// Removes only accounts numbered above 100 and their balance rows, leaving the ones bench() made
// for the movements.
void emptyAccounts(BenchCompany& c)
{
    bench::exec(c.database(), QStringLiteral("DELETE FROM cari WHERE AUTO_CARINO > %1").arg(kMovementAccounts));
    bench::exec(c.database(), QStringLiteral("DELETE FROM bakiye WHERE CARINO > %1").arg(kMovementAccounts));
    c.data().cari().refresh();
}

void ImportAccounts_Layer(benchmark::State& state)
{
    BenchCompany& c = bench();
    const platform::SpreadsheetTable sheet = accountSheetOf(int(state.range(0)));
    accounts::AccountImportSettings settings;
    settings.columns = {{"TICARIUNVANI", 1}, {"CARIKODU", 2}, {"VERGINO", 3}};
    settings.firstRow = 1;
    settings.lastRow = int(state.range(0));
    settings.batchNumber = 1001;
    for (auto _ : state) {
        state.PauseTiming();
        emptyAccounts(c);
        state.ResumeTiming();
        const core::ImportOutcome outcome = accounts::importAccounts(c.data(), sheet, settings, false);
        if (!outcome.ok() || outcome.written != settings.lastRow)
            state.SkipWithError(outcome.error.toStdString().c_str());
    }
}

void ImportAccounts_Sql(benchmark::State& state)
{
    BenchCompany& c = bench();
    const int rows = int(state.range(0));
    const platform::SpreadsheetTable sheet = accountSheetOf(rows);
    sqlite3* db = c.database().handle();
    for (auto _ : state) {
        state.PauseTiming();
        emptyAccounts(c);
        state.ResumeTiming();
        Statement account(db,
                          "INSERT INTO cari (TICARIUNVANI, CARIKODU, VERGINO, NUMBER5, ALPHA1, DATE1, TIME1) "
                          "VALUES (?, ?, ?, 1001, 'BENCH', '2026-12-15', '10:00:00')");
        Statement balance(
            db, "INSERT INTO bakiye (CARINO, PARASIMGE, HAREKET_BORC, HAREKET_ALACAK) VALUES (?, 'TL', 0, 0)");
        for (int r = 1; r <= rows; ++r) {
            if (r % 500 == 1)
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            // Sheet columns 1 to 3 match the statement's first three parameters in order, so one
            // index serves for both.
            for (int col = 1; col <= 3; ++col)
                bindText(account.s, col, sheet.text(r, col));
            account.run();
            // Ties the balance row to the account just inserted, so it must be read before the
            // balance insert runs.
            sqlite3_bind_int64(balance.s, 1, sqlite3_last_insert_rowid(db));
            balance.run();
            if (r % 500 == 0 || r == rows)
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
}

// Movements: the account's code (the 100 accounts in turn) and a debit amount.
platform::SpreadsheetTable movementSheetOf(int rows)
{
    using platform::CellType;
    platform::SpreadsheetTable sheet(QStringLiteral("hareketler.xlsx"), QStringLiteral("Sayfa1"));
    for (int r = 1; r <= rows; ++r) {
        // Row 1 gets C002, row 99 gets C100 and row 100 gets C001, so 10,000 rows give each
        // account 100 movements.
        sheet.setCell(r, 1, {CellType::Text, accountCode(1 + r % kMovementAccounts)});
        // Amounts run from 100 to 1099; row 1250 gets 350.
        sheet.setCell(r, 2, {CellType::Number, 100.0 + r % 1000});
    }
    return sheet;
}

// Takes the accounts back to their state before any movement without deleting them. DATE2 has to
// be cleared too, or the date update of the next SQL run would find the same date already there
// and write nothing.
void emptyMovements(BenchCompany& c)
{
    for (const char* sql : {"DELETE FROM c_hrkt", "UPDATE bakiye SET HAREKET_BORC = 0, HAREKET_ALACAK = 0",
                            "UPDATE cari SET DATE2 = NULL"})
        bench::exec(c.database(), QLatin1String(sql));
    // Only tables that are open are refreshed.
    for (db::Table* t : {&c.data().c_hrkt(), &c.data().cari(), &c.data().bakiye()})
        if (t->isActive())
            t->refresh();
}

void ImportMovements_Layer(benchmark::State& state)
{
    BenchCompany& c = bench();
    const platform::SpreadsheetTable sheet = movementSheetOf(int(state.range(0)));
    accounts::MovementImportSettings settings;
    settings.columns = {{"CARIKODU", 1}, {"BORC", 2}};
    settings.firstRow = 1;
    settings.lastRow = int(state.range(0));
    settings.batchNumber = 1001;
    // Column 1 of the sheet holds account codes, so the key must be Code.
    settings.accountKey = accounts::MovementAccountKey::Code;
    for (auto _ : state) {
        state.PauseTiming();
        emptyMovements(c);
        state.ResumeTiming();
        const core::ImportOutcome outcome = accounts::importMovements(c.data(), sheet, settings);
        if (!outcome.ok() || outcome.written != settings.lastRow)
            state.SkipWithError(outcome.error.toStdString().c_str());
    }
}

void ImportMovements_Sql(benchmark::State& state)
{
    BenchCompany& c = bench();
    const int rows = int(state.range(0));
    const platform::SpreadsheetTable sheet = movementSheetOf(rows);
    sqlite3* db = c.database().handle();
    for (auto _ : state) {
        state.PauseTiming();
        emptyMovements(c);
        state.ResumeTiming();
        // The code is bound twice because a row must match both under the TR collation and under
        // the column's own comparison. TR is not one of SQLite's built-in collations, so this
        // prepares only on a connection that has it registered. If several accounts share a code,
        // the lowest number wins.
        Statement find(db,
                       "SELECT AUTO_CARINO FROM cari WHERE CARIKODU COLLATE TR = ? AND CARIKODU = ? "
                       "ORDER BY AUTO_CARINO LIMIT 1");
        // The amount goes in twice, as KPB_TUTAR and as H_TUTAR, since the movement is itself in
        // TL.
        Statement movement(db,
                           "INSERT INTO c_hrkt (CARINO, KPB_TUTAR, DOVIZ_TUTAR, H_TUTAR, H_PARABIRIMI, TUTAR_TUR, "
                           "ISL_TUR, ISL_TRH, ISL_SAAT, NUMBER5, ALPHA1, CARITICUNVANI, CARIKODU) "
                           "VALUES (?, ?, 0, ?, 'TL', 1, 'Nakit', '2026-12-15', '10:00:00', 1001, 'BENCH', ?, ?)");
        Statement balance(db,
                          "UPDATE bakiye SET HAREKET_BORC = HAREKET_BORC + ? WHERE CARINO = ? AND PARASIMGE = 'TL'");
        // Moves the date forward only. With 100 movements per account on one day, the first sets
        // it and the other 99 match no row.
        Statement lastDate(db,
                           "UPDATE cari SET DATE2 = '2026-12-15' WHERE AUTO_CARINO = ? "
                           "AND (DATE2 IS NULL OR DATE2 < '2026-12-15')");
        for (int r = 1; r <= rows; ++r) {
            if (r % 500 == 1)
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            const QString code = sheet.text(r, 1);
            const double amount = *sheet.cell(r, 2).number();
            bindText(find.s, 1, code);
            bindText(find.s, 2, code);
            // Zero stands for no match, which works because the accounts are numbered from 1.
            sqlite3_int64 account = 0;
            if (sqlite3_step(find.s) == SQLITE_ROW)
                account = sqlite3_column_int64(find.s, 0);
            // Needed before the next row: SQLite refuses new bindings on a statement that has been
            // stepped and not reset.
            sqlite3_reset(find.s);
            if (account == 0) {
                state.SkipWithError("account not found");
                break;
            }
            sqlite3_bind_int64(movement.s, 1, account);
            sqlite3_bind_double(movement.s, 2, amount);
            sqlite3_bind_double(movement.s, 3, amount);
            // Built from the number instead of being read from cari, and equal to the title
            // bench() stored: account 7 gives "Hesap 7".
            bindText(movement.s, 4, QStringLiteral("Hesap %1").arg(account));
            bindText(movement.s, 5, code);
            movement.run();
            sqlite3_bind_double(balance.s, 1, amount);
            sqlite3_bind_int64(balance.s, 2, account);
            balance.run();
            sqlite3_bind_int64(lastDate.s, 1, account);
            lastDate.run();
            if (r % 500 == 0 || r == rows)
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
}

// Arg is the row count that the functions read as state.range(0). Each size runs for a single
// iteration.
BENCHMARK_PAIR(ImportCards)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(ImportAccounts)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(ImportMovements)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

// The message answers are installed before any benchmark runs and outlive them all. The company is
// a global, so without the callback it would be destroyed only after main had returned, when the
// installer and its answers are already gone.
int main(int argc, char** argv)
{
    // No box waits for an answer: the rules' notices are answered at once.
    ui::ScriptedMessages answers;
    answers.setFailureHandler([](const QString&) {});
    ui::MessagesInstaller installer(answers);
    return runBenchmarks(argc, argv, [] { company.reset(); });
}
