/*
 * Holds an exclusive flock on an open descriptor of the folder. That descriptor is the whole lock
 * state: 0 or above means held, and closing it releases the lock.
 */
#include "platform/folder_lock.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

FolderLock::FolderLock(const QString& folder) : folder_(folder)
{
}

FolderLock::~FolderLock()
{
#ifdef Q_OS_UNIX
    if (descriptor_ >= 0)
        ::close(descriptor_); // the lock goes with the descriptor
#endif
}

LockAttempt FolderLock::tryAcquire()
{
#ifdef Q_OS_UNIX
    // A second open would get its own open file description, and its flock would conflict with the
    // one this object already holds.
    if (descriptor_ >= 0)
        return {LockOutcome::Held, 0};
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return {LockOutcome::OtherError, errno};
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Copied before close, which may overwrite errno.
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? LockAttempt{LockOutcome::HeldByAnother, 0} : LockAttempt{LockOutcome::OtherError, error};
    }
    descriptor_ = fd;
    return {LockOutcome::Held, 0};
#else
    return {LockOutcome::OtherError, 0}; // elsewhere the program folder's lock stands alone
#endif
}

bool FolderLock::holdsFolderAtPath() const
{
#ifdef Q_OS_UNIX
    if (descriptor_ < 0)
        return false;
    struct stat held {};
    struct stat atPath {};
    // Device and inode together identify a folder, so a replacement at the same path compares
    // unequal; a path that is gone makes stat fail and also gives false.
    return ::fstat(descriptor_, &held) == 0 && ::stat(QFile::encodeName(folder_).constData(), &atPath) == 0
        && held.st_dev == atPath.st_dev && held.st_ino == atPath.st_ino;
#else
    return false;
#endif
}

} // namespace platform
