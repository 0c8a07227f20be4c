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

#include "bench_main.h"
#include "card_movement_fill.h"
#include "core/data/template_folder.h"
#include "db/database.h"
#include "db/turkish.h"
#include "maintenance/backup/database_copy.h"
#include "maintenance/backup/folder_copy.h"

namespace {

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
        bench::fillCardsAndMovements(db, "Satış faturası");
        sqlite3_close(db);
    }
    QString target(const char* name) const
    {
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        return path;
    }
};

LazyFixture<Company> company;

void removeCopy(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

// The target emptied outside the timing.
void removeCopyUntimed(benchmark::State& state, const QString& folder)
{
    state.PauseTiming();
    removeCopy(folder);
    state.ResumeTiming();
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
        removeCopyUntimed(state, target);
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
        removeCopyUntimed(state, target);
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

// The database file copied by the backup's own copy in steps of 2048 pages, checked as `check` says.
void layerCopy(benchmark::State& state, const char* targetName, maintenance::CopyCheck check)
{
    const QString target = company().target(targetName);
    const QString copy = QDir(target).filePath(QLatin1String(db::Database::kFileName));
    for (auto _ : state) {
        removeCopyUntimed(state, target);
        if (const auto failure =
                maintenance::copyDatabaseFile(company().file, copy, {}, {.pagesPerStep = 2048, .check = check})) {
            state.SkipWithError(failure->toUtf8().constData());
            return;
        }
    }
}

void BM_Copy_Layer(benchmark::State& state)
{
    layerCopy(state, "kopya_layer", maintenance::CopyCheck::None);
}
BENCHMARK(BM_Copy_Layer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QuickChecked_Layer(benchmark::State& state)
{
    layerCopy(state, "kontrol_layer", maintenance::CopyCheck::Quick);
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
    return runBenchmarksOn<QCoreApplication>(argc, argv, company);
}
