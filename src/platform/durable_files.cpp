/*
 * Orders writes, flushes and renames so that a change reaches the disk step by step. On Unix a new
 * file goes through a temporary one: write, fsync, close, rename, then a flush of the parent
 * folder, without which the new name itself could be lost. Renames and removals end with the same
 * folder flush. Results are plain booleans.
 */
#include "platform/durable_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

QString parentOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

#ifdef Q_OS_UNIX
// write() may take fewer bytes than offered: if 4096 of 10000 are taken, the next round offers the
// remaining 5904 from that offset. Empty input succeeds without a call.
bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        // A signal arrived before anything was written; the same piece is offered again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Opens the path read-only with the extra flags and flushes it to the disk (a folder's flush makes
// the renames inside it durable).
bool syncOpened(const QString& path, int extraFlags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | extraFlags);
    if (fd < 0)
        return false;
    int rc = 0;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    ::close(fd);
    return rc == 0;
}
#endif

} // namespace

bool syncFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    // O_DIRECTORY makes the open fail when the path is not a folder.
    return syncOpened(folder, O_DIRECTORY);
#else
    Q_UNUSED(folder);
    return true; // renames are written through on the other platforms' file systems
#endif
}

bool syncFile(const QString& path)
{
#ifdef Q_OS_UNIX
    // O_NOFOLLOW refuses a path whose last part is a symbolic link.
    return syncOpened(path, O_NOFOLLOW);
#else
    Q_UNUSED(path);
    return true;
#endif
}

bool writeFileDurably(const QString& path, const QByteArray& bytes)
{
#ifdef Q_OS_UNIX
    // In the same folder, hence on the same file system, which rename() needs to replace the
    // target in one step.
    const QString temporary = path + QStringLiteral(".yaziliyor");
    const QByteArray temporaryName = QFile::encodeName(temporary);
    const int fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    bool written = writeAll(fd, bytes);
    int rc = 0;
    do {
        // After a failed write rc stays 0, so the loop ends without a flush.
        rc = written ? ::fsync(fd) : 0;
    } while (rc != 0 && errno == EINTR);
    written = written && rc == 0;
    // close() stands first so that the descriptor is released even when `written` is already
    // false.
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(temporaryName.constData());
        return false;
    }
    return syncFolder(parentOf(path));
#else
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    return file.flush();
#endif
}

bool renameDurably(const QString& from, const QString& to)
{
    if (!QDir().rename(from, to))
        return false;
    const QString fromFolder = parentOf(from);
    const QString toFolder = parentOf(to);
    // The new name is flushed before the old one's removal. The source folder is still flushed if
    // this fails, and skipped only when both are the same.
    const bool synced = syncFolder(toFolder);
    return (fromFolder == toFolder || syncFolder(fromFolder)) && synced;
}

bool removeFileDurably(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one; isSymLink() lets such a link be
    // removed too.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!QFile::remove(path))
        return false;
    return syncFolder(info.absolutePath());
}

} // namespace platform
