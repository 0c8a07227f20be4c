#include "platform/single_instance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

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

} // namespace

SingleInstance::SingleInstance(const QString& name, const QString& lockFolder)
{
    const QString folder = lockFolder.isEmpty() ? defaultLockFolder() : lockFolder;
    path_ = QDir(folder).filePath(name + QStringLiteral(".lock"));
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0); // stale only when its process is gone, never by age
}

SingleInstance::~SingleInstance()
{
    if (held_)
        lock_->unlock();
}

bool SingleInstance::acquire()
{
    if (held_)
        return true;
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
