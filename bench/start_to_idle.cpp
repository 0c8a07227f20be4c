// The program started end to end on a company with 1,000,000 stock movements and 100,000 stock
// cards, left cleanly by the program before, the day's automatic backup already taken: a new process runs the program's one composition
// (app::Program) and its main form's start-up as the program's main does, and reports when the
// main form is shown, its start-up done and its event queue drained (idle and usable), with its
// resident memory then. Time is taken by this process from the start of the child to that report,
// so it holds the process start, Qt's start, the composition, the start-up and the first paint.
//
//   StartToIdle_Layer  the program (Arg 0: the company's file in the operating system's cache;
//                      Arg 1: dropped from it first, a cold disk; Arg 2: in the cache, the company
//                      left marked in use, as after a killed process, so the start checks every
//                      balance against the movements)
//   StartToIdle_Sql    a bare Qt main window shown and the same tables read by plain SQL, each
//                      statement prepared and its first rows stepped, as the views read their
//                      first block (the least a start that shows the tables can do); with Arg 2
//                      also the floor of the balance check (balance_check_floor.h)
//
// Counters: rss_mb (resident memory when idle), hwm_mb (its peak until then).
//
// The child modes are this program started with "--child-program <program folder>" or
// "--child-plain <program folder> [--scan]"; they print "idle <rss kB> <peak kB>" and end (the program
// closes the company cleanly, so every start finds it left cleanly).

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

#include "app/program/program.h"
#include "balance_check_floor.h"
#include "bench_fixture.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "card_movement_fill.h"
#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/data/table_walk.h"
#include "core/data/template_folder.h"
#include "core/forms/Menu_U.h"
#include "db/database.h"
#include "db/query.h"
#include "maintenance/advice/guarded_application.h"
#include "stock/balance_check.h"

namespace {

const QString kCompany = QStringLiteral("FIRMA1");

// Resident and peak resident memory of this process in kB (/proc/self/status).
std::pair<long, long> residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    long rss = 0;
    long peak = 0;
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').value(0).toLong();
            else if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    return {rss, peak};
}

// Once the events queued so far (and those they queue at once) have run: the report, then the end.
void reportWhenIdle(const std::function<bool()>& usable)
{
    QTimer::singleShot(0, [usable] {
        QTimer::singleShot(0, [usable] {
            QApplication::processEvents();
            if (!usable()) {
                std::fprintf(stderr, "the main form is not usable after its start-up\n");
                QApplication::exit(3);
                return;
            }
            const auto [rss, peak] = residentKb();
            std::printf("idle %ld %ld\n", rss, peak);
            std::fflush(stdout);
            QApplication::exit(0);
        });
    });
}

// The program as its main starts it, on the program folder given.
int childProgram(int argc, char** argv, const QString& folder)
{
    maintenance::GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalveros"));
    QApplication::setOrganizationName(QStringLiteral("kalveros"));
    bench::detail::NoBoxes noBoxes;
    ui::MessagesInstaller boxes(noBoxes);
    int result = 0;
    {
        app::Program program(folder);
        Tmenu_F& menu = program.mainForm();
        menu.setRunsStartupWhenShown(true);
        menu.show();
        // The start-up runs from the first event after the show; the report follows it.
        QTimer::singleShot(0, [&menu] {
            reportWhenIdle([&menu] {
                if (qEnvironmentVariableIsSet("KALVEROS_BENCH_SHOW_CAPTION"))
                    std::fprintf(stderr, "main form: %s, company marked in use: %d\n", qPrintable(menu.windowTitle()),
                                 db::Database::open(core::programFolders().companyFolder(kCompany)).inUseMark());
                return menu.isVisible() && menu.isEnabled() && menu.topMenuOpen(QStringLiteral("Stok"));
            });
        });
        result = QApplication::exec();
    }
    return result;
}

// The least a start that shows the tables does: a main window and the first rows of every table.
int childPlain(int argc, char** argv, const QString& folder, bool scan)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Stok"));
    window.resize(1024, 768);
    window.show();
    const core::ProgramFolders folders = core::ProgramFolders::forProgramFolder(folder);
    long long rows = 0;
    for (const QString& databaseFolder : {folders.data_klasoru, folders.companyFolder(kCompany)}) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QDir(databaseFolder).filePath(QStringLiteral("tablolar.sqlite")).toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        QStringList tables;
        sqlite3_stmt* list = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1,
                           &list, nullptr);
        while (sqlite3_step(list) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
        sqlite3_finalize(list);
        for (const QString& table : tables) {
            sqlite3_stmt* statement = nullptr;
            const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid LIMIT 4").arg(table).toUtf8();
            sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
            while (sqlite3_step(statement) == SQLITE_ROW)
                ++rows;
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
    }
    if (scan) {
        // The floor of the balance check a start makes after an unclean close.
        sqlite3* db = nullptr;
        sqlite3_open_v2(QDir(folders.companyFolder(kCompany)).filePath(QStringLiteral("tablolar.sqlite")).toUtf8().constData(),
                        &db, SQLITE_OPEN_READWRITE, nullptr);
        rows += bench::balanceCheckFloor(db);
        sqlite3_close(db);
    }
    benchmark::DoNotOptimize(rows);
    reportWhenIdle([&window] { return window.isVisible(); });
    return QApplication::exec();
}

// A program folder left as the program leaves it: the template, the data root, one active company
// with its settings saved, 100,000 cards and 1,000,000 movements with their balances, closed.
struct Company {
    Company()
    {
        folders = core::ProgramFolders::forProgramFolder(dir.path());
        const core::ProgramFolders previous = core::programFolders();
        core::setProgramFolders(folders);
        core::buildTemplateDatabase(folders.freedb_klasoru);
        core::ensureDataRoot(folders.data_klasoru, folders.freedb_klasoru);
        {
            core::DataModules modules;
            core::TData& data = modules.data();
            const db::Database root = db::Database::open(folders.data_klasoru);
            for (db::Table* table : {&data.aktif(), &data.isyeri()}) {
                table->setDatabase(root);
                table->open();
            }
            data.isyeri().append();
            data.isyeri().fieldByName(QStringLiteral("KODU")).setAsString(kCompany);
            data.isyeri().fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("Firma"));
            data.isyeri().post();
            core::isyeri_klasoru_olustur(kCompany);
            core::isyerini_aktif_yap(data);
            const db::Database company = db::Database::open(folders.companyFolder(kCompany));
            db::Query(company, QStringLiteral("DELETE FROM i_ayar")).exec();
            db::Query settings(company, QStringLiteral("INSERT INTO i_ayar (KPBSIMGE, ALPHA5) VALUES (?, ?)"));
            settings.addBindValue(QStringLiteral("TL"));
            settings.addBindValue(QStringLiteral("Kuruş"));
            settings.exec();
            std::fprintf(stderr, "filling 100,000 cards and 1,000,000 movements ...\n");
            bench::fillCardsAndMovements(company.handle(), nullptr);
            core::tablolari_isyerine_gore_ac(data, modules.data2());
            stock::repairStockBalances(data);
            core::tum_tablolari_kapat(data, modules.data2());
        }
        core::setProgramFolders(previous);
        std::fprintf(stderr, "company file: %lld MB\n",
                     QFileInfo(QDir(folders.companyFolder(kCompany)).filePath(QStringLiteral("tablolar.sqlite"))).size()
                         >> 20);
        // The first start of a folder may do once what later starts do not (an analysis).
        for (const char* mode : {"--child-program", "--child-plain"})
            if (!startChild(mode, false))
                std::abort();
        recordTodaysBackup();
    }

    // The day's automatic backup as a finished one leaves it (its date), so that the starts timed are
    // the day's later ones. A child reports when idle and ends while the backup it started beside
    // the main form still copies, so the date is never stored and every start would copy the whole
    // company beside the start-up it times.
    void recordTodaysBackup() const
    {
        const db::Database root = db::Database::open(folders.data_klasoru);
        db::Query done(root, QStringLiteral("UPDATE g_ayar SET SONYEDEKTARIHI = ?"));
        done.addBindValue(QDate::currentDate());
        done.exec();
    }

    // The child started, timed until it reports; false when it did not.
    std::optional<double> timedStart(const char* mode, bool cold, long& rss, long& peak, bool unclean = false)
    {
        if (unclean) {
            // The in-use mark a killed program leaves (the file header's user_version); the
            // program's start then checks the balances, the plain side scans the movements.
            sqlite3* db = nullptr;
            sqlite3_open_v2(QDir(folders.companyFolder(kCompany)).filePath(QStringLiteral("tablolar.sqlite")).toUtf8().constData(),
                            &db, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        if (cold)
            for (const QString& databaseFolder : {folders.data_klasoru, folders.companyFolder(kCompany)})
                dropFromCache(QDir(databaseFolder).filePath(QStringLiteral("tablolar.sqlite")));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        QStringList arguments{QString::fromLatin1(mode), dir.path()};
        if (unclean && QByteArray(mode) == "--child-plain")
            arguments << QStringLiteral("--scan");
        child.start(QCoreApplication::applicationFilePath(), arguments);
        QByteArray line;
        while (!line.contains('\n') && child.waitForReadyRead(60000))
            line += child.readAllStandardOutput();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        child.waitForFinished(60000);
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() != 3 || parts[0] != "idle" || child.exitCode() != 0) {
            std::fprintf(stderr, "%s: no idle report (%s), exit %d\n", mode, line.constData(), child.exitCode());
            return std::nullopt;
        }
        rss = parts[1].toLong();
        peak = parts[2].toLong();
        return seconds;
    }

    bool startChild(const char* mode, bool cold)
    {
        long rss = 0;
        long peak = 0;
        return timedStart(mode, cold, rss, peak).has_value();
    }

    static void dropFromCache(const QString& file)
    {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        if (fd < 0)
            return;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }

    QTemporaryDir dir;
    core::ProgramFolders folders;
};

LazyFixture<Company> company;

void startToIdle(benchmark::State& state, const char* mode)
{
    Company& c = company();
    long rss = 0;
    long peak = 0;
    for (auto _ : state) {
        const std::optional<double> seconds = c.timedStart(mode, state.range(0) == 1, rss, peak, state.range(0) == 2);
        if (!seconds) {
            state.SkipWithError("the child did not report an idle main form");
            return;
        }
        state.SetIterationTime(*seconds);
    }
    state.counters["rss_mb"] = double(rss) / 1024;
    state.counters["hwm_mb"] = double(peak) / 1024;
}

void StartToIdle_Layer(benchmark::State& state)
{
    startToIdle(state, "--child-program");
}

void StartToIdle_Sql(benchmark::State& state)
{
    startToIdle(state, "--child-plain");
}

BENCHMARK_PAIR(StartToIdle)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--child-program")
        return childProgram(argc, argv, QString::fromLocal8Bit(argv[2]));
    if ((argc == 3 || argc == 4) && QByteArray(argv[1]) == "--child-plain")
        return childPlain(argc, argv, QString::fromLocal8Bit(argv[2]), argc == 4 && QByteArray(argv[3]) == "--scan");
    return runBenchmarksOn<QApplication>(argc, argv, company);
}
