// The start-up walk over every table of a company with 1,000,000 stock movements and 100,000
// stock cards: closing everything and opening every table again by its folder rule (what each pass
// of the start-up loop and every company switch does), and the same with the data modules made
// afresh (a program start). Baseline: the same tables read by plain SQL, each statement prepared
// and its first rows stepped, as the views read their first block.
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/data/table_walk.h"
#include "core/data/template_folder.h"
#include "db/database.h"
#include "db/transaction.h"

namespace {

constexpr int kMovements = 1'000'000;
constexpr int kCards = 100'000;

void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "sqlite error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

void fill(sqlite3* db)
{
    // A cache large enough for the ten movement indexes, so that the load does not spill pages
    // (and sync the journal) while it runs; the walk runs with the store's own settings.
    exec(db, "PRAGMA cache_size=-1000000; BEGIN");
    sqlite3_stmt* card = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO stok (STOKKODU, CINSI, GRUBU, KPB_ALIS) VALUES (?, ?, ?, ?)", -1, &card, nullptr);
    for (int i = 1; i <= kCards; ++i) {
        const QByteArray code = QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray name = QStringLiteral("Ürün %1").arg(i).toUtf8();
        sqlite3_bind_text(card, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(card, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(card, 3, i % 2 ? "GIDA" : "TEMİZLİK", -1, SQLITE_STATIC);
        sqlite3_bind_double(card, 4, 10.0 + i % 50);
        sqlite3_step(card);
        sqlite3_reset(card);
    }
    sqlite3_finalize(card);
    sqlite3_stmt* movement = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO s_hrkt (STOKNO, STOKKODU, MIKTAR, KPB_FIYATI, KPB_TUTARI, TUTAR_TUR, ISL_TRH, "
                       "ISL_SAAT, DEPONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &movement, nullptr);
    const QDate start(2020, 1, 1);
    for (int i = 0; i < kMovements; ++i) {
        const int stock = int(1 + (qint64(i) * 7919) % kCards);
        const QByteArray code = QStringLiteral("S%1").arg(stock, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray date = start.addDays(i % 1800).toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        sqlite3_bind_double(movement, 1, stock);
        sqlite3_bind_text(movement, 2, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(movement, 3, 1 + i % 9);
        sqlite3_bind_double(movement, 4, 12.5);
        sqlite3_bind_double(movement, 5, 12.5 * (1 + i % 9));
        sqlite3_bind_int(movement, 6, i % 3 == 0);
        sqlite3_bind_text(movement, 7, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(movement, 8, "10:15:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(movement, 9, i % 4 ? "MERKEZ" : "DEPO2", -1, SQLITE_STATIC);
        sqlite3_step(movement);
        sqlite3_reset(movement);
    }
    sqlite3_finalize(movement);
    exec(db, "COMMIT; ANALYZE; PRAGMA cache_size=-2000;");
}

// One program folder for the whole run.
struct Program {
    Program()
    {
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
        fill(db::Database::open(folders.companyFolder(QStringLiteral("FIRMA1"))).handle());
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

// Plain SQL: the tables the walk opens, each read like a view's first block.
void BM_PlainSqlFirstRows(benchmark::State& state)
{
    Program& p = program();
    QStringList rootTables;
    QStringList companyTables;
    for (const core::DataModule* module : {static_cast<core::DataModule*>(&p.modules->data()),
                                           static_cast<core::DataModule*>(&p.modules->data2())})
        for (const db::Table* view : module->tables()) {
            if (view->tag() == 10)
                rootTables << db::Database::tableNameOf(view->tableName());
            else if (view->tag() == 0)
                companyTables << db::Database::tableNameOf(view->tableName());
        }
    sqlite3* root = nullptr;
    sqlite3* company = nullptr;
    sqlite3_open(QDir(p.folders.data_klasoru).filePath(QStringLiteral("tablolar.sqlite")).toUtf8().constData(), &root);
    sqlite3_open(QDir(p.folders.companyFolder(QStringLiteral("FIRMA1"))).filePath(QStringLiteral("tablolar.sqlite"))
                     .toUtf8()
                     .constData(),
                 &company);
    long long rows = 0;
    for (auto _ : state) {
        for (auto [db, tables] : {std::pair{root, &rootTables}, std::pair{company, &companyTables}})
            for (const QString& table : *tables) {
                sqlite3_stmt* statement = nullptr;
                const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid LIMIT 4").arg(table).toUtf8();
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
