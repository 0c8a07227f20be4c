// The backup of a company with 1,000,000 stock movements and 100,000 stock cards: the folder copy
// the backups use (a snapshot through the backup API in steps with progress, then the integrity
// check of the copy), against the sqlite3 command-line tool's ".backup" of the same file in the
// same run. "Copy" is the copy alone, without the check.
//
// The user's two long waits, each against one checked copy of the same data folder (the data
// root's and the company's database, each through the backup API in one step and then the
// engine's quick check of the copy):
//   AutomaticBackup  the day's automatic copy (BackupEngine::copyAutomatic: the data root and the
//                    company into the day's staging folder, in its steps of 256 pages)
//   Restore          the restore of that folder as a backup (prepareRestore: the backup checked,
//                    copied beside the data root, the copy's tables checked, the swap file written)
//   AutomaticBackupWindow  the user's whole wait for the day's backup: the automatic backup window
//                    (Toto_ydk_F, offscreen) from its show until it has closed itself: the plan,
//                    the copy on its thread with the gauge following it on the screen's thread,
//                    the staged copy taking its name, the date stored, the window's closing
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QFile>
#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>
#include <variant>

#include "bench_main.h"
#include "benchmark_pair.h"
#include "card_movement_fill.h"
#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/data/template_folder.h"
#include "core/startup/restore_swap.h"
#include "db/database.h"
#include "db/query.h"
#include "db/read_only_file.h"
#include "db/table.h"
#include "db/turkish.h"
#include "maintenance/backup/backup_engine.h"
#include "maintenance/backup/database_copy.h"
#include "maintenance/backup/folder_copy.h"
#include "maintenance/backup/restore_preparation.h"
#include "maintenance/forms/oto_ydk_U.h"
#include "ui/progress.h"

namespace {

// One data root holding one company folder for the whole run.
struct Company {
    QTemporaryDir dir;
    QString root;
    QString folder;
    QString file;
    Company()
    {
        const QString templateFolder = QDir(dir.path()).filePath(QStringLiteral("freedb"));
        root = QDir(dir.path()).filePath(QStringLiteral("DATA"));
        folder = QDir(root).filePath(QStringLiteral("BENCH"));
        core::buildTemplateDatabase(templateFolder);
        core::copyTemplateInto(templateFolder, root, core::FolderKind::DataRoot);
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

// The plain floor of both waits: each database of the data folder copied through the backup API in
// one step from a read-only handle, then the engine's quick check of the copy.
void checkedCopy(benchmark::State& state, const QString& from, const QString& to)
{
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    if (db::openWithoutWriting(from, &source) != SQLITE_OK
        || sqlite3_open(QFile::encodeName(to).constData(), &target) != SQLITE_OK
        || !db::turkish::registerOnHandle(target)) {
        state.SkipWithError("the copy could not be opened");
    } else {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        sqlite3_backup_finish(backup);
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(target, "PRAGMA quick_check(20)", -1, &check, nullptr);
        const bool whole = copied && sqlite3_step(check) == SQLITE_ROW
            && std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
        sqlite3_finalize(check);
        if (!whole)
            state.SkipWithError("the checked copy failed");
    }
    sqlite3_close(source);
    sqlite3_close(target);
}

void checkedFolderCopy(benchmark::State& state, const char* targetName)
{
    const QString target = company().target(targetName);
    const QString name = QLatin1String(db::Database::kFileName);
    for (auto _ : state) {
        state.PauseTiming();
        removeCopy(target);
        QDir().mkpath(QDir(target).filePath(QStringLiteral("BENCH")));
        state.ResumeTiming();
        checkedCopy(state, QDir(company().root).filePath(name), QDir(target).filePath(name));
        checkedCopy(state, company().file, QDir(target).filePath(QStringLiteral("BENCH/") + name));
    }
}

// The progress of a copy on a thread of its own, as the automatic backup's window takes it: kept,
// not painted.
class KeptProgress final : public ui::Progress {
public:
    void setLabel(const QString&) override { }
    void setMaximum(int maximum) override { maximum_ = maximum; }
    void setPosition(int position) override { position_ = position; }
    int maximum() const override { return maximum_; }
    int position() const override { return position_; }
    void show() override { }
    void hide() override { }
    bool isShown() const override { return true; }
    void refresh() override { }

private:
    int maximum_ = 0;
    int position_ = 0;
};

void AutomaticBackup_Layer(benchmark::State& state)
{
    maintenance::AutomaticPlan plan;
    plan.dataRoot = company().root;
    plan.backupFolder = company().target("otomatik");
    plan.dayName = QStringLiteral("20260301");
    plan.dayFolder = QDir(plan.backupFolder).filePath(plan.dayName);
    plan.codes = {QStringLiteral("BENCH")};
    for (auto _ : state) {
        removeCopyUntimed(state, plan.dayFolder);
        KeptProgress progress;
        const maintenance::BackupRun run = maintenance::BackupEngine::copyAutomatic(plan, progress);
        if (!run.failures.isEmpty()) {
            state.SkipWithError(run.failures.first().reason.toUtf8().constData());
            return;
        }
    }
}

void AutomaticBackup_Sql(benchmark::State& state)
{
    checkedFolderCopy(state, "otomatik_plain");
}

void Restore_Layer(benchmark::State& state)
{
    const QString program = company().target("program");
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        removeCopy(program);
        state.ResumeTiming();
        const auto prepared = maintenance::prepareRestore(program, company().root,
                                                          QDateTime(QDate(2026, 3, 1), QTime(10, 0).addSecs(++run)));
        if (const QString* why = std::get_if<QString>(&prepared)) {
            state.SkipWithError(why->toUtf8().constData());
            return;
        }
    }
}

void Restore_Sql(benchmark::State& state)
{
    checkedFolderCopy(state, "geri_plain");
}

// The program's settings row as the window reads it: every company into `backupFolder`, today's
// folder written over without a question, no external disk.
struct WindowSettings {
    core::DataModules modules;
    db::Database root;
    QString backupFolder;
    WindowSettings()
    {
        core::setProgramFolders(core::ProgramFolders::forProgramFolder(company().dir.path()));
        root = db::Database::open(company().root);
        core::TData& data = modules.data();
        // The company's row, as the company card leaves it (its folder is there already).
        db::Query(root, QStringLiteral("DELETE FROM isyeri")).exec();
        db::Query(root, QStringLiteral("INSERT INTO isyeri (KODU, ADI) VALUES ('BENCH', 'Bench')")).exec();
        data.g_ayar().setDatabase(root);
        data.g_ayar().open();
        backupFolder = company().target("pencere");
        db::Table& settings = data.g_ayar();
        if (settings.isEmpty())
            settings.append();
        else
            settings.edit();
        settings.fieldByName(QStringLiteral("YEDEKLENECEKDIZIN")).setAsString(backupFolder);
        settings.fieldByName(QStringLiteral("TUMUNUYEDEKLE")).setAsBoolean(true);
        settings.fieldByName(QStringLiteral("AYNITARIHLIYEDEKTEUYAR")).setAsBoolean(false);
        settings.fieldByName(QStringLiteral("LOGICAL3")).setAsBoolean(false);
        settings.post();
    }
};

LazyFixture<WindowSettings> windowSettings;

void AutomaticBackupWindow_Layer(benchmark::State& state)
{
    WindowSettings& settings = windowSettings();
    maintenance::BackupHooks hooks;
    hooks.today = [] { return QDate(2026, 3, 1); };
    hooks.meter = [](const QString&) {
        return std::optional<maintenance::DriveSpace>(maintenance::DriveSpace{QStringLiteral("/"), 100LL << 30, 50LL << 30});
    };
    const QString dayFolder = QDir(settings.backupFolder).filePath(QStringLiteral("20260301"));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(dayFolder).removeRecursively();
        auto* window = new Toto_ydk_F(settings.modules.data(), hooks);
        window->setAttribute(Qt::WA_DeleteOnClose);
        QEventLoop untilClosed;
        QObject::connect(window, &QObject::destroyed, &untilClosed, &QEventLoop::quit);
        state.ResumeTiming();
        window->show();
        untilClosed.exec();
    }
    if (!QFileInfo(QDir(dayFolder).filePath(QStringLiteral("BENCH/") + QLatin1String(db::Database::kFileName))).isFile())
        state.SkipWithError("the window closed without the day's backup");
}

void AutomaticBackupWindow_Sql(benchmark::State& state)
{
    checkedFolderCopy(state, "pencere_plain");
}

BENCHMARK_PAIR(AutomaticBackup)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_PAIR(AutomaticBackupWindow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_PAIR(Restore)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The window's settings go before the company's folder, both before the application.
    return bench::detail::run<QApplication>(
        argc, argv, [] { company(); },
        [] {
            windowSettings.reset();
            company.reset();
        },
        UnknownArguments::Ignored);
}
