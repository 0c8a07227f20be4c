/*
 * Builds the start-up locks and turns a failed attempt into a message and an exit code.
 * ProgramLocks tries the data root first and the program folder's lock file second, then checks
 * the data root again after a restore swap. Results travel as an optional exit code, where nullopt
 * means the start goes on. The two locks differ in strictness: the data root refuses only when
 * another process holds it, while the lock file refuses on any failure.
 */
#include "core/startup/single_instance_guard.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

#include "core/data/program_folders.h"
#include "core/startup/globals.h"
#include "platform/folder_lock.h"
#include "platform/single_instance.h"
#include "platform/write_access.h"
#include "ui/messages.h"

namespace core {

std::unique_ptr<platform::SingleInstance> programInstanceLock(const QString& programFolder)
{
    return std::make_unique<platform::SingleInstance>(kApplicationName, programFolder, true);
}

// The first two outcomes give an empty text, so startRefusal deals with a lock held by another
// copy before it asks for one. Only the general text at the end uses attempt.error; the other
// cases are told from the outcome alone.
QString lockProblemText(const platform::LockAttempt& attempt, const QString& lockFile)
{
    const QString file = QDir::toNativeSeparators(lockFile);
    const QString folder = QDir::toNativeSeparators(QFileInfo(lockFile).absolutePath());
    switch (attempt.outcome) {
    case platform::LockOutcome::Held:
    case platform::LockOutcome::HeldByAnother: return {};
    case platform::LockOutcome::IsLink:
        return QStringLiteral("Programın Kilit Dosyası Açılamadı: ") + file
            + QStringLiteral(" Bir Bağlantı (Kısayol).\r\rProgram bu bağlantıyı izlemez ve gösterdiği dosyaya "
                             "dokunmaz. Bağlantıyı silip programı yeniden açınız.");
    case platform::LockOutcome::NotAFile:
        return QStringLiteral("Programın Kilit Dosyası Açılamadı: ") + file
            + QStringLiteral(" Bir Klasör (Dosya Değil).\r\rBu klasörü başka bir yere taşıyıp ya da silip programı "
                             "yeniden açınız.");
    case platform::LockOutcome::ReadOnlyDisk:
        return QStringLiteral("Programın Kilit Dosyası Oluşturulamadı: ") + folder
            + QStringLiteral(" Program Klasörü Salt Okunur Bir Diskte.\r\rProgramı yazılabilir bir diskteki "
                             "klasöre kurunuz ya da diski yazılabilir olarak bağlayıp programı yeniden açınız.");
    case platform::LockOutcome::NoPermission:
        return QStringLiteral("Programın Kilit Dosyası ") + file
            + QStringLiteral(" Oluşturulamadı: Bu Kullanıcının ") + folder
            + QStringLiteral(" Program Klasörüne Yazma İzni Yok.\r\rProgram klasörüne yazma izni veriniz ya da "
                             "programı bu izni olan bir kullanıcıyla açınız.");
    case platform::LockOutcome::DiskFull:
        return QStringLiteral("Programın Kilit Dosyası ") + file
            + QStringLiteral(" Oluşturulamadı: Program Klasörünün Bulunduğu Diskte Yer Kalmadı.\r\rDiskte yer "
                             "açıp programı yeniden açınız.");
    case platform::LockOutcome::OtherError: break;
    }
    // strerror gives bytes in the locale's encoding, hence fromLocal8Bit; the reason in brackets
    // is the system's own wording.
    return QStringLiteral("Programın Kilit Dosyası ") + file + QStringLiteral(" Açılamadı (")
        + QString::fromLocal8Bit(std::strerror(attempt.error))
        + QStringLiteral(").\r\rProgram klasörünü ve izinlerini kontrol edip programı yeniden açınız.");
}

namespace {

// The returned optional holds 0, which still counts as a refusal: callers must test whether it has
// a value, not the number.
std::optional<int> runningCopy()
{
    ui::messages().information(QStringLiteral("Bilgi"), QStringLiteral("VORKANTIS Programınız Zaten Çalışıyor."));
    return kSecondInstanceExitCode;
}

} // namespace

std::optional<int> startRefusal(platform::SingleInstance& instance)
{
    platform::LockAttempt attempt = instance.tryAcquire();
    if (attempt.outcome == platform::LockOutcome::Held) {
        // A lock file that is there already opens (for reading, on a read-only disk or for a user
        // who may not write it): the folder it is in is told as the folder without one is, before
        // any screen, instead of failing at the first write of the start.
        const QFileInfo lockFile(instance.lockFilePath());
        const int error = platform::folderWriteError(lockFile.absolutePath());
        if (error == 0)
            return std::nullopt;
        // Overwriting the successful attempt sends an unwritable folder down the same error path
        // as a lock file that failed to open.
        attempt = {platform::classifyLockFailure(error, lockFile), error};
    }
    if (attempt.outcome == platform::LockOutcome::HeldByAnother)
        return runningCopy();
    ui::messages().error(QStringLiteral("Hata"), lockProblemText(attempt, instance.lockFilePath()));
    return kLockUnusableExitCode;
}

std::unique_ptr<platform::FolderLock> dataRootLock(const QString& programFolder)
{
    return std::make_unique<platform::FolderLock>(QDir(programFolder).filePath(QLatin1String(kDataFolderName)));
}

std::optional<int> dataRootRefusal(platform::FolderLock& lock)
{
    // Every other outcome passes, failures included, so a data root that does not exist yet does
    // not stop the first start.
    if (lock.tryAcquire().outcome == platform::LockOutcome::HeldByAnother)
        return runningCopy();
    return std::nullopt;
}

ProgramLocks::ProgramLocks(const QString& programFolder)
    : programFolder_(programFolder), dataRoot_(dataRootLock(programFolder)),
      programFolderLock_(programInstanceLock(programFolder))
{
}

// Defined here because the header only forward-declares the lock types, and unique_ptr needs them
// complete to delete them.
ProgramLocks::~ProgramLocks() = default;

std::optional<int> ProgramLocks::startRefusal()
{
    // A refusal here returns before the program folder's lock file is tried.
    if (const std::optional<int> refused = dataRootRefusal(*dataRoot_))
        return refused;
    // The qualification is needed: inside the class the plain name finds this member, which takes
    // no argument.
    return core::startRefusal(*programFolderLock_);
}

std::optional<int> ProgramLocks::refusalAfterSwap()
{
    // The second test lets a repeated call keep the lock an earlier call took on the swapped-in
    // folder.
    if (dataRoot_->holdsFolderAtPath() || (swappedIn_ && swappedIn_->holdsFolderAtPath()))
        return std::nullopt;
    // The new lock goes in its own member, so dataRoot_ and its lock object stay in place for the
    // folder that was moved aside.
    swappedIn_ = dataRootLock(programFolder_);
    return dataRootRefusal(*swappedIn_);
}

bool refuseSecondInstance(platform::SingleInstance& instance)
{
    return startRefusal(instance).has_value();
}

} // namespace core
