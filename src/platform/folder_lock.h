#pragma once

// A kernel lock on a folder itself: the folder opened for reading (following a symbolic link to
// it) and locked (flock) for the life of the object. The lock is on the folder as it really is, so
// every path that leads to it (a symbolic link, a bind mount of it) finds it taken by whoever holds
// it, whatever their user, program folder or runtime folder; it goes with the process however it
// ends. Nothing is written into the folder or beside it.

#include <QString>

#include "platform/single_instance.h"

namespace platform {

class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Held, HeldByAnother, or OtherError with the system's error number (ENOENT: no folder there;
    // ENOLCK, EOPNOTSUPP and the like: the file system keeps no such locks).
    LockAttempt tryAcquire();
    bool isHeld() const { return descriptor_ >= 0; }
    // True while the folder at the path is the one this lock holds (a folder renamed away and
    // another put in its place is not).
    bool holdsFolderAtPath() const;
    QString folder() const { return folder_; }

private:
    QString folder_;
    int descriptor_ = -1;
};

} // namespace platform
