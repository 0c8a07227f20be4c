// One running copy per data root, not per program folder: two program folders whose DATA is one
// folder (a symbolic link to the other's DATA, or a bind mount of it), each with its own runtime
// folder, find one lock; the second is refused with the program's message before it writes
// anything. The first copy is a child process (this test program running the disabled test below).

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>

#include "../support/folder_files.h"
#include "../support/scripted_messages_scope.h"
#include "core/startup/single_instance_guard.h"

namespace {

const char* const kFolderVariable = "KALVEROS_DATA_ROOT_LOCK_FOLDER";

enum class SharedBy { Link, BindMount };

struct SharedCase {
    const char* name;
    SharedBy how;
};

void PrintTo(const SharedCase& c, std::ostream* os)
{
    *os << c.name;
}

class OneDataRoot : public ::testing::TestWithParam<SharedCase> { };

// Makes `program`/DATA lead to `data`; false when the machine does not allow it (a bind mount).
bool shareData(const QString& program, const QString& data, SharedBy how)
{
    const QString there = QDir(program).filePath(QStringLiteral("DATA"));
    if (how == SharedBy::Link)
        return QFile::link(data, there);
    return QDir().mkdir(there)
        && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), data, there}) == 0;
}

} // namespace

TEST(DataRootLockChild, DISABLED_HoldsTheProgramsLocks)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    ASSERT_FALSE(folder.isEmpty());
    core::ProgramLocks locks(folder);
    kvtest::ScriptedMessagesScope boxes;
    ASSERT_FALSE(locks.startRefusal().has_value());
    std::cout << "held" << std::endl;
    QThread::sleep(60);
}

TEST_P(OneDataRoot, ASecondProgramFolderOnTheSameDataIsRefusedBeforeItWritesAnything)
{
    const SharedCase& c = GetParam();
    QTemporaryDir first;
    QTemporaryDir second;
    QTemporaryDir firstRuntime;
    QTemporaryDir secondRuntime;
    const QString data = QDir(first.path()).filePath(QStringLiteral("DATA"));
    ASSERT_TRUE(QDir().mkdir(data));
    ASSERT_TRUE(kvtest::writeFileBytes(QDir(data).filePath(QStringLiteral("tablolar.sqlite")), "veri"));
    if (!shareData(second.path(), data, c.how))
        GTEST_SKIP() << "no bind mount on this machine";
    struct Unmount {
        QString folder;
        ~Unmount()
        {
            if (!folder.isEmpty())
                QProcess::execute(QStringLiteral("umount"), {folder});
        }
    } unmount{c.how == SharedBy::BindMount ? QDir(second.path()).filePath(QStringLiteral("DATA")) : QString()};

    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFolderVariable), first.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), firstRuntime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    holder.setProcessEnvironment(env);
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=DataRootLockChild.DISABLED_HoldsTheProgramsLocks"),
                  QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(holder.waitForStarted(10000));
    QByteArray out;
    const QDeadlineTimer ready(30000);
    while (!out.contains("held") && !ready.hasExpired() && holder.state() == QProcess::Running) {
        holder.waitForReadyRead(20);
        out += holder.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("held")) << holder.readAllStandardError().toStdString();

    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(secondRuntime.path()));
    const QStringList secondBefore = kvtest::folderContents(second.path());
    {
        core::ProgramLocks locks(second.path());
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi"),
                                              .text = QStringLiteral("VORKANTIS Programınız Zaten Çalışıyor."),
                                              .icon = ui::Icon::Information});
        EXPECT_EQ(locks.startRefusal(), std::optional<int>(core::kSecondInstanceExitCode));
    }
    EXPECT_EQ(kvtest::folderContents(second.path()), secondBefore) << "the refused copy wrote nothing";

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    {
        core::ProgramLocks locks(second.path());
        kvtest::ScriptedMessagesScope boxes;
        EXPECT_FALSE(locks.startRefusal().has_value()) << "the dead copy's lock went with it";
    }
    if (runtimeBefore.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);
}

INSTANTIATE_TEST_SUITE_P(Sharing, OneDataRoot,
                         ::testing::Values(SharedCase{"Link", SharedBy::Link}, SharedCase{"BindMount", SharedBy::BindMount}),
                         [](const ::testing::TestParamInfo<SharedCase>& info) { return std::string(info.param.name); });

// The start's restore swap puts another folder in the data root's place: the running copy takes
// that folder's lock too, so a copy started afterwards through a link finds it taken.
TEST(DataRootLock, TheFolderTheSwapPutsInPlaceIsLockedToo)
{
    QTemporaryDir first;
    QTemporaryDir second;
    const QDir program(first.path());
    ASSERT_TRUE(program.mkdir(QStringLiteral("DATA")));
    ASSERT_TRUE(program.mkdir(QStringLiteral("DATA_YEDEKTEN_20250315_120000")));
    ASSERT_TRUE(QFile::link(program.filePath(QStringLiteral("DATA")), QDir(second.path()).filePath(QStringLiteral("DATA"))));
    kvtest::ScriptedMessagesScope boxes;
    core::ProgramLocks running(first.path());
    ASSERT_FALSE(running.startRefusal().has_value());
    EXPECT_FALSE(running.refusalAfterSwap().has_value()) << "no swap: the same folder";

    // The swap, as the start makes it.
    ASSERT_TRUE(QDir().rename(program.filePath(QStringLiteral("DATA")), program.filePath(QStringLiteral("DATA_ONCEKI"))));
    ASSERT_TRUE(QDir().rename(program.filePath(QStringLiteral("DATA_YEDEKTEN_20250315_120000")),
                              program.filePath(QStringLiteral("DATA"))));
    EXPECT_FALSE(running.refusalAfterSwap().has_value());

    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("VORKANTIS Programınız Zaten Çalışıyor.")});
    EXPECT_EQ(core::ProgramLocks(second.path()).startRefusal(), std::optional<int>(core::kSecondInstanceExitCode));
}
