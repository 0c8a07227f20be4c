#pragma once

// The single-instance guard of the start-up: a second process of the program finds the lock taken,
// shows "VORKANTIS Programınız Zaten Çalışıyor." titled "Bilgi" and ends (exit code 0) before
// any table is touched.

#include <QString>
#include <memory>

namespace platform {
class SingleInstance;
}

namespace core {

inline constexpr int kSecondInstanceExitCode = 0;

// The lock of the program's data: a hidden lock file in the program folder, beside the data root
// (not in it: the restore swap renames the data root while the program runs), so one copy runs per
// data root whoever starts it and whatever the user's runtime folder. The kernel releases it when
// the process ends, however it ends.
std::unique_ptr<platform::SingleInstance> programInstanceLock(const QString& programFolder);

// True when another process holds the lock; the message has then been shown.
bool refuseSecondInstance(platform::SingleInstance& instance);

} // namespace core
