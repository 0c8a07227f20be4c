#include "platform/single_instance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// A lock file whose holder cannot be read is taken for one being written only this long; after
// that it is a leftover (a process that died while writing it, a damaged or unreadable file).
constexpr qint64 kUnreadableGraceMs = 2000;

QString defaultLockFolder()
{
    // The user's runtime folder (XDG_RUNTIME_DIR, private to the user); Qt falls back to a private
    // folder of the user's own when the system has none.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QDir().mkpath(runtime))
        return runtime;
    return QDir::tempPath();
}

#ifdef Q_OS_UNIX
// The lock file opened for the kernel's lock: for writing when it may be, else for reading (a
// lock file another user made, or one on a read-only disk; the lock needs no write access), made
// when missing; never through a symbolic link. -1 when neither opens; `error` then holds the
// failure of the first open (the one that says why the file could not be made).
int openLockFile(const QByteArray& path, int& error)
{
    int fd = -1;
    do {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        (void)::fchmod(fd, 0644); // readable by every user, whatever the umask: another user's
                                  // program must find the lock (it holds no data)
        return fd;
    }
    error = errno;
    if (error == EACCES || error == EROFS) {
        do {
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        } while (fd < 0 && errno == EINTR);
    }
    return fd;
}
#endif

} // namespace

LockOutcome classifyLockFailure(int error, const QFileInfo& lockFile)
{
    if (lockFile.isSymLink())
        return LockOutcome::IsLink;
    if (lockFile.exists() && !lockFile.isFile())
        return LockOutcome::NotAFile;
#ifdef Q_OS_UNIX
    switch (error) {
    case ELOOP: return LockOutcome::IsLink;
    case EISDIR: return LockOutcome::NotAFile;
    case EROFS: return LockOutcome::ReadOnlyDisk;
    case EACCES:
    case EPERM: return LockOutcome::NoPermission;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return LockOutcome::DiskFull;
    default: break;
    }
#else
    Q_UNUSED(error);
#endif
    return LockOutcome::OtherError;
}

SingleInstance::SingleInstance(const QString& name, const QString& lockFolder, bool hidden)
{
    const QString folder = lockFolder.isEmpty() ? defaultLockFolder() : lockFolder;
    path_ = QDir(folder).filePath((hidden ? QStringLiteral(".") : QString()) + name + QStringLiteral(".lock"));
}

SingleInstance::~SingleInstance()
{
#ifdef Q_OS_UNIX
    if (descriptor_ >= 0)
        ::close(descriptor_); // the lock goes with the descriptor
#endif
    if (lock_ && held_)
        lock_->unlock();
}

bool SingleInstance::acquire()
{
    return tryAcquire().outcome == LockOutcome::Held;
}

LockAttempt SingleInstance::tryAcquire()
{
    if (held_)
        return {LockOutcome::Held, 0};
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(path_);
    int error = 0;
    int fd = openLockFile(path, error);
    if (fd < 0 && error == EACCES && QFileInfo(path_).isFile() && !QFileInfo(path_).isSymLink()
        && QFile::remove(path_))
        fd = openLockFile(path, error); // a plain file no one of us can open is no lock of ours
    if (fd < 0)
        return {classifyLockFailure(error, QFileInfo(path_)), error};
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int lockError = errno;
        ::close(fd);
        if (lockError == EWOULDBLOCK)
            return {LockOutcome::HeldByAnother, 0};
        return {LockOutcome::OtherError, lockError};
    }
    descriptor_ = fd;
    held_ = true;
    return {LockOutcome::Held, 0};
#else
    if (acquireWithQtLockFile())
        return {LockOutcome::Held, 0};
    if (lock_ && lock_->error() == QLockFile::LockFailedError)
        return {LockOutcome::HeldByAnother, 0};
    if (lock_ && lock_->error() == QLockFile::PermissionError)
        return {LockOutcome::NoPermission, 0};
    return {LockOutcome::OtherError, 0};
#endif
}

bool SingleInstance::acquireWithQtLockFile()
{
    if (!lock_) {
        lock_ = std::make_unique<QLockFile>(path_);
        lock_->setStaleLockTime(0); // stale only when its process is gone, never by age
    }
    held_ = lock_->tryLock(0);
    if (held_ || lock_->error() != QLockFile::LockFailedError)
        return held_;
    // Qt treats a lock file it cannot read as held for ever; a leftover like that is removed
    // (after a short grace, in case another process is writing it at this very moment).
    qint64 pid = 0;
    QString host;
    QString application;
    while (!lock_->getLockInfo(&pid, &host, &application)) {
        const QFileInfo info(path_);
        if (!info.exists())
            break;
        const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
        if (age >= kUnreadableGraceMs || age < 0) {
            if (!lock_->removeStaleLockFile())
                QFile::remove(path_);
            break;
        }
        QThread::msleep(100);
    }
    held_ = lock_->tryLock(0);
    return held_;
}

bool SingleInstance::isHeld() const
{
    return held_;
}

QString SingleInstance::lockFilePath() const
{
    return path_;
}

} // namespace platform
