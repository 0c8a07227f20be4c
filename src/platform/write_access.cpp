#include "platform/write_access.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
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

} // namespace platform
