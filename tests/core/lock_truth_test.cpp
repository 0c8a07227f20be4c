// The start's lock tells the truth: only a lock another holder has gives "VORKANTIS Programınız
// Zaten Çalışıyor."; a link, a folder or a read-only disk at the lock's place is told as what it
// is, with what to do, and a link's target is never opened, made or changed.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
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

// A program folder on a read-only disk that already holds the lock file: the lock is taken on the
// file opened for reading (no running copy is claimed), and a second copy is still refused; the
// start goes on to tell the data root that cannot be written.
TEST(LockTruthReadOnly, AnExistingLockFileOnAReadOnlyDiskStillLocks)
{
    QTemporaryDir program;
    ASSERT_TRUE(kvtest::writeFileBytes(QDir(program.path()).filePath(QStringLiteral(".QX1.lock")), QByteArray()));
    kvtest::ReadOnlyFolder readOnly(program.path());
    if (!readOnly.ok())
        GTEST_SKIP() << "no read-only mount on this machine";
    const auto first = core::programInstanceLock(program.path());
    kvtest::ScriptedMessagesScope boxes;
    EXPECT_FALSE(core::startRefusal(*first).has_value());
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(core::programInstanceLock(program.path())->tryAcquire().outcome, platform::LockOutcome::HeldByAnother);
}
