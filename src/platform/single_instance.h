#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace platform {

// A system-wide lock named like a mutex: the first process that takes it keeps it for its life;
// a second process with the same name finds it taken. A lock left by a process that died is taken
// over, and so is an empty or unreadable lock file left behind.
class SingleInstance {
public:
    // lockFolder empty: the user's runtime folder (XDG_RUNTIME_DIR).
    explicit SingleInstance(const QString& name, const QString& lockFolder = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process holds the lock (it did not exist before).
    bool acquire();
    bool isHeld() const;
    QString lockFilePath() const;

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

} // namespace platform
