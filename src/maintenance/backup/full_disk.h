#pragma once

// A full disk told in the user's words. The engine's own reasons for a write that found no room
// vary ("database or disk is full", a "disk I/O error" when its log cannot grow, the system's
// "No space left on device"), so the drive is measured as well: a drive with less room than the
// work needs (or next to none) is full, whatever the reason said.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "maintenance/backup/disk_fullness.h"

namespace maintenance {

struct BackupRun;

// Room below this is next to none: a database cannot even open its log.
inline constexpr qint64 kNextToNoRoomBytes = 32LL * 1024 * 1024;

// True when a reason names a full disk in the engine's or the system's words.
bool reasonSaysDiskFull(const QString& reason);
// True when a reason names a failing write or read of the disk: a full disk, or the engine's or
// the system's input/output error (which a disk with no room left gives too).
bool reasonSaysDiskFailure(const QString& reason);

// The drive holding `folder` when the disk is full for work of `neededBytes` (0: unknown, next to
// no room then counts): a reason naming a full disk, or the drive measured with less room than
// that. nullopt when the disk is not full (or cannot be measured and no reason says so).
// `meter` empty: the program's meter (measureDrive).
struct FullDrive {
    QString drive;         // as the file system names it; the folder itself when unmeasured
    qint64 freeBytes = -1; // -1: not measured
};
std::optional<FullDrive> fullDrive(const QString& folder, const QStringList& reasons, qint64 neededBytes,
                                   const DriveMeter& meter = {});

// Whole MiB, rounded up, for the texts.
qint64 wholeMiB(qint64 bytes);

// The message of a backup that failed: which files and why; when the backup's disk is full, that
// it is full, how much room the backup needs and what to free instead of the engine's reasons.
QString backupFailureText(const BackupRun& run, const DriveMeter& meter = {});

// The message of any work (a save, a start's step) that failed on the data root's full disk: that
// the disk is full, its room and what to free, instead of the engine's words. A disk failure (an
// input/output error) is a full disk when the drive is measured with next to no room; a reason
// naming a full disk is one whatever the drive's size or measure. nullopt when the reason names no
// disk failure or the disk has room (the error is then told in its own words).
std::optional<QString> fullDiskWorkText(const QString& dataRoot, const QString& backupFolder, const QString& reason,
                                        const DriveMeter& meter = {});

// Room below this on the data's disk at the start: the first save may find no room, so the start
// warns before it writes anything.
inline constexpr qint64 kStartWarningBytes = 1024 * 1024;

// The start's warning for a data root (or, before the first start made it, the program folder
// `folder`) whose disk has less than kStartWarningBytes free: the disk, its room and what to free
// (`backupFolder`, asked only then, names the backups' folder; empty: not named). nullopt when it
// has that room or cannot be measured.
std::optional<QString> nextToNoRoomStartText(const QString& folder, const std::function<QString()>& backupFolder,
                                             const DriveMeter& meter = {});
// The backups' folder of the settings in the data root's database, read without writing anything
// (not even the engine's files beside it); empty when there is none or it cannot be read.
QString backupFolderReadOnly(const QString& dataRoot);

// The message of a start that could not open or repair the data because the data root's disk is
// full; nullopt when the failure is something else.
std::optional<QString> fullDiskStartText(const QString& dataRoot, const QString& backupFolder, const QString& reason,
                                         const DriveMeter& meter = {});

} // namespace maintenance
