// The start's lock tells the truth: only a lock another holder has gives "VORKANTIS Programınız
// Zaten Çalışıyor."; a link, a folder or a read-only disk at the lock's place is told as what it
// is, with what to do, and a link's target is never opened, made or changed.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

#include "../support/folder_files.h"
#include "../support/read_only_folder.h"
#include "../support/scripted_messages_scope.h"
#include "core/startup/single_instance_guard.h"
#include "platform/single_instance.h"

namespace {

enum class AtLockPlace { HeldBySecondHolder, DanglingLink, LinkToFile, Folder, ReadOnlyFolder };

struct LockCase {
    const char* name;
    AtLockPlace place;
    platform::LockOutcome outcome;
    int exitCode;
    QString title;
    QString textPart; // the message holds this
};

void PrintTo(const LockCase& c, std::ostream* os)
{
    *os << c.name;
}

class LockTruth : public ::testing::TestWithParam<LockCase> { };

// True when this process can take the kernel's lock on `file` at once: nobody holds it.
bool nobodyLocks(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

} // namespace

TEST_P(LockTruth, OnlyAnotherHolderIsToldAsARunningCopy)
{
    const LockCase& c = GetParam();
    QTemporaryDir program;
    QTemporaryDir elsewhere;
    const QString lock = QDir(program.path()).filePath(QStringLiteral(".QX1.lock"));
    const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("hedef"));
    std::unique_ptr<platform::SingleInstance> first;
    std::optional<kvtest::ReadOnlyFolder> readOnly;
    switch (c.place) {
    case AtLockPlace::HeldBySecondHolder:
        first = core::programInstanceLock(program.path()); // another open of the file holds it
        ASSERT_TRUE(first->acquire());
        break;
    case AtLockPlace::DanglingLink: ASSERT_TRUE(QFile::link(target, lock)); break;
    case AtLockPlace::LinkToFile:
        ASSERT_TRUE(kvtest::writeFileBytes(target, "hedef dosya"));
        ASSERT_TRUE(QFile::link(target, lock));
        break;
    case AtLockPlace::Folder: ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral(".QX1.lock"))); break;
    case AtLockPlace::ReadOnlyFolder:
        readOnly.emplace(program.path());
        if (!readOnly->ok())
            GTEST_SKIP() << "no read-only mount on this machine";
        break;
    }
    const QByteArray targetBefore = kvtest::readFileBytes(target);

    const auto second = core::programInstanceLock(program.path());
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok, {.title = c.title});
    const std::optional<int> refused = core::startRefusal(*second);

    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, c.exitCode);
    ASSERT_EQ(boxes->shown().size(), 1U);
    EXPECT_TRUE(boxes->shown()[0].message.text.contains(c.textPart))
        << boxes->shown()[0].message.text.toStdString();
    EXPECT_EQ(boxes->shown()[0].message.icon,
              c.outcome == platform::LockOutcome::HeldByAnother ? ui::Icon::Information : ui::Icon::Error);
    EXPECT_EQ(platform::SingleInstance(QStringLiteral("QX1"), program.path(), true).tryAcquire().outcome,
              c.outcome == platform::LockOutcome::HeldByAnother ? platform::LockOutcome::HeldByAnother : c.outcome);

    // A link's target is never made, written or locked.
    EXPECT_EQ(kvtest::readFileBytes(target), targetBefore);
    if (c.place == AtLockPlace::DanglingLink)
        EXPECT_FALSE(QFileInfo::exists(target));
    if (c.place == AtLockPlace::LinkToFile)
        EXPECT_TRUE(nobodyLocks(target));
    EXPECT_EQ(QFileInfo(lock).isSymLink(), c.outcome == platform::LockOutcome::IsLink) << "the link stays as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Places, LockTruth,
    ::testing::Values(
        LockCase{"HeldBySecondHolder", AtLockPlace::HeldBySecondHolder, platform::LockOutcome::HeldByAnother, 0,
                 QStringLiteral("Bilgi"), QStringLiteral("VORKANTIS Programınız Zaten Çalışıyor.")},
        LockCase{"DanglingLink", AtLockPlace::DanglingLink, platform::LockOutcome::IsLink, 1, QStringLiteral("Hata"),
                 QStringLiteral("Bir Bağlantı (Kısayol)")},
        LockCase{"LinkToFile", AtLockPlace::LinkToFile, platform::LockOutcome::IsLink, 1, QStringLiteral("Hata"),
                 QStringLiteral("Bir Bağlantı (Kısayol)")},
        LockCase{"Folder", AtLockPlace::Folder, platform::LockOutcome::NotAFile, 1, QStringLiteral("Hata"),
                 QStringLiteral("Bir Klasör (Dosya Değil)")},
        LockCase{"ReadOnlyFolder", AtLockPlace::ReadOnlyFolder, platform::LockOutcome::ReadOnlyDisk, 1,
                 QStringLiteral("Hata"), QStringLiteral("Salt Okunur Bir Diskte")}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

// The failures a test run as root cannot make on its own (a user without the right to write the
// program folder, a full disk) are told by the system's error number at the open, each in its own
// words; nothing but a held lock is a running copy.
TEST(LockTruthDecision, EachOpenFailureIsToldAsWhatItIs)
{
    QTemporaryDir program;
    const QString lock = QDir(program.path()).filePath(QStringLiteral(".QX1.lock"));
    const QFileInfo nothingThere(lock);
    struct Row {
        int error;
        platform::LockOutcome outcome;
        QString textPart;
    };
    const Row rows[] = {
        {EACCES, platform::LockOutcome::NoPermission, QStringLiteral("Program Klasörüne Yazma İzni Yok")},
        {EPERM, platform::LockOutcome::NoPermission, QStringLiteral("Program Klasörüne Yazma İzni Yok")},
        {EROFS, platform::LockOutcome::ReadOnlyDisk, QStringLiteral("Salt Okunur Bir Diskte")},
        {ENOSPC, platform::LockOutcome::DiskFull, QStringLiteral("Diskte Yer Kalmadı")},
        {ELOOP, platform::LockOutcome::IsLink, QStringLiteral("Bir Bağlantı (Kısayol)")},
        {EISDIR, platform::LockOutcome::NotAFile, QStringLiteral("Bir Klasör (Dosya Değil)")},
        {EIO, platform::LockOutcome::OtherError, QStringLiteral("Açılamadı (")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.error);
        const platform::LockOutcome outcome = platform::classifyLockFailure(row.error, nothingThere);
        EXPECT_EQ(outcome, row.outcome);
        const QString text = core::lockProblemText({outcome, row.error}, lock);
        EXPECT_TRUE(text.contains(row.textPart)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Zaten Çalışıyor")));
    }
    EXPECT_TRUE(core::lockProblemText({platform::LockOutcome::HeldByAnother, 0}, lock).isEmpty());
}

// A program folder this process may not write is told the same way whether the lock file is there
// already (and opens, for reading) or not: before any screen, with the folder's reason, never a
// start that goes on to fail at its first write. A test run as root cannot be a user without the
// right to write: that case runs in a child process that gives root up for "nobody".
enum class Unwritable { ReadOnlyMount, NoRightToWrite };

struct UnwritableCase {
    const char* name;
    Unwritable how;
    bool lockFileThere;
};

void PrintTo(const UnwritableCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnwritableProgramFolder : public ::testing::TestWithParam<UnwritableCase> { };

const char* const kChildFolder = "KALVEROS_LOCK_TRUTH_FOLDER";

// The child: the start's lock on the folder it is given, its exit code and message on stdout.
TEST(UnwritableProgramFolderChild, DISABLED_TellsTheLock)
{
    const QString folder = qEnvironmentVariable(kChildFolder);
    ASSERT_FALSE(folder.isEmpty());
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok, {});
    const std::optional<int> refused = core::startRefusal(*core::programInstanceLock(folder));
    std::cout << "exit=" << refused.value_or(-1) << "\ntext="
              << (boxes->shown().empty() ? QByteArray() : boxes->shown()[0].message.text.toUtf8().toBase64()).constData()
              << std::endl;
}

TEST_P(UnwritableProgramFolder, IsToldTheSameWithOrWithoutALockFile)
{
    const UnwritableCase& c = GetParam();
    QTemporaryDir program;
    const QString lock = QDir(program.path()).filePath(QStringLiteral(".QX1.lock"));
    if (c.lockFileThere)
        ASSERT_TRUE(kvtest::writeFileBytes(lock, QByteArray()));
    int exitCode = -1;
    QString text;
    platform::LockOutcome outcome = platform::LockOutcome::ReadOnlyDisk;
    std::optional<kvtest::ReadOnlyFolder> readOnly;
    if (c.how == Unwritable::ReadOnlyMount) {
        readOnly.emplace(program.path());
        if (!readOnly->ok())
            GTEST_SKIP() << "no read-only mount on this machine";
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Hata"), .icon = ui::Icon::Error});
        exitCode = core::startRefusal(*core::programInstanceLock(program.path())).value_or(-1);
        ASSERT_EQ(boxes->shown().size(), 1U);
        text = boxes->shown()[0].message.text;
    } else {
        outcome = platform::LockOutcome::NoPermission;
        ASSERT_TRUE(QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildFolder), program.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), QDir::tempPath());
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        child.setProcessEnvironment(env);
        if (::geteuid() == 0) {
            // Root writes any folder: the child becomes "nobody" before it runs.
            child.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(77);
            });
        }
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=UnwritableProgramFolderChild.DISABLED_TellsTheLock"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForFinished(60000));
        if (child.exitCode() == 77)
            GTEST_SKIP() << "this machine does not let a test give root up";
        const QByteArray out = child.readAllStandardOutput();
        const QRegularExpressionMatch exit = QRegularExpression(QStringLiteral("exit=(-?\\d+)")).match(QString::fromUtf8(out));
        const QRegularExpressionMatch shown = QRegularExpression(QStringLiteral("text=(\\S*)")).match(QString::fromUtf8(out));
        ASSERT_TRUE(exit.hasMatch() && shown.hasMatch()) << out.toStdString() << child.readAllStandardError().toStdString();
        exitCode = exit.captured(1).toInt();
        text = QString::fromUtf8(QByteArray::fromBase64(shown.captured(1).toLatin1()));
    }

    EXPECT_EQ(exitCode, core::kLockUnusableExitCode);
    EXPECT_EQ(text, core::lockProblemText({outcome, 0}, lock)) << "the same words with or without the lock file";
    EXPECT_FALSE(text.contains(QStringLiteral("Zaten Çalışıyor")));
    EXPECT_EQ(QFileInfo::exists(lock), c.lockFileThere) << "nothing is made in the folder";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnwritableProgramFolder,
    ::testing::Values(UnwritableCase{"ReadOnlyDiskWithoutLockFile", Unwritable::ReadOnlyMount, false},
                      UnwritableCase{"ReadOnlyDiskWithLockFile", Unwritable::ReadOnlyMount, true},
                      UnwritableCase{"NoRightToWriteWithoutLockFile", Unwritable::NoRightToWrite, false},
                      UnwritableCase{"NoRightToWriteWithLockFile", Unwritable::NoRightToWrite, true}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.name); });
