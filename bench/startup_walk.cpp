// The start-up walk over every table of a company with 1,000,000 stock movements and 100,000
// stock cards: closing everything and opening every table again by its folder rule (what each pass
// of the start-up loop and every company switch does), and the same with the data modules made
// afresh (a program start). Baseline: the same tables read by plain SQL, each statement prepared
// and its first rows stepped, as the views read their first block.
// Also the start-up loop's repair pass as a start runs it (buffer tables made anew, every table
// opened again): after a clean close, and after an unclean one, which checks every balance against
// the movements.
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

#include "app/program/program.h"
#include "balance_check_floor.h"
#include "card_movement_fill.h"
#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/data/table_walk.h"
#include "core/data/template_folder.h"
#include "db/database.h"
#include "db/transaction.h"
#include "maintenance/repair/automatic_repair.h"
#include "maintenance/repair/company_session.h"
#include "platform/app_state.h"
#include "stock/balance_check.h"

namespace {

// One program folder for the whole run.
struct Program {
    Program()
    {
        app::installSubsystems(); // the program's table rules, as the program has them
        folders = core::ProgramFolders::forProgramFolder(dir.path());
        core::setProgramFolders(folders);
        core::buildTemplateDatabase(folders.freedb_klasoru);
        core::ensureDataRoot(folders.data_klasoru, folders.freedb_klasoru);
        modules = std::make_unique<core::DataModules>();
        core::TData& data = modules->data();
        const db::Database root = db::Database::open(folders.data_klasoru);
        for (db::Table* table : {&data.aktif(), &data.isyeri()}) {
            table->setDatabase(root);
            table->open();
        }
        data.isyeri().append();
        data.isyeri().fieldByName(QStringLiteral("KODU")).setAsString(QStringLiteral("FIRMA1"));
        data.isyeri().fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("Firma"));
        data.isyeri().post();
        core::isyeri_klasoru_olustur(QStringLiteral("FIRMA1"));
        core::isyerini_aktif_yap(data);
        const db::Database company = db::Database::open(folders.companyFolder(QStringLiteral("FIRMA1")));
        bench::fillCardsAndMovements(company.handle(), nullptr);
        // The walk runs with the store's own cache.
        bench::exec(company.handle(), "PRAGMA cache_size=-2000;");
        // A consistent company: the balance rows and card totals as the movements give them.
        core::tablolari_isyerine_gore_ac(data, modules->data2());
        stock::repairStockBalances(data);
    }

    QTemporaryDir dir;
    core::ProgramFolders folders;
    std::unique_ptr<core::DataModules> modules;
};

Program& program()
{
    static Program p;
    return p;
}

void BM_StartupWalk(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state) {
        core::tum_tablolari_kapat(p.modules->data(), p.modules->data2());
        core::tablolari_isyerine_gore_ac(p.modules->data(), p.modules->data2());
    }
    benchmark::DoNotOptimize(p.modules->data().s_hrkt().recordCount());
}
BENCHMARK(BM_StartupWalk)->Unit(benchmark::kMillisecond);

void BM_StartupWalkWithNewModules(benchmark::State& state)
{
    Program& p = program();
    p.modules.reset();
    for (auto _ : state) {
        core::DataModules modules;
        core::TData& data = modules.data();
        const db::Database root = db::Database::open(p.folders.data_klasoru);
        data.aktif().setDatabase(root);
        data.aktif().open();
        core::tablolari_isyerine_gore_ac(data, modules.data2());
    }
    p.modules = std::make_unique<core::DataModules>();
    core::TData& data = p.modules->data();
    data.aktif().setDatabase(db::Database::open(p.folders.data_klasoru));
    data.aktif().open();
}
BENCHMARK(BM_StartupWalkWithNewModules)->Unit(benchmark::kMillisecond);

// The start-up loop's silent repair, with its final opening of every table.
void startRepair(Program& p)
{
    platform::AppState& state = platform::appState();
    state.setFlag(maintenance::otomatik_duzeltme_sessiz, true);
    state.setFlag(maintenance::otomatik_duzeltme_tablolari_kapatma, true);
    maintenance::OtomatikHataDzelt(p.modules->data(), p.modules->data2(),
                                   {{}, maintenance::BalanceCheck::AfterUncleanClose});
}

void BM_StartRepairAfterCleanClose(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state) {
        startRepair(p);
        state.PauseTiming();
        maintenance::leaveCompany(); // the clean close before the next start
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartRepairAfterCleanClose)->Unit(benchmark::kMillisecond);

void BM_StartRepairAfterUncleanClose(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state) {
        state.PauseTiming();
        maintenance::leaveCompany();
        db::Database(p.modules->data().s_hrkt().database()).setInUseMark(true); // left by a killed program
        state.ResumeTiming();
        startRepair(p);
    }
    maintenance::leaveCompany();
}
BENCHMARK(BM_StartRepairAfterUncleanClose)->Unit(benchmark::kMillisecond)->Iterations(2);

// The stock balance check of a start after an unclean close, read only (what the repair finds):
// every variant's balance row against the sums of its movements, every card's totals against its
// balance rows. Plain side: the floor of the same result (balance_check_floor.h).
void BM_StockBalanceCheck_Layer(benchmark::State& state)
{
    Program& p = program();
    core::TData& data = p.modules->data();
    if (!data.s_hrkt().isActive())
        core::tablolari_isyerine_gore_ac(data, p.modules->data2());
    int faults = 0;
    for (auto _ : state)
        faults += stock::findStockBalanceFaults(data).variantsRecomputed;
    if (faults != 0)
        state.SkipWithError("the filled company's balances disagree with its movements");
}
BENCHMARK(BM_StockBalanceCheck_Layer)->Unit(benchmark::kMillisecond);

void BM_StockBalanceCheck_Sql(benchmark::State& state)
{
    Program& p = program();
    sqlite3* company = nullptr;
    sqlite3_open(QDir(p.folders.companyFolder(QStringLiteral("FIRMA1")))
                     .filePath(QStringLiteral("tablolar.sqlite"))
                     .toUtf8()
                     .constData(),
                 &company);
    int faults = 0;
    for (auto _ : state)
        faults += bench::balanceCheckFloor(company);
    sqlite3_close(company);
    benchmark::DoNotOptimize(faults);
}
BENCHMARK(BM_StockBalanceCheck_Sql)->Unit(benchmark::kMillisecond);

// Plain SQL: the tables the walk opens, each read like a view's first block.
void BM_PlainSqlFirstRows(benchmark::State& state)
{
    Program& p = program();
    QStringList rootTables;
    QStringList companyTables;
    for (const core::DataModule* module :
         {static_cast<core::DataModule*>(&p.modules->data()), static_cast<core::DataModule*>(&p.modules->data2())})
        for (const db::Table* view : module->tables()) {
            if (view->tag() == 10)
                rootTables << db::Database::tableNameOf(view->tableName());
            else if (view->tag() == 0)
                companyTables << db::Database::tableNameOf(view->tableName());
        }
    sqlite3* root = nullptr;
    sqlite3* company = nullptr;
    sqlite3_open(QDir(p.folders.data_klasoru).filePath(QStringLiteral("tablolar.sqlite")).toUtf8().constData(), &root);
    sqlite3_open(QDir(p.folders.companyFolder(QStringLiteral("FIRMA1")))
                     .filePath(QStringLiteral("tablolar.sqlite"))
                     .toUtf8()
                     .constData(),
                 &company);
    long long rows = 0;
    for (auto _ : state) {
        for (auto [db, tables] : {std::pair{root, &rootTables}, std::pair{company, &companyTables}})
            for (const QString& table : *tables) {
                sqlite3_stmt* statement = nullptr;
                const QByteArray sql =
                    QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid LIMIT 4").arg(table).toUtf8();
                sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
                while (sqlite3_step(statement) == SQLITE_ROW)
                    ++rows;
                sqlite3_finalize(statement);
            }
    }
    benchmark::DoNotOptimize(rows);
    sqlite3_close(root);
    sqlite3_close(company);
}
BENCHMARK(BM_PlainSqlFirstRows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
