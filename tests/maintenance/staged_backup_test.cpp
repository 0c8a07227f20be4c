// A backup that did not finish is never a backup: it is made under a staging name, takes its real
// name only when whole, and what a killed backup leaves is removed at the next start, never asked
// about and never restored. A restore refuses a backup whose own company list names a company it
// lacks or holds unfinished, and its check writes nothing beside the backup's files.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDateTime>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <sqlite3.h>

#include "../support/folder_files.h"
#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "core/data/table_walk.h"
#include "core/startup/restore_swap.h"
#include "db/query.h"
#include "db/table.h"
#include "maintenance/backup/backup_engine.h"
#include "maintenance/backup/restore_preparation.h"
#include "maintenance/backup/staged_folder.h"
#include "ui/progress.h"

namespace {

const QDate kToday(2025, 3, 15);
// Must stay the yyyyMMdd form of kToday: the engine is given only the date, while the tests look
// for the folder by this text.
const QString kDay = QStringLiteral("20250315");
// The parent test hands its program folder and the trial's seed to the child process through these
// two environment variables.
const char* const kProgramVariable = "KALVEROS_STAGED_BACKUP_PROGRAM";
const char* const kSeedVariable = "KALVEROS_STAGED_BACKUP_SEED";

QString databaseIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("tablolar.sqlite"));
}

QByteArray readBytes(const QString& path)
{
    return kvtest::readFileBytes(path);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(kvtest::writeFileBytes(path, bytes));
}

// Used to compare a backup before and after a step; entries() below does the same for the top
// level of a folder.
QStringList contents(const QString& folder)
{
    return kvtest::folderContents(folder);
}

// Hidden names are included so that a stray hidden file shows up too, and the fixed order by name
// makes two listings comparable with ==.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

void runSql(const QString& file, const char* sql)
{
    sqlite3* handle = nullptr;
    // SQLITE_OPEN_CREATE is left out on purpose of the check: a wrong path fails here instead of
    // quietly producing a new empty database.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(handle, sql, nullptr, nullptr, &error);
    // Closed before the result is asserted, because a failing ASSERT returns at once and would
    // leave the handle open on a file the test still copies or compares.
    sqlite3_close(handle);
    ASSERT_EQ(rc, SQLITE_OK) << (error ? error : "");
}

// Gives the same two figures, 100 GiB and 50 GiB, whichever folder is asked about, so a nearly
// full disk on the test machine cannot change the outcome.
maintenance::DriveMeter roomyDisk()
{
    return [](const QString&) {
        return std::optional<maintenance::DriveSpace>(
            maintenance::DriveSpace{QStringLiteral("/"), 100LL << 30, 50LL << 30});
    };
}

// Stands in for the automatic backup's window. What would be drawn is dropped; only the starts of
// the closing timer are counted, so a test can tell that the run reached its end.
struct RecordingView : maintenance::AutomaticBackupView {
    void setHeading(const QString&) override { }
    void setFolderLabel(const QString&) override { }
    void setGaugeMaximum(qint64) override { }
    void advanceGauge(qint64) override { }
    void repaintNow() override { }
    void startClosingTimer() override { ++timerStarts; }
    int timerStarts = 0;
};

// A program folder with two companies (FIRMA1 active, SUBE with some thousands of movements) and a
// backup folder set in the settings row.
class StagedBackups : public ::testing::Test {
protected:
    // Runs before each test on a new fixture object, so neither the settings nor the backups of
    // one test reach another.
    void SetUp() override
    {
        program.addCompany(QStringLiteral("SUBE"), QStringLiteral("Şube"), false);
        backupFolder = QDir(program.programFolder()).filePath(QStringLiteral("yedekler"));
        QDir().mkpath(backupFolder);
        db::Table& settings = program.data().g_ayar();
        settings.append();
        settings.fieldByName(QStringLiteral("YEDEKLENECEKDIZIN")).setAsString(backupFolder);
        settings.fieldByName(QStringLiteral("TUMUNUYEDEKLE")).setAsBoolean(true);
        // Off here, so an automatic backup over an earlier one of the same day asks nothing; the
        // crash test switches it on for its last part.
        settings.fieldByName(QStringLiteral("AYNITARIHLIYEDEKTEUYAR")).setAsBoolean(false);
        settings.fieldByName(QStringLiteral("OTOMATIKYEDEKLEME_AKTIF")).setAsBoolean(true);
        settings.post();
        hooks.today = [] { return kToday; };
        hooks.meter = roomyDisk();
    }

    // The recursive query counts from 1 up to rows, so rows = 3 inserts C-1, C-2 and C-3. Each row
    // carries a text of 200 x characters, which makes 20000 rows hold about 4 MB of text and gives
    // the copy some length. Even rows = 0 inserts one row, because the first SELECT has no
    // condition. QString::arg fills in %1 and leaves %.200c to SQLite, as no digit follows that
    // percent sign directly.
    void fillBranch(int rows)
    {
        db::Query fill(program.companyDatabase(QStringLiteral("SUBE")),
                       QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                      "INSERT INTO c_hrkt (CARIKODU, KPB_TUTAR, ACIKLAMA) "
                                      "SELECT 'C-' || i, i, printf('%.200c', 'x') FROM n")
                           .arg(rows));
        fill.exec();
    }

    QString day() const { return QDir(backupFolder).filePath(kDay); }

    // Makes a whole backup with the engine's requested path rather than the automatic one. The
    // scripted box expects the success message, so a backup that ends with another message does
    // not pass unnoticed.
    void backUpOnRequest()
    {
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Yedekleme İşlemi Yapıldı.")});
        maintenance::BackupEngine(program.data(), hooks).isyeri_yedekle(program.dataRoot(), backupFolder);
    }

    // Asks the program's own rule which names count as unfinished instead of repeating the
    // suffixes here. Only the top level of the backup folder is looked at, not what lies inside a
    // day's folder.
    QStringList stagingLeft() const
    {
        QStringList left;
        for (const QString& name : entries(backupFolder))
            if (core::isUnfinishedBackupName(name))
                left << name;
        return left;
    }

    kvtest::ProgramFolderFixture program;
    QString backupFolder;
    maintenance::BackupHooks hooks;
};

// The child of the crash trial: the automatic backup of the parent's program folder, its copy
// slowed a little at random so that a kill can fall anywhere in it.
class SlowProgress final : public ui::Progress {
public:
    // The seed fixes the sequence of pauses, up to 29 ms for a label and up to 3 ms for a
    // position. The parent passes the trial number, so each trial has its own sequence.
    explicit SlowProgress(unsigned seed) : random_(seed) { }
    void setLabel(const QString&) override { QThread::msleep(random_() % 30); }
    void setMaximum(int maximum) override { maximum_ = maximum; }
    void setPosition(int position) override
    {
        // Stored before the pause, so position() already gives the new value while the thread
        // sleeps.
        position_ = position;
        QThread::msleep(random_() % 4);
    }
    int maximum() const override { return maximum_; }
    int position() const override { return position_; }
    void show() override { }
    void hide() override { }
    bool isShown() const override { return true; }
    void refresh() override { }

private:
    std::mt19937 random_;
    int maximum_ = 0;
    int position_ = 0;
};

} // namespace

// The DISABLED_ prefix keeps this out of ordinary runs; the crash test starts it by name in a
// second process. The program folders are switched before the data modules are made, and put back
// only after the inner block has destroyed them.
TEST(StagedBackupChild, DISABLED_BacksUpAutomatically)
{
    const QString folder = qEnvironmentVariable(kProgramVariable);
    // Without the variable, as when someone runs disabled tests by hand, it stops before any
    // program folder is set.
    ASSERT_FALSE(folder.isEmpty());
    const core::ProgramFolders previous = core::programFolders();
    core::setProgramFolders(core::ProgramFolders::forProgramFolder(folder));
    {
        core::DataModules modules;
        core::tablolari_isyerine_gore_ac(modules.data(), modules.data2());
        maintenance::BackupHooks hooks;
        hooks.today = [] { return kToday; };
        hooks.meter = roomyDisk();
        maintenance::BackupEngine engine(modules.data(), hooks);
        RecordingView view;
        kvtest::ScriptedMessagesScope boxes;
        // Planning, copying and finishing are called one by one here because copyAutomatic takes
        // the progress object, which is how the slowed one gets in.
        const std::optional<maintenance::AutomaticPlan> plan = engine.planAutomatic(view);
        ASSERT_TRUE(plan.has_value());
        // std::endl flushes, which is needed because output to a pipe is buffered and the parent
        // waits for this word. It comes after the planning, so a kill that follows it falls in the
        // copy or later.
        std::cout << "start" << std::endl;
        SlowProgress progress(unsigned(qEnvironmentVariableIntValue(kSeedVariable)));
        maintenance::BackupRun run = maintenance::BackupEngine::copyAutomatic(*plan, progress);
        engine.finishAutomatic(*plan, run, view);
        // Printed only once finishAutomatic has returned, so the parent may take this word as
        // proof that the backup was complete.
        std::cout << "done" << std::endl;
    }
    core::setProgramFolders(previous);
}

// Kills during the automatic backup, with and without an earlier backup of today in place: after
// the next start's settling, no staging folder is left, today's folder is either absent or a whole
// backup (an earlier one kept or the new one), and a whole one restores.
TEST_F(StagedBackups, AKilledBackupLeavesNoBackupOrAWholeOneAfterTheNextStart)
{
    fillBranch(20000);
    // A fixed seed repeats the same waits from run to run. Where a kill lands still depends on the
    // machine's speed, so the checks accept either outcome.
    std::mt19937 random(20250315);
    int killedBeforeTheName = 0;
    int whole = 0;
    for (int trial = 0; trial < 10; ++trial) {
        SCOPED_TRACE(trial);
        // Each trial starts with an empty backup folder; otherwise a whole backup from the trial
        // before would pass for this one's result.
        QDir(backupFolder).removeRecursively();
        QDir().mkpath(backupFolder);
        // Odd trials have an earlier backup, so five of the ten run each way.
        const bool earlier = trial % 2 == 1;
        if (earlier)
            backUpOnRequest();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kProgramVariable), program.programFolder());
        env.insert(QString::fromLatin1(kSeedVariable), QString::number(trial));
        // Lets the child run on a machine without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        // The child is this same test program, told by the filter to run one test. The second flag
        // is needed because that test is disabled.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=StagedBackupChild.DISABLED_BacksUpAutomatically"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        const QDeadlineTimer ready(60000);
        // Output can arrive in pieces, so it is collected in out and searched as a whole. The loop
        // also ends when the child exits or a minute has passed, and the assertion after it tells
        // these apart from a proper start.
        while (!out.contains("start") && !ready.hasExpired() && child.state() == QProcess::Running) {
            child.waitForReadyRead(20);
            out += child.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains("start")) << child.readAllStandardError().toStdString();
        // Waits 0 to 119 ms after the copy was announced, which spreads the kills over its length.
        QThread::msleep(random() % 120);
        child.kill(); // SIGKILL: nothing of ours runs after it
        // The process must be gone before the folder is settled, or it could still be writing
        // there.
        ASSERT_TRUE(child.waitForFinished(30000));
        // The child may have printed its last word between the final read and the kill, so what
        // remains in the pipe is collected before finished is decided.
        out += child.readAllStandardOutput();
        const bool finished = out.contains("done");

        // The next start.
        maintenance::settleBackupFolder(backupFolder);
        EXPECT_EQ(stagingLeft(), QStringList());
        // A missing day folder is acceptable only if there was no earlier backup and the child had
        // not reported its end. There is then nothing to restore, so the trial stops here.
        if (!QFileInfo::exists(day())) {
            EXPECT_FALSE(earlier) << "an earlier backup of today is never lost";
            EXPECT_FALSE(finished);
            ++killedBeforeTheName;
            continue;
        }
        // An empty optional means the folder is accepted; otherwise it holds the reason, which is
        // printed on failure.
        const std::optional<QString> refusal = core::restoredFolderRefusal(day());
        EXPECT_FALSE(refusal.has_value()) << refusal.value_or(QString()).toStdString();
        EXPECT_TRUE(QFileInfo::exists(databaseIn(QDir(day()).filePath(QStringLiteral("SUBE")))));
        ++whole; // the earlier backup or the new one, whole either way
        // And it restores.
        const auto prepared =
            maintenance::prepareRestore(program.programFolder(), day(), QDateTime(kToday, QTime(9, trial)));
        ASSERT_TRUE(std::holds_alternative<maintenance::RestorePlan>(prepared))
            << std::get<QString>(prepared).toStdString();
        // A successful preparation leaves the restored copy and the swap file in the program
        // folder. Both are removed so that the next trial starts without a pending restore.
        QDir(QDir(program.programFolder()).filePath(std::get<maintenance::RestorePlan>(prepared).restoredName))
            .removeRecursively();
        QFile::remove(QDir(program.programFolder()).filePath(QString::fromLatin1(core::kRestoreSwapFile)));
    }
    std::cout << "killed before the backup took its name (no earlier backup): " << killedBeforeTheName
              << ", a whole backup in place: " << whole << std::endl;
    // If no kill came before the name was taken, the trials would have shown nothing about an
    // interrupted copy, so that counts as a failure. The number of whole backups is only printed.
    EXPECT_GT(killedBeforeTheName, 0) << "some kills fell inside the copy";

    // What a killed backup left is never asked about: with the question on and nothing of today
    // left, the automatic backup asks nothing.
    QDir(backupFolder).removeRecursively();
    QDir().mkpath(QDir(backupFolder).filePath(QStringLiteral("20250315.yedekleniyor/FIRMA1")));
    // An empty database under its staging name, inside a staging folder: built by hand, so this
    // part does not depend on where the last kill fell.
    writeBytes(QDir(backupFolder).filePath(QStringLiteral("20250315.yedekleniyor/FIRMA1/tablolar.sqlite.yedekleniyor")),
               {});
    db::Table& settings = program.data().g_ayar();
    settings.edit();
    settings.fieldByName(QStringLiteral("AYNITARIHLIYEDEKTEUYAR")).setAsBoolean(true);
    settings.post();
    kvtest::ScriptedMessagesScope boxes; // no question expected
    RecordingView view;
    const maintenance::BackupRun run = maintenance::BackupEngine(program.data(), hooks).otomatik_yedekle(view);
    EXPECT_TRUE(run.failures.isEmpty());
    // The run must report the final name and not the staging name it worked under.
    EXPECT_EQ(run.dayFolder, day());
    EXPECT_EQ(stagingLeft(), QStringList());
    EXPECT_FALSE(core::restoredFolderRefusal(day()).has_value());
}

// The steps of putting right what an interrupted backup left, each a moment a crash can fall on.
TEST(StagedFolder, WhatAnInterruptedBackupLeftIsPutRight)
{
    struct Case {
        const char* what;
        QStringList before; // files made (a trailing '/' makes a folder)
        // Must be written in the order QStringList::sort gives, which goes by character code:
        // 20250315/GIDEN/ comes before 20250315/eski.txt because capitals sort before small
        // letters.
        QStringList after;  // every file and folder left
    };
    // In the second entry the staged copy is dropped although its database already has its final
    // name: the folder's name decides, not the file's. In the last entry a plain yedekleniyor
    // folder and a file called x.yedekleniyor must both stay, so the suffix or the word alone is
    // not enough for removal.
    const Case cases[] = {
        {"a staging folder alone goes",
         {QStringLiteral("20250315.yedekleniyor/FIRMA1/tablolar.sqlite.yedekleniyor")},
         {}},
        {"an old backup moved aside before the new one took its name comes back",
         {QStringLiteral("20250315.degistiriliyor/FIRMA1/tablolar.sqlite"),
          QStringLiteral("20250315.yedekleniyor/FIRMA1/tablolar.sqlite")},
         {QStringLiteral("20250315/"), QStringLiteral("20250315/FIRMA1/"),
          QStringLiteral("20250315/FIRMA1/tablolar.sqlite")}},
        {"an old backup moved aside after the new one took its name gives it only what it lacks",
         {QStringLiteral("20250315/FIRMA1/tablolar.sqlite"),
          QStringLiteral("20250315.degistiriliyor/FIRMA1/tablolar.sqlite"),
          QStringLiteral("20250315.degistiriliyor/eski.txt"),
          QStringLiteral("20250315.degistiriliyor/GIDEN/tablolar.sqlite")},
         {QStringLiteral("20250315/"), QStringLiteral("20250315/FIRMA1/"),
          QStringLiteral("20250315/FIRMA1/tablolar.sqlite"), QStringLiteral("20250315/GIDEN/"),
          QStringLiteral("20250315/GIDEN/tablolar.sqlite"), QStringLiteral("20250315/eski.txt")}},
        {"other folders and files are left alone",
         {QStringLiteral("20250314/FIRMA1/tablolar.sqlite"), QStringLiteral("notlar.eski/a.txt"),
          QStringLiteral("yedekleniyor/"), QStringLiteral("x.yedekleniyor")},
         {QStringLiteral("20250314/"), QStringLiteral("20250314/FIRMA1/"),
          QStringLiteral("20250314/FIRMA1/tablolar.sqlite"), QStringLiteral("notlar.eski/"),
          QStringLiteral("notlar.eski/a.txt"), QStringLiteral("x.yedekleniyor"), QStringLiteral("yedekleniyor/")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        const QDir folder(tmp.path());
        for (const QString& path : c.before) {
            if (path.endsWith(QLatin1Char('/'))) {
                folder.mkpath(path);
                continue;
            }
            // The parent part of the relative path is made first, since writing a file does not
            // create its folders. For a name at the top, such as x.yedekleniyor, that part is a
            // dot, which already exists.
            folder.mkpath(QFileInfo(path).path());
            // Each file holds its own path, so a file that moved is told from one that stayed.
            writeBytes(folder.filePath(path), path.toUtf8());
        }
        maintenance::settleBackupFolder(tmp.path());
        QStringList after;
        // Goes through the subfolders and includes hidden entries, so anything left behind
        // anywhere shows up in the comparison.
        QDirIterator it(tmp.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Folders get a trailing slash, as in the table, so an empty folder and a file of the
            // same name are told apart.
            after << folder.relativeFilePath(path) + (QFileInfo(path).isDir() ? QStringLiteral("/") : QString());
        }
        // QDirIterator promises no order, so the list is sorted before it is compared.
        after.sort();
        EXPECT_EQ(after, c.after);
    }
    // The newer copy wins where both have a file.
    QTemporaryDir tmp;
    const QDir folder(tmp.path());
    folder.mkpath(QStringLiteral("20250315"));
    folder.mkpath(QStringLiteral("20250315.degistiriliyor"));
    // The lists above show names only and cannot tell which copy survived. These two files differ
    // in content but are both four bytes long, so the bytes are read back.
    writeBytes(folder.filePath(QStringLiteral("20250315/tablolar.sqlite")), "yeni");
    writeBytes(folder.filePath(QStringLiteral("20250315.degistiriliyor/tablolar.sqlite")), "eski");
    maintenance::settleBackupFolder(tmp.path());
    EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("20250315/tablolar.sqlite"))), QByteArray("yeni"));
}

// A failed backup is no backup: nothing of it stays, an earlier backup of the same name stays as it
// was, and the staged copy never takes a name.
TEST_F(StagedBackups, AFailedBackupLeavesNothingAndKeepsTheEarlierOne)
{
    backUpOnRequest();
    const QStringList earlier = contents(day());
    // Spoils the live database of SUBE after the earlier backup was made. The bytes do not begin
    // with an SQLite header, so this company cannot be copied while the rest still can.
    writeBytes(databaseIn(program.companyFolder(QStringLiteral("SUBE"))), QByteArray(8192, 'z'));
    RecordingView view;
    kvtest::ScriptedMessagesScope boxes;
    // Only title and icon are matched here; the part of the text that matters is looked for after
    // the run.
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .icon = ui::Icon::Warning});
    const maintenance::BackupRun run = maintenance::BackupEngine(program.data(), hooks).otomatik_yedekle(view);
    // One damaged company must give one failure, not one for each part of the backup.
    ASSERT_EQ(run.failures.size(), 1);
    EXPECT_TRUE(boxes->shown()[0].message.text.contains(QStringLiteral("Yarım Kalan Yedek Silindi")));
    // The earlier backup has the same day, so it also has the name the new one would have taken;
    // equal contents show that it was not replaced.
    EXPECT_EQ(contents(day()), earlier);
    EXPECT_EQ(stagingLeft(), QStringList());
    // The closing timer must start after a failure too, and only once.
    EXPECT_EQ(view.timerStarts, 1);
}

// The restore's refusals of a two-company backup: each names the company, changes nothing in the
// program folder and writes nothing into the backup (the check makes no log file beside a
// database, also for a database in WAL mode).
TEST_F(StagedBackups, ARestoreRefusesABackupMissingAListedCompanyOrUnfinished)
{
    backUpOnRequest();
    const QString whole = day();
    // WAL mode is recorded in the database file, so it lasts after runSql closes its connection.
    // That close also removes the log files, so the backup starts without any, and one made by the
    // restore's check would appear in the comparison.
    const auto toWal = [](const QString& b) {
        for (const QString& f : {databaseIn(b), databaseIn(QDir(b).filePath(QStringLiteral("FIRMA1"))),
                                 databaseIn(QDir(b).filePath(QStringLiteral("SUBE")))})
            runSql(f, "PRAGMA journal_mode=WAL");
    };
    // Entries with a null says are expected to be taken, which shows that the check does not
    // simply refuse everything.
    struct Refusal {
        const char* what;
        std::function<void(const QString& backup)> spoil;
        const char* says;           // a piece of the refusal; nullptr: taken
        const char* name = nullptr; // the backup's folder name, when not its own
    };
    const Refusal cases[] = {
        {"the listed company's folder missing",
         [](const QString& b) { QDir(QDir(b).filePath(QStringLiteral("SUBE"))).removeRecursively(); },
         "SUBE İşyerinin Klasörü Bulunamadı"},
        {"the listed company's folder left empty",
         [](const QString& b) { QFile::remove(databaseIn(QDir(b).filePath(QStringLiteral("SUBE")))); },
         "SUBE İşyeri Klasöründe Veri Tabanı Bulunamadı"},
        {"the listed company's copy under way (the killed backup's state)",
         [](const QString& b) {
             // Only the unfinished file and its journal remain in the company's folder; the
             // finished name is absent, as when the first copy was cut off.
             const QString company = QDir(b).filePath(QStringLiteral("SUBE"));
             QFile::remove(databaseIn(company));
             writeBytes(databaseIn(company) + QStringLiteral(".yedekleniyor"), {});
             writeBytes(databaseIn(company) + QStringLiteral(".yedekleniyor-journal"), QByteArray(512, '\0'));
         },
         "Yedeklenmesi Yarım Kalmış"},
        {"the listed company's copy under way beside an older whole copy",
         [](const QString& b) {
             // The finished database stays in place here, so the leftover beside it must be enough
             // for a refusal.
             writeBytes(databaseIn(QDir(b).filePath(QStringLiteral("SUBE"))) + QStringLiteral(".yedekleniyor"),
                        QByteArray(4096, '\0'));
         },
         "Yedeklenmesi Yarım Kalmış"},
        {"the data root's copy under way",
         [](const QString& b) { writeBytes(databaseIn(b) + QStringLiteral(".yedekleniyor"), {}); },
         "Yedeklenmesi Yarım Kalmış"},
        {"the listed company holding the data root's database",
         [](const QString& b) {
             const QString company = databaseIn(QDir(b).filePath(QStringLiteral("SUBE")));
             QFile::remove(company);
             QFile::copy(databaseIn(b), company);
         },
         "SUBE Klasöründeki Veri Tabanı Bir İşyeri Veri Tabanı Değil"},
        {"a whole backup under a staging name", [](const QString&) {}, "Yedeklenmesi Yarım Kalmış",
         "20250316.yedekleniyor"},
        {"a whole backup moved aside for its successor", [](const QString&) {}, "Yedeklenmesi Yarım Kalmış",
         "20250316.degistiriliyor"},
        {"in WAL mode, the listed company's database cut short",
         [&](const QString& b) {
             // The mode is changed while the database is still whole; SQLite might not carry out
             // the statement on a shortened file.
             toWal(b);
             const QString file = databaseIn(QDir(b).filePath(QStringLiteral("SUBE")));
             writeBytes(file, readBytes(file).left(readBytes(file).size() / 2));
         },
         "SUBE İşyeri Klasöründeki Veri Tabanı Okunamıyor ya da Bozuk"},
        {"in WAL mode, whole", [&](const QString& b) { toWal(b); }, nullptr},
        {"whole", [](const QString&) {}, nullptr},
    };
    int n = 0;
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter moves here only for entries without a name of their own, and again at the
        // restore time below. The first entry therefore gets kopya1 and 10:02, the second kopya3
        // and 10:04, while a named entry moves it once. The eleventh ends at 10:20; minutes must
        // stay below 60 for a valid QTime.
        const QString backup =
            QDir(backupFolder).filePath(c.name ? QString::fromLatin1(c.name) : QStringLiteral("kopya%1").arg(++n));
        ASSERT_TRUE(kvtest::copyFolderTree(whole, backup));
        c.spoil(backup);
        // Listed after the damage, so that only changes made by the restore's check can show as a
        // difference.
        const QStringList backupBefore = contents(backup);
        const QStringList programBefore = entries(program.programFolder());
        const QStringList dataBefore = entries(program.dataRoot());

        const auto prepared =
            maintenance::prepareRestore(program.programFolder(), backup, QDateTime(kToday, QTime(10, ++n)));

        EXPECT_EQ(contents(backup), backupBefore) << "the backup is only read";
        EXPECT_EQ(entries(program.dataRoot()), dataBefore);
        // The two checks above hold for both outcomes. From here a taken backup is handled apart,
        // because its preparation adds entries to the program folder and the last comparison would
        // fail.
        if (!c.says) {
            ASSERT_TRUE(std::holds_alternative<maintenance::RestorePlan>(prepared))
                << std::get<QString>(prepared).toStdString();
            const auto& plan = std::get<maintenance::RestorePlan>(prepared);
            // The copy made for the swap is put through the same check as a backup, so a copy that
            // lost something on the way is noticed.
            EXPECT_FALSE(core::restoredFolderRefusal(QDir(program.programFolder()).filePath(plan.restoredName)));
            // Copy and swap file are cleared away, so the next entry does not begin with a restore
            // already waiting.
            QDir(QDir(program.programFolder()).filePath(plan.restoredName)).removeRecursively();
            QFile::remove(QDir(program.programFolder()).filePath(QString::fromLatin1(core::kRestoreSwapFile)));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<QString>(prepared));
        const QString why = std::get<QString>(prepared);
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << why.toStdString();
        EXPECT_TRUE(why.endsWith(QStringLiteral("Verileriniz Değiştirilmedi."))) << why.toStdString();
        // Reached only by refused entries: neither a restored copy nor a swap file may have
        // appeared.
        EXPECT_EQ(entries(program.programFolder()), programBefore);
    }
}
