// One copy of the program per data root, whoever starts it: the lock is held with the program's
// data, not in the user's runtime folder, so a second login (another XDG_RUNTIME_DIR) on the same
// program folder is refused with the program's message; the kernel releases it when the first
// copy dies, however it dies; another program folder is another data root. The first copy is a
// child process (this test program running the disabled test below).

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>

#include "../support/scripted_messages_scope.h"
#include "core/startup/single_instance_guard.h"
#include "platform/single_instance.h"

namespace {

const char* const kFolderVariable = "KALVEROS_SINGLE_COPY_FOLDER";

} // namespace

TEST(SingleCopyChild, DISABLED_HoldsTheProgramFolder)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    ASSERT_FALSE(folder.isEmpty());
    const auto lock = core::programInstanceLock(folder);
    ASSERT_TRUE(lock->acquire());
    std::cout << "held" << std::endl;
    QThread::sleep(60);
}

TEST(SingleCopy, ASecondLoginOnTheSameDataRootIsRefusedUntilTheFirstCopyDies)
{
    QTemporaryDir program;
    QTemporaryDir otherProgram;
    QTemporaryDir firstRuntime;
    QTemporaryDir secondRuntime;
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFolderVariable), program.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), firstRuntime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(env);
    first.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SingleCopyChild.DISABLED_HoldsTheProgramFolder"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(first.waitForStarted(10000));
    QByteArray out;
    const QDeadlineTimer ready(30000);
    while (!out.contains("held") && !ready.hasExpired() && first.state() == QProcess::Running) {
        first.waitForReadyRead(20);
        out += first.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("held")) << first.readAllStandardError().toStdString();

    // This process is the second login: its own runtime folder.
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(secondRuntime.path()));
    {
        const auto second = core::programInstanceLock(program.path());
        EXPECT_EQ(QFileInfo(second->lockFilePath()).absolutePath(), QDir(program.path()).absolutePath());
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Ok,
                             {.title = QStringLiteral("Bilgi"),
                              .text = QStringLiteral("VORKANTIS Programınız Zaten Çalışıyor."),
                              .icon = ui::Icon::Information});
        EXPECT_TRUE(core::refuseSecondInstance(*second));
    }
    {
        // Another program folder is another data root.
        const auto elsewhere = core::programInstanceLock(otherProgram.path());
        EXPECT_TRUE(elsewhere->acquire());
    }

    first.kill(); // SIGKILL: no destructor of the first copy runs
    ASSERT_TRUE(first.waitForFinished(10000));
    {
        const auto second = core::programInstanceLock(program.path());
        EXPECT_TRUE(second->acquire()) << "the kernel released the dead copy's lock";
        const auto third = core::programInstanceLock(program.path());
        EXPECT_FALSE(third->acquire()) << "and the second copy holds it now";
    }
    if (runtimeBefore.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);
}
