// The backup of a company with 1,000,000 stock movements and 100,000 stock cards: the folder copy
// the backups use (a snapshot through the backup API in steps with progress, then the integrity
// check of the copy), against the sqlite3 command-line tool's ".backup" of the same file in the
// same run. "Copy" is the copy alone, without the check.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "core/data/template_folder.h"
#include "db/database.h"
#include "db/turkish.h"
#include "maintenance/backup/database_copy.h"
#include "maintenance/backup/folder_copy.h"
#include "ratio_reporter.h"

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
                       "ISL_SAAT, DEPONO, ACIKLAMA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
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
        sqlite3_bind_text(movement, 10, "Satış faturası", -1, SQLITE_STATIC);
        sqlite3_step(movement);
        sqlite3_reset(movement);
    }
    sqlite3_finalize(movement);
    exec(db, "COMMIT; ANALYZE;");
}

// One company folder for the whole run.
struct Company {
    QTemporaryDir dir;
    QString folder;
    QString file;
    Company()
    {
        const QString templateFolder = QDir(dir.path()).filePath(QStringLiteral("freedb"));
        folder = QDir(dir.path()).filePath(QStringLiteral("BENCH"));
        core::buildTemplateDatabase(templateFolder);
        core::copyTemplateInto(templateFolder, folder, core::FolderKind::Company);
        file = QDir(folder).filePath(QLatin1String(db::Database::kFileName));
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(file).constData(), &db);
        db::turkish::registerOnHandle(db);
        fill(db);
        sqlite3_close(db);
    }
    QString target(const char* name) const
    {
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        return path;
    }
};

Company& company()
{
    static Company instance;
    return instance;
}

void removeCopy(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

void cliBackup(benchmark::State& state, const char* targetName)
{
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (cli.isEmpty()) {
        state.SkipWithError("the sqlite3 command-line tool is not installed");
        return;
    }
    const QString target = company().target(targetName);
    const QString copy = QDir(target).filePath(QLatin1String(db::Database::kFileName));
    for (auto _ : state) {
        state.PauseTiming();
        removeCopy(target);
        state.ResumeTiming();
        QProcess process;
        process.start(cli, {company().file, QStringLiteral(".backup '%1'").arg(copy)});
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError(process.readAllStandardError().constData());
            return;
        }
    }
    state.counters["MiB"] = double(QFileInfo(copy).size()) / (1024 * 1024);
}

void BM_Backup_Layer(benchmark::State& state)
{
    const QString target = company().target("yedek_layer");
    qint64 progressCalls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        removeCopy(target);
        state.ResumeTiming();
        maintenance::CopyProgress progress;
        progress.advanced = [&](qint64) { ++progressCalls; };
        const maintenance::FolderCopyResult result = maintenance::copyFolderFiles(company().folder, target, progress);
        if (!result.ok()) {
            state.SkipWithError(result.failures.first().reason.toUtf8().constData());
            return;
        }
    }
    state.counters["progress"] = double(progressCalls) / double(state.iterations());
}
BENCHMARK(BM_Backup_Layer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Backup_Sql(benchmark::State& state)
{
    cliBackup(state, "yedek_cli");
}
BENCHMARK(BM_Backup_Sql)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Copy_Layer(benchmark::State& state)
{
    const QString target = company().target("kopya_layer");
    const QString copy = QDir(target).filePath(QLatin1String(db::Database::kFileName));
    for (auto _ : state) {
        state.PauseTiming();
        removeCopy(target);
        state.ResumeTiming();
        if (const auto failure = maintenance::copyDatabaseFile(company().file, copy, {}, {.pagesPerStep = 2048, .check = maintenance::CopyCheck::None})) {
            state.SkipWithError(failure->toUtf8().constData());
            return;
        }
    }
}
BENCHMARK(BM_Copy_Layer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QuickChecked_Layer(benchmark::State& state)
{
    const QString target = company().target("kontrol_layer");
    const QString copy = QDir(target).filePath(QLatin1String(db::Database::kFileName));
    for (auto _ : state) {
        state.PauseTiming();
        removeCopy(target);
        state.ResumeTiming();
        if (const auto failure = maintenance::copyDatabaseFile(company().file, copy, {}, {.pagesPerStep = 2048, .check = maintenance::CopyCheck::Quick})) {
            state.SkipWithError(failure->toUtf8().constData());
            return;
        }
    }
}
BENCHMARK(BM_QuickChecked_Layer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QuickChecked_Sql(benchmark::State& state)
{
    cliBackup(state, "kontrol_cli");
}
BENCHMARK(BM_QuickChecked_Sql)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Copy_Sql(benchmark::State& state)
{
    cliBackup(state, "kopya_cli");
}
BENCHMARK(BM_Copy_Sql)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    company();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
