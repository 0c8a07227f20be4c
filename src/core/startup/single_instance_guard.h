#pragma once

// The single-instance guard of the start-up: a second process of the program finds the lock taken,
// shows "VORKANTIS Programınız Zaten Çalışıyor." titled "Bilgi" and ends (exit code 0) before
// any table is touched. A lock file that cannot be opened (a link or a folder at its name, a
// read-only or full disk, a user without the right to write the program folder) is no other copy:
// the start says which it is and what to do, titled "Hata", and ends (exit code 1).

#include <QString>
#include <memory>
#include <optional>

namespace platform {
class FolderLock;
class SingleInstance;
struct LockAttempt;
}

namespace core {

inline constexpr int kSecondInstanceExitCode = 0;
inline constexpr int kLockUnusableExitCode = 1;

// The lock of the program's data: a hidden lock file in the program folder, beside the data root
// (not in it: the restore swap renames the data root while the program runs), so one copy runs per
// data root whoever starts it and whatever the user's runtime folder. The kernel releases it when
// the process ends, however it ends.
std::unique_ptr<platform::SingleInstance> programInstanceLock(const QString& programFolder);

// Takes the lock; nullopt when this process holds it and may write the program folder. Otherwise
// the message has been shown and the exit code is returned: kSecondInstanceExitCode only when
// another process holds the lock. A program folder this process may not write (a read-only disk,
// no right to write it) is told as such also when the lock file is there already and opens.
std::optional<int> startRefusal(platform::SingleInstance& instance);
// True when the start must end (startRefusal has a code); the message has then been shown.
bool refuseSecondInstance(platform::SingleInstance& instance);

// The lock of the data root as it really is: a kernel lock on the folder DATA itself
// (platform::FolderLock), so a second program folder whose DATA leads to the same folder (a
// symbolic link to it, a bind mount of it) finds it taken. Without a data root yet, or on a file
// system that keeps no such locks, the program folder's lock stands alone.
std::unique_ptr<platform::FolderLock> dataRootLock(const QString& programFolder);
// Takes it: nullopt unless another process holds it, which shows "VORKANTIS Programınız Zaten
// Çalışıyor." and gives kSecondInstanceExitCode.
std::optional<int> dataRootRefusal(platform::FolderLock& lock);

// The start's locks, in their order: the data root (before anything is written, so a second copy
// on the same data through another program folder writes nothing), then the program folder's lock
// file. The restore swap of the start may put another folder in the data root's place: its lock is
// taken again after it.
class ProgramLocks {
public:
    explicit ProgramLocks(const QString& programFolder);
    ~ProgramLocks();
    ProgramLocks(const ProgramLocks&) = delete;
    ProgramLocks& operator=(const ProgramLocks&) = delete;

    // Both locks; nullopt when the start goes on, else the exit code (the message shown).
    std::optional<int> startRefusal();
    // After the restore swap: the folder now at the data root's place, when it is another one.
    std::optional<int> refusalAfterSwap();

private:
    QString programFolder_;
    std::unique_ptr<platform::FolderLock> dataRoot_;
    std::unique_ptr<platform::FolderLock> swappedIn_;
    std::unique_ptr<platform::SingleInstance> programFolderLock_;
};

// The Turkish text for a lock file that could not be opened; empty for a lock held by anyone.
QString lockProblemText(const platform::LockAttempt& attempt, const QString& lockFile);

} // namespace core
