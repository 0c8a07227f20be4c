/*
 * Recognises a full disk behind a failed backup, save or start and words the message for the user.
 * fullDrive is the common judge: it weighs the reasons' wording against the measured room, and the
 * text functions for failures build on its answer. The warning at the start works without a reason
 * and measures the drive directly. Message lines are joined with carriage returns, and nullopt
 * tells the caller to use its own words.
 */
#include "maintenance/backup/full_disk.h"

#include <QDir>
#include <QFileInfo>

#include "db/database.h"
#include "db/read_only_file.h"
#include "maintenance/backup/backup_engine.h"

namespace maintenance {

bool reasonSaysDiskFailure(const QString& reason)
{
    const QString r = reason.toLower();
    return reasonSaysDiskFull(reason) || r.contains(QLatin1String("disk i/o error"))
        || r.contains(QLatin1String("input/output error"));
}

bool reasonSaysDiskFull(const QString& reason)
{
    const QString r = reason.toLower();
    return r.contains(QLatin1String("disk is full")) || r.contains(QLatin1String("no space left"))
        || r.contains(QLatin1String("disk full")) || r.contains(QLatin1String("enospc"));
}

std::optional<FullDrive> fullDrive(const QString& folder, const QStringList& reasons, qint64 neededBytes,
                                   const DriveMeter& meter)
{
    const std::optional<DriveSpace> space = meter ? meter(folder) : measureDrive(folder);
    const bool said = std::any_of(reasons.begin(), reasons.end(), reasonSaysDiskFull);
    // The larger of the two limits counts: work needing 10 MiB with 20 MiB free is still out of
    // room, being under 32 MiB, and work needing 500 MiB is with 400 MiB free. Room equal to the
    // limit is enough.
    if (space && space->freeBytes < std::max(neededBytes, kNextToNoRoomBytes))
        return FullDrive{space->drive, space->freeBytes};
    // A reason that names a full disk wins over a measurement showing plenty of room; without a
    // measurement the folder stands in for the drive and -1 keeps roomLine from printing a figure.
    if (said)
        return space ? FullDrive{space->drive, space->freeBytes} : FullDrive{folder, -1};
    return std::nullopt;
}

// Adding one byte less than a MiB before dividing rounds up: 1 byte gives 1, 1,048,576 bytes give
// 1 and 1,048,577 give 2. Negative sizes count as 0.
qint64 wholeMiB(qint64 bytes)
{
    return (std::max<qint64>(bytes, 0) + 1024 * 1024 - 1) / (1024 * 1024);
}

namespace {

QString roomLine(const FullDrive& drive)
{
    QString line = QStringLiteral("Disk: ") + QDir::toNativeSeparators(drive.drive);
    // Free room is rounded down while needed room is rounded up by wholeMiB, so a drive short by a
    // few bytes never shows two equal figures.
    if (drive.freeBytes >= 0)
        line += QStringLiteral("   Boş Yer: %1 MB").arg(drive.freeBytes / (1024 * 1024));
    return line;
}

} // namespace

QString backupFailureText(const BackupRun& run, const DriveMeter& meter)
{
    QStringList reasons;
    for (const FileFailure& failure : run.failures)
        reasons << failure.reason;
    const std::optional<FullDrive> full = fullDrive(run.backupFolder, reasons, run.bytesNeeded, meter);
    QStringList lines;
    if (!full) {
        lines << QStringLiteral("Yedekleme Tamamlanamadı! Aşağıdaki Dosyalar Yedeklenemedi:") << QString();
        for (const FileFailure& failure : run.failures)
            lines << failure.file + QStringLiteral("  (") + failure.reason + QLatin1Char(')');
    } else {
        QString room = roomLine(*full);
        if (run.bytesNeeded > 0)
            room += QStringLiteral("   Bu Yedek İçin Gereken: %1 MB").arg(wholeMiB(run.bytesNeeded));
        lines << QStringLiteral("Yedekleme Tamamlanamadı! Yedeklemenin Yapıldığı Diskte Yer Kalmadı.") << QString()
              << room << QString()
              << QStringLiteral("Diskte yer açmak için yedekler klasöründeki (")
                + QDir::toNativeSeparators(run.backupFolder)
                + QStringLiteral(") eski yedek klasörlerinin bazılarını (Önerilen Yedek Seyreltme Yöntemine "
                                 "göre) ya da diskteki gereksiz dosyaları silip yedeklemeyi tekrarlayınız.")
              << QString() << QStringLiteral("Yedeklenemeyen Dosyalar:");
        for (const FileFailure& failure : run.failures)
            lines << failure.file;
    }
    // Nothing here deletes the half-made backup or looks after the date; the sentence is true only
    // if the caller has removed the one and left the other alone before showing the text.
    lines << QString() << QStringLiteral("Yarım Kalan Yedek Silindi; Son Yedekleme Tarihi Değiştirilmedi.");
    return lines.join(QLatin1Char('\r'));
}

std::optional<QString> fullDiskWorkText(const QString& dataRoot, const QString& backupFolder, const QString& reason,
                                        const DriveMeter& meter)
{
    // Without this gate, any error on a nearly full drive, such as a refused duplicate key, would
    // be told as a full disk. An input/output error passes, but fullDrive then still asks for less
    // than 32 MiB free.
    if (!reasonSaysDiskFailure(reason))
        return std::nullopt;
    const std::optional<FullDrive> full = fullDrive(dataRoot, {reason}, 0, meter);
    if (!full)
        return std::nullopt;
    QStringList lines{QStringLiteral("Programın Çalıştığı Diskte Yer Kalmadı! İşlem Tamamlanamadı."), QString(),
                      roomLine(*full), QString(), QStringLiteral("Diskte yer açınız: diskteki gereksiz dosyaları")};
    if (!backupFolder.isEmpty())
        lines.last() += QStringLiteral(" ya da yedekler klasöründeki (") + QDir::toNativeSeparators(backupFolder)
            + QStringLiteral(") eski yedeklerin bazılarını");
    // The last line is an open sentence that each step extends, so a new line must not be appended
    // before this one closes it. arg() applies to this literal alone, which leaves a "%1" inside a
    // folder name untouched.
    lines.last() += QStringLiteral(" silip (en az %1 MB boş yer) işlemi tekrarlayınız.").arg(wholeMiB(kNextToNoRoomBytes));
    return lines.join(QLatin1Char('\r'));
}

QString backupFolderReadOnly(const QString& dataRoot)
{
    const QString database = QDir(dataRoot).filePath(QLatin1String(db::Database::kFileName));
    // Before the first start has made a database there is nothing to ask, and the answer is empty,
    // as it is for a file with a problem or a settings table without rows.
    if (!QFileInfo(database).isFile())
        return {};
    const db::ReadOnlyFile root(database, db::ReadCheck::SchemaOnly);
    if (root.problem())
        return {};
    return root.firstColumn("SELECT YEDEKLENECEKDIZIN FROM g_ayar LIMIT 1").value(0).trimmed();
}

std::optional<QString> nextToNoRoomStartText(const QString& folder, const std::function<QString()>& backupFolderOf,
                                             const DriveMeter& meter)
{
    const std::optional<DriveSpace> space = meter ? meter(folder) : measureDrive(folder);
    // Exactly 1 MiB free gives no warning; one byte less does and is shown as 1023 KB. The closing
    // line still asks for 32 MB, the limit under which fullDrive calls a disk full.
    if (!space || space->freeBytes >= kStartWarningBytes)
        return std::nullopt;
    // Below one MB the room is told in KB: "0 MB" would hide what is left.
    const QString room = QStringLiteral("Disk: ") + QDir::toNativeSeparators(space->drive)
        + QStringLiteral("   Boş Yer: %1 KB").arg(std::max<qint64>(space->freeBytes, 0) / 1024);
    QStringList lines{QStringLiteral("Verilerinizin Bulunduğu Diskte Boş Yer Kalmadı! Yapacağınız Kayıtlar "
                                     "Kaydedilemeyebilir."),
                      QString(), room, QString(),
                      QStringLiteral("Kayıt yapmadan önce diskte yer açınız: diskteki gereksiz dosyaları")};
    // Asked after the room test, so a start with enough room never pays for the lookup; an empty
    // function counts as no folder.
    const QString backupFolder = backupFolderOf ? backupFolderOf() : QString();
    if (!backupFolder.isEmpty())
        lines.last() += QStringLiteral(" ya da yedekler klasöründeki (") + QDir::toNativeSeparators(backupFolder)
            + QStringLiteral(") eski yedeklerin bazılarını");
    lines.last() += QStringLiteral(" silip en az %1 MB boş yer açınız.").arg(wholeMiB(kNextToNoRoomBytes));
    return lines.join(QLatin1Char('\r'));
}

// Unlike fullDiskWorkText, this does not look at the kind of reason first: any failure to open the
// data counts as a full disk when less than 32 MiB is free. The text also promises that the data
// were not changed, which the caller must be able to vouch for.
std::optional<QString> fullDiskStartText(const QString& dataRoot, const QString& backupFolder, const QString& reason,
                                         const DriveMeter& meter)
{
    const std::optional<FullDrive> full = fullDrive(dataRoot, {reason}, 0, meter);
    if (!full)
        return std::nullopt;
    QStringList lines{QStringLiteral("Programın Çalıştığı Diskte Yer Kalmadı! Verileriniz Açılamıyor."), QString(),
                      roomLine(*full), QString(),
                      QStringLiteral("Verileriniz değiştirilmedi. Programı kapatıp diskte yer açınız: diskteki "
                                     "gereksiz dosyaları")};
    if (!backupFolder.isEmpty())
        lines.last() += QStringLiteral(" ya da yedekler klasöründeki (") + QDir::toNativeSeparators(backupFolder)
            + QStringLiteral(") eski yedeklerin bazılarını");
    lines.last() +=
        QStringLiteral(" silip (en az %1 MB boş yer) programı yeniden açınız.").arg(wholeMiB(kNextToNoRoomBytes));
    return lines.join(QLatin1Char('\r'));
}

} // namespace maintenance
