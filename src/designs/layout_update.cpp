/*
 * Decides whether a design's layout file has to be made again, and carries the remake out as a
 * chain of steps, each of which can end it with its own outcome. The checks and questions come
 * first, then the backup, then the exchange of the files. The caller's `generate` runs last, so it
 * works on a fresh copy of the template. Paths, the day and the writer come in as arguments.
 */
#include "designs/layout_update.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "designs/layout_generation.h"
#include "ui/messages.h"

namespace designs {

namespace {

bool backupInto(const QString& target, const QString& folder, const QDate& today)
{
    // mkpath also succeeds on a folder that already exists, so this stops only on an empty name or
    // a folder that cannot be made.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    const QString backup = QDir(folder).filePath(dayBackupName(QFileInfo(target).fileName(), today));
    // QFile::copy refuses an existing destination, so the earlier backup has to go first. If it
    // cannot be removed, this folder counts as failed and makeBackup tries the next.
    if (QFileInfo::exists(backup) && !QFile::remove(backup))
        return false;
    return QFile::copy(target, backup);
}

bool makeBackup(const QString& target, const QStringList& folders, const QDate& today)
{
    for (const QString& folder : folders)
        if (backupInto(target, folder, today))
            return true;
    return false;
}

} // namespace

Reminder reminderFor(bool layoutFileEngine, bool fileExists, const Stamp& changed, const Stamp& generated)
{
    if (!layoutFileEngine)
        return Reminder::Nothing;
    if (!fileExists)
        return Reminder::UpdateWithoutAsking;
    return isStale(changed.date, changed.time, generated.date, generated.time) ? Reminder::AskToUpdate
                                                                               : Reminder::Nothing;
}

QString dayBackupName(const QString& fileName, const QDate& day)
{
    // The suffix follows the extension: "x.fr3" becomes "x.fr3__" and eight digits.
    return fileName + QStringLiteral("__") + day.toString(QStringLiteral("yyyyMMdd"));
}

UpdateOutcome updateLayoutFile(const LayoutUpdatePaths& paths, bool confirmed, const QDate& today,
                               const std::function<bool()>& generate)
{
    if (!QFileInfo::exists(paths.templateFile)) {
        ui::messages().warning(QStringLiteral("Hata Bilgi"),
                               QStringLiteral("kaynak dosya (") + QDir::toNativeSeparators(paths.templateFile)
                                   + QStringLiteral(") bulunamadı."));
        return UpdateOutcome::NoTemplate;
    }
    const bool exists = QFileInfo::exists(paths.target);
    if (exists && !confirmed
        && ui::messages().question(
               QStringLiteral("Onayla"),
               QStringLiteral(
                   "Sürükle-Bırak Dizayn Ekranını > Fast Report Dizaynına Aktarmak İstediğinizden Emin misiniz?"),
               ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
        return UpdateOutcome::Declined;
    // A file changed by hand is never replaced silently without its backup of the day.
    if (QFileInfo(paths.target).isFile() && !makeBackup(paths.target, paths.backupFolders, today)
        && ui::messages().question(
               QStringLiteral("Uyarı"),
               QStringLiteral("hedef dosya yedeklenirken hata oluştu.\r\rDosya yedeklenmeden güncellensin mi?"),
               ui::Buttons::YesNo)
            != ui::Answer::Yes)
        return UpdateOutcome::BackupRefused;
    // The template is copied beside the target first, so that a failed copy leaves the old file.
    const QString fresh = paths.target + QStringLiteral(".yeni");
    // A leftover from an interrupted run would make the copy below fail.
    QFile::remove(fresh);
    // The conditions run from left to right: the target is removed only once the template lies
    // beside it, and it must be gone before the rename, which does not overwrite.
    if (!QFile::copy(paths.templateFile, fresh) || (QFileInfo::exists(paths.target) && !QFile::remove(paths.target))
        || !QFile::rename(fresh, paths.target)) {
        QFile::remove(fresh);
        ui::messages().plain(QStringLiteral("kaynaktan hedefe dosya kopyalarken hata oluştu."));
        return UpdateOutcome::CopyFailed;
    }
    // QFile::copy carries the template's permissions over, so a read-only template would give a
    // layout that `generate` cannot save.
    QFile(paths.target).setPermissions(QFile(paths.target).permissions() | QFileDevice::WriteOwner);
    return generate() ? UpdateOutcome::Updated : UpdateOutcome::NotGenerated;
}

} // namespace designs
