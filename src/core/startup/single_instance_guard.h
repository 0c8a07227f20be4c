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

// Takes the lock; nullopt when this process holds it. Otherwise the message has been shown and the
// exit code is returned: kSecondInstanceExitCode only when another process holds the lock.
std::optional<int> startRefusal(platform::SingleInstance& instance);
// True when the start must end (startRefusal has a code); the message has then been shown.
bool refuseSecondInstance(platform::SingleInstance& instance);

// The Turkish text for a lock file that could not be opened; empty for a lock held by anyone.
QString lockProblemText(const platform::LockAttempt& attempt, const QString& lockFile);

} // namespace core
