#pragma once

#include <QString>
#include <memory>

class QFileInfo;
class QLockFile;

namespace platform {

// What came of taking the lock.
enum class LockOutcome {
    Held,          // this process holds it
    HeldByAnother, // another process holds it
    IsLink,        // the lock file's name is a symbolic link (whatever it points to, or nothing)
    NotAFile,      // the lock file's name is a folder or another thing that is no plain file
    ReadOnlyDisk,  // its folder is on a read-only file system: the file cannot be made
    NoPermission,  // the user may not make or open the file in its folder
    DiskFull,      // no room (or no quota) left to make the file
    OtherError,    // any other failure; `error` says which
};

struct LockAttempt {
    LockOutcome outcome = LockOutcome::OtherError;
    int error = 0; // the system's error number of the failure (0 when held or held by another)
};

// Why the lock file could not be opened, from the system's error number and what stands at its
// path (looked at without following a link).
LockOutcome classifyLockFailure(int error, const QFileInfo& lockFile);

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
    // Takes the lock and says what came of it. The lock file is opened without following a
    // symbolic link (a link at its name is never followed, its target never opened or changed).
    LockAttempt tryAcquire();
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
