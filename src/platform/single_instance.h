#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace platform {

// A system-wide lock named like a mutex: the first process that takes it keeps it for its life;
// a second process with the same name in the same folder finds it taken, whoever runs it and
// whatever its environment. On Unix the lock is the kernel's lock on an open lock file (flock), so
// it goes with the process however it ends (a crash, a kill) and a file left behind, whatever it
// holds, never blocks; the file stays in its folder. Elsewhere Qt's lock file stands in, taken
// over from a process that died.
class SingleInstance {
public:
    // lockFolder empty: the user's runtime folder (XDG_RUNTIME_DIR). The lock file is the name
    // with ".lock"; `hidden` puts a dot before it (a lock file beside the user's own files).
    explicit SingleInstance(const QString& name, const QString& lockFolder = QString(), bool hidden = false);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process holds the lock (no other process holds it).
    bool acquire();
    bool isHeld() const;
    QString lockFilePath() const;

private:
    bool acquireWithQtLockFile();

    QString path_;
    std::unique_ptr<QLockFile> lock_;
    int descriptor_ = -1;
    bool held_ = false;
};

} // namespace platform
