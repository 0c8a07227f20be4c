#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "db/database.h"

// The real program started on an empty program folder (KALVEROS_PROGRAM_FOLDER, a test-only
// setting): it takes the single-instance lock in that folder (the hidden ".QX1.lock" beside the data
// root) and makes the data root from the template beside it. The second-instance refusal itself is tested on the guard (main_form_test):
// a refused second process waits on its message box, which a test cannot answer across processes.
TEST(ProgramBinary, StartsOnAnEmptyProgramFolderHoldingTheLock)
{
    const QString binary = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/kalveros"));
    if (!QFileInfo::exists(binary))
        GTEST_SKIP() << "the program is not built beside the tests";
    QTemporaryDir program;
    const QDir folder(program.path());
    kvtest::ProgramFolderFixture::makeTemplate(folder.filePath(QStringLiteral("freedb")));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KALVEROS_PROGRAM_FOLDER"), program.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(binary, {});
    ASSERT_TRUE(process.waitForStarted(10000));

    const QString lock = folder.filePath(QStringLiteral(".QX1.lock"));
    const QString rootDatabase = folder.filePath(QStringLiteral("DATA/tablolar.sqlite"));
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && !(QFileInfo::exists(lock) && QFileInfo::exists(rootDatabase))
           && process.state() == QProcess::Running)
        QThread::msleep(50);
    // The copy of the template becomes the data root once the company tables are dropped from it
    // (while the copy is still being written the file may show no tables at all).
    auto rootTables = [&] { return db::Database::open(folder.filePath(QStringLiteral("DATA"))).tables(); };
    auto copied = [&] {
        if (!QFileInfo::exists(rootDatabase))
            return false;
        const QStringList tables = rootTables();
        return tables.contains(QStringLiteral("isyeri")) && !tables.contains(QStringLiteral("stok"));
    };
    while (!deadline.hasExpired() && !copied() && process.state() == QProcess::Running)
        QThread::msleep(50);
    EXPECT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(lock));
    ASSERT_TRUE(QFileInfo::exists(rootDatabase));
    process.kill();
    process.waitForFinished(10000);

    const QStringList tables = rootTables();
    EXPECT_TRUE(tables.contains(QStringLiteral("isyeri")));
    EXPECT_FALSE(tables.contains(QStringLiteral("stok")));
}
