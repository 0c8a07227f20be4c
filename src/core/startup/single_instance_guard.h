#pragma once

// The single-instance guard of the start-up: a second process of the program finds the lock taken,
// shows "VORKANTIS Programınız Zaten Çalışıyor." titled "Bilgi" and ends (exit code 0) before
// any table is touched.

namespace platform {
class SingleInstance;
}

namespace core {

inline constexpr int kSecondInstanceExitCode = 0;

// True when another process holds the lock; the message has then been shown.
bool refuseSecondInstance(platform::SingleInstance& instance);

} // namespace core
