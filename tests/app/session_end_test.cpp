#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>

#include "../support/program_folder_fixture.h"
#include "core/data/table_walk.h"
#include "db/database.h"
#include "db/query.h"
#include "program_start.h"

// A logout or shutdown (SIGTERM, SIGHUP) asks the real program to close the way its window's
// close does: during the day's automatic backup the backup finishes (its notice shown) and is put
// in place with its date stored, no staging folder left behind; at any other time the program
// closes cleanly (the company's in-use mark cleared), instead of ending in the middle of its work.

namespace {

struct SessionEndCase {
    const char* name;
    int signalNumber;
    bool duringBackup;
};

void PrintTo(const SessionEndCase& c, std::ostream* os)
{
    *os << c.name;
}

class SessionEnd : public ::testing::TestWithParam<SessionEndCase> { };

QString dayName()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

QDate storedBackupDate(const db::Database& root)
{
    db::Query q(root, QStringLiteral("SELECT SONYEDEKTARIHI FROM g_ayar"));
    q.open();
    return q.isEmpty() ? QDate() : q.field(0).asDate();
}

} // namespace

TEST_P(SessionEnd, TheProgramClosesAsItsWindowsCloseDoes)
{
    const SessionEndCase& c = GetParam();
    const QString binary = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/kalveros"));
    if (!QFileInfo::exists(binary))
        GTEST_SKIP() << "the program is not built beside the tests";
    kvtest::ProgramFolderFixture folder;
    kvtest::settingsSaved(folder);
    db::Database company = folder.companyDatabase();
    // A company of some 200 MB: its copy takes long enough to be caught in the middle.
    company.execute(QStringLiteral("CREATE TABLE agirlik (veri BLOB)"));
    company.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                                   "INSERT INTO agirlik SELECT randomblob(1024 * 1024) FROM n"));
    core::tum_tablolari_kapat(folder.data(), folder.data2());
    const QDir backups(QDir(folder.programFolder()).filePath(QStringLiteral("backups")));
    const QString staging = backups.filePath(dayName() + QStringLiteral(".yedekleniyor"));
    const QString published = backups.filePath(dayName());

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KALVEROS_PROGRAM_FOLDER"), folder.programFolder());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(binary, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    QDeadlineTimer deadline(120000);
    const auto waitFor = [&](const std::function<bool()>& done) {
        while (!deadline.hasExpired() && !done() && process.state() == QProcess::Running)
            QThread::msleep(2);
        return done();
    };
    if (c.duringBackup) {
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(staging); })) << process.readAllStandardError().toStdString();
    } else {
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(published) && !QFileInfo::exists(staging); }));
        QThread::msleep(500); // the window closes and the program is idle
    }
    ASSERT_TRUE(company.inUseMark()) << "the program works on the company";
    ASSERT_EQ(::kill(pid_t(process.processId()), c.signalNumber), 0);
    ASSERT_TRUE(process.waitForFinished(120000));

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "the program closed, it was not ended by the signal";
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(company.inUseMark()) << "a clean close";
    EXPECT_FALSE(QFileInfo::exists(staging)) << "no staging folder left";
    EXPECT_TRUE(QFileInfo::exists(QDir(published).filePath(QStringLiteral("FIRMA1/tablolar.sqlite"))))
        << "the day's backup was finished and put in place";
    EXPECT_EQ(storedBackupDate(folder.rootDatabase()), QDate::currentDate()) << "and its date stored";
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SessionEnd,
    ::testing::Values(SessionEndCase{"TermDuringTheBackup", SIGTERM, true},
                      SessionEndCase{"HangUpDuringTheBackup", SIGHUP, true},
                      SessionEndCase{"TermWhenIdle", SIGTERM, false}),
    [](const ::testing::TestParamInfo<SessionEndCase>& info) { return std::string(info.param.name); });
