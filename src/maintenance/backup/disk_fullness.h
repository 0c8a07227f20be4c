#pragma once

// The disk-fullness test run at the start of both backups: the drive of the data root and, when it
// is another one, the drive of the backup folder; a drive more than 95 % used (in whole MiB) is
// full. A drive is named by the root of the file system holding the path ("/" or "C:/").

#include <QString>
#include <functional>
#include <optional>

#include "ui/messages.h"

namespace maintenance {

struct DriveSpace {
    QString drive; // the root of the file system
    qint64 totalBytes = 0;
    qint64 freeBytes = 0;
};

// The drive of a path and its space as the file system tells it; nullopt when it cannot be
// measured (no such path, size zero).
std::optional<DriveSpace> measureDriveSpace(const QString& path);
using DriveMeter = std::function<std::optional<DriveSpace>(const QString& path)>;

// The meter in use: measureDriveSpace unless replaced.
std::optional<DriveSpace> measureDrive(const QString& path);
// Puts another meter in place for its lifetime (tests of the whole program, whose results must not
// depend on the machine's disks); the previous one comes back after.
class ScopedDriveMeter {
public:
    explicit ScopedDriveMeter(DriveMeter meter);
    ~ScopedDriveMeter();
    ScopedDriveMeter(const ScopedDriveMeter&) = delete;
    ScopedDriveMeter& operator=(const ScopedDriveMeter&) = delete;

private:
    DriveMeter previous_;
};

// Used share as a whole percentage of whole MiB: (total - free) * 100 / total; nullopt for a
// drive of size zero.
std::optional<int> usedPercent(const DriveSpace& space);

// yolun_ilk_harfi: the first character of a path, a blank for an empty path.
QChar yolun_ilk_harfi(const QString& path);

struct DiskWarning {
    ui::Message message;
    bool offersAdvice = false; // Yes opens the backup thinning advice
};

// The warning for the two drives (the backup drive only when it is another drive); nullopt when
// neither is full or a drive cannot be measured.
std::optional<DiskWarning> diskFullnessWarning(const std::optional<DriveSpace>& programDrive,
                                               const std::optional<DriveSpace>& backupDrive);

// disk_doluluk_uyarisi: measures, shows the warning, and opens the advice when the user asks for it.
void disk_doluluk_uyarisi(const QString& dataRoot, const QString& backupFolder, const DriveMeter& meter,
                          const std::function<void()>& openAdvice);

} // namespace maintenance
