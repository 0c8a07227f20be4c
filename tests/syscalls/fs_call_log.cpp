/*
 * Defines the C library's rename and sync functions under their own names, so that calls bound to
 * these definitions pass through here. Each wrapper forwards to the next definition and, if that
 * succeeds, notes the call in one process-wide list while recording is on. A log object clears the
 * list and switches recording on and off, and its query filters the list by folder. The list is
 * shared between threads, so callsMutex must be held wherever it is touched.
 */
#include "fs_call_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> recording{false};
std::mutex callsMutex;
// A function-local static is built on first use, so it is ready however early a call arrives.
std::vector<kvtest::FsCall>& calls()
{
    static std::vector<kvtest::FsCall> list;
    return list;
}

// RTLD_NEXT skips this program's own definition; a default lookup could find the wrapper again and
// recurse without end.
template <typename F> F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// A relative name is resolved against the folder open on dirfd: with /tmp/a open, b.txt becomes
// /tmp/a/b.txt. If the link cannot be read, the name is returned as given.
QString absolute(int dirfd, const char* path)
{
    const QString text = QFile::decodeName(path);
    if (text.startsWith(QLatin1Char('/')) || dirfd == AT_FDCWD)
        return QDir::cleanPath(QFileInfo(text).absoluteFilePath());
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return text;
    return QDir::cleanPath(QFile::decodeName(QByteArray(target, int(n))) + QLatin1Char('/') + text);
}

// An entry's path through its folder's real path (the entry itself may be gone).
QString real(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? path : folder + QLatin1Char('/') + info.fileName();
}

void noteRename(int fromFd, const char* from, int toFd, const char* to)
{
    if (!recording)
        return;
    kvtest::FsCall call{kvtest::FsCall::Rename, real(absolute(fromFd, from)), real(absolute(toFd, to))};
    const std::lock_guard lock(callsMutex);
    calls().push_back(std::move(call));
}

// Flushes of ordinary files are dropped here; only directories are recorded. The descriptor
// carries no name, so the path comes from its link under /proc.
void noteFlush(int fd)
{
    if (!recording)
        return;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return;
    const std::lock_guard lock(callsMutex);
    calls().push_back({kvtest::FsCall::FlushFolder, QFile::decodeName(QByteArray(target, int(n))), QString()});
}

} // namespace

extern "C" {

int rename(const char* from, const char* to)
{
    // The lookup runs once, on the first call. A failed rename is not noted and returns directly,
    // leaving errno as the C library set it.
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    const int rc = real(from, to);
    if (rc == 0)
        noteRename(AT_FDCWD, from, AT_FDCWD, to);
    return rc;
}

int renameat(int fromFd, const char* from, int toFd, const char* to)
{
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    const int rc = real(fromFd, from, toFd, to);
    if (rc == 0)
        noteRename(fromFd, from, toFd, to);
    return rc;
}

int renameat2(int fromFd, const char* from, int toFd, const char* to, unsigned int flags)
{
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    const int rc = real(fromFd, from, toFd, to, flags);
    if (rc == 0)
        noteRename(fromFd, from, toFd, to);
    return rc;
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    const int rc = real(fd);
    if (rc == 0)
        noteFlush(fd);
    return rc;
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    const int rc = real(fd);
    if (rc == 0)
        noteFlush(fd);
    return rc;
}

} // extern "C"

namespace kvtest {

// The list belongs to the process, not to the object, so only one log may be alive at a time:
// creating or destroying another empties it.
FsCallLog::FsCallLog()
{
    const std::lock_guard lock(callsMutex);
    calls().clear();
    recording = true;
}

FsCallLog::~FsCallLog()
{
    recording = false;
    const std::lock_guard lock(callsMutex);
    calls().clear();
}

std::vector<FsCall> FsCallLog::under(const QString& folder) const
{
    // The folder must exist, since canonicalFilePath gives an empty string otherwise. Recorded
    // paths have their links resolved too, which is what makes the prefixes comparable.
    const QString base = QDir::cleanPath(QFileInfo(folder).canonicalFilePath());
    const auto relative = [&](const QString& path) -> std::optional<QString> {
        if (path == base)
            return QString();
        // The slash keeps /tmp/ab from counting as inside /tmp/a, while /tmp/a/b.txt gives b.txt.
        if (path.startsWith(base + QLatin1Char('/')))
            return path.mid(base.size() + 1);
        return std::nullopt;
    };
    std::vector<FsCall> found;
    const std::lock_guard lock(callsMutex);
    for (const FsCall& call : calls()) {
        const std::optional<QString> path = relative(call.path);
        if (!path)
            continue;
        // A rename is selected by its old path alone; a new path outside the folder is kept in
        // full.
        found.push_back({call.kind, *path, call.kind == FsCall::Rename ? relative(call.to).value_or(call.to) : QString()});
    }
    return found;
}

} // namespace kvtest
