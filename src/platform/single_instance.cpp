#include "platform/single_instance.h"

#include <QDir>
#include <QLockFile>

namespace platform {

SingleInstance::SingleInstance(const QString& name, const QString& lockFolder)
{
    const QString folder = lockFolder.isEmpty() ? QDir::tempPath() : lockFolder;
    path_ = QDir(folder).filePath(name + QStringLiteral(".lock"));
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0);  // stale only when its process is gone, never by age
}

SingleInstance::~SingleInstance()
{
    if (held_)
        lock_->unlock();
}

bool SingleInstance::acquire()
{
    if (!held_)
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
