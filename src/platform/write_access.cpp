#include "platform/write_access.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

bool mayWrite(const QString& path)
{
    if (path.isEmpty())
        return false;
#ifdef Q_OS_UNIX
    // access() answers for the real user and sees read-only mounts (EROFS) without opening the file.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
#else
    const QFileInfo info(path);
    return info.exists() && info.isWritable();
#endif
}

int folderWriteError(const QString& path)
{
    if (path.isEmpty())
        return ENOENT;
#ifdef Q_OS_UNIX
    // Asked for the effective user, as the file system will judge the program's writes.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
#else
    const QFileInfo info(path);
    return info.isDir() && info.isWritable() ? 0 : EACCES;
#endif
}

} // namespace platform
