#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

#ifdef __linux__
#include <sys/stat.h>
#include <unistd.h>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "app/program/program.h"
#include "core/data/table_walk.h"
#include "core/forms/Menu_U.h"
#include "core/startup/startup.h"
#include "db/database.h"
#include "db/query.h"
#include "program_start.h"

// The engine keeps its record locks on every database the program has open for as long as it has
// it open. A lock lost (another handle of the file closed in this process) lets any other program
// that reads the file take the write-ahead log for abandoned and delete it, and what the program
// writes next goes to a deleted file: gone at the next crash.

namespace {

// The processes holding a lock on a file, as the kernel lists them.
QList<qint64> lockHolders(const QString& file)
{
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return {};
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<qint64> holders;
    // "1: POSIX  ADVISORY  READ 15490 fe:00:10952868 1073741826 1073742335"
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 6 || parts.at(1) != "POSIX")
            continue;
        const QByteArray device = parts.at(5);
        if (device.mid(device.lastIndexOf(':') + 1).toULongLong() == quint64(info.st_ino))
            holders << parts.at(4).toLongLong();
    }
    return holders;
}

QString databaseFile(const QString& folder)
{
    return QDir(folder).filePath(QLatin1String(db::Database::kFileName));
}

void run(const db::Database& database, const QString& sql)
{
    db::Query(database, sql).exec();
}

void noAutomaticBackup(const db::Database& root)
{
    run(root, QStringLiteral("UPDATE g_ayar SET OTOMATIKYEDEKLEME_AKTIF = 0"));
}

bool waitForFile(const QString& path, const QProcess& process)
{
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && !QFileInfo::exists(path) && process.state() == QProcess::Running)
        QThread::msleep(20);
    return QFileInfo::exists(path);
}

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(DatabaseLocks, TheProgramHoldsItsLockOnEveryDatabaseItHasOpenAfterStartUp)
{
    if (!QFileInfo::exists(QStringLiteral("/proc/locks")))
        GTEST_SKIP() << "the kernel lists no locks here";
    kvtest::ProgramFolderFixture folder;
    kvtest::settingsSaved(folder);
    noAutomaticBackup(folder.rootDatabase());
    core::tum_tablolari_kapat(folder.data(), folder.data2());

    kvtest::ScriptedMessagesScope boxes;
    app::Program program(folder.programFolder());
    ASSERT_EQ(program.mainForm().runStartup(), core::ShowEnd::Completed);
    for (const QString& database : {databaseFile(folder.dataRoot()), databaseFile(folder.companyFolder())}) {
        SCOPED_TRACE(database.toStdString());
        EXPECT_TRUE(lockHolders(database).contains(qint64(::getpid())));
    }
}

// The saving side of the next test, run as a process of its own: starts the program on the folder
// it is given, saves a record, waits until another process has read the database, saves a second
// record and waits to be killed.
TEST(DatabaseLocks, DISABLED_SavingProgram)
{
    const QString programFolder = qEnvironmentVariable("KALVEROS_LOCK_TEST_FOLDER");
    ASSERT_FALSE(programFolder.isEmpty());
    const QDir marks(qEnvironmentVariable("KALVEROS_LOCK_TEST_SIGNALS"));
    kvtest::ScriptedMessagesScope boxes;
    app::Program program(programFolder);
    ASSERT_EQ(program.mainForm().runStartup(), core::ShowEnd::Completed);
    const db::Database company = db::Database::open(core::programFolders().companyFolder(QStringLiteral("FIRMA1")));
    run(company, QStringLiteral("INSERT INTO cari (CARIKODU, ADI) VALUES ('C-1', 'Önce Kaydedilen')"));
    touch(marks.filePath(QStringLiteral("saved-first")));
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && !QFileInfo::exists(marks.filePath(QStringLiteral("read"))))
        QThread::msleep(20);
    run(company, QStringLiteral("INSERT INTO cari (CARIKODU, ADI) VALUES ('C-2', 'Sonra Kaydedilen')"));
    touch(marks.filePath(QStringLiteral("saved-second")));
    QThread::sleep(60);
}

TEST(DatabaseLocks, RecordsSavedBeforeAndAfterAnotherProcessReadTheDatabaseSurviveAKill)
{
    if (!QFileInfo::exists(QStringLiteral("/proc/locks")))
        GTEST_SKIP() << "the kernel lists no locks here";
    QTemporaryDir marksDir;
    const QDir marks(marksDir.path());
    // Company tables left closed: this process then keeps no connection to the company.
    kvtest::ProgramFolderFixture folder({.openTables = false});
    kvtest::settingsSaved(folder);
    noAutomaticBackup(folder.rootDatabase());
    const QString companyFile = databaseFile(folder.companyFolder());
    core::tum_tablolari_kapat(folder.data(), folder.data2());
    // This process keeps no handle of the company: the reader below is then another program to the
    // saving one in every way.
    ASSERT_FALSE(lockHolders(companyFile).contains(qint64(::getpid())));

    QProcess saving;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KALVEROS_LOCK_TEST_FOLDER"), folder.programFolder());
    env.insert(QStringLiteral("KALVEROS_LOCK_TEST_SIGNALS"), marks.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    saving.setProcessEnvironment(env);
    saving.setProcessChannelMode(QProcess::MergedChannels);
    saving.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=DatabaseLocks.DISABLED_SavingProgram"),
                  QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(saving.waitForStarted(10000));
    ASSERT_TRUE(waitForFile(marks.filePath(QStringLiteral("saved-first")), saving))
        << saving.readAll().toStdString();

    // Another program reads the database (as a viewer, a backup tool or the sqlite3 shell would) and
    // closes it.
    {
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(companyFile).constData(), &reader, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* count = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT count(*) FROM cari", -1, &count, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(count), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(count, 0), 1);
        sqlite3_finalize(count);
        sqlite3_close(reader);
    }
    touch(marks.filePath(QStringLiteral("read")));
    ASSERT_TRUE(waitForFile(marks.filePath(QStringLiteral("saved-second")), saving))
        << saving.readAll().toStdString();
    saving.kill();
    saving.waitForFinished(10000);

    db::Query saved(folder.companyDatabase(), QStringLiteral("SELECT CARIKODU FROM cari ORDER BY CARIKODU"));
    saved.open();
    QStringList codes;
    for (saved.first(); !saved.eof(); saved.next())
        codes << saved.field(0).asString();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("C-1"), QStringLiteral("C-2")}));
}

#endif // __linux__
