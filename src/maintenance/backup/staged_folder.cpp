#include "maintenance/backup/staged_folder.h"

#include <QDir>
#include <QFileInfo>

#include "platform/durable_files.h"

namespace maintenance {

namespace {

QString replacedName(const QString& name)
{
    return name + QLatin1String(core::kReplacedBackupSuffix);
}

bool isRealFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

bool removeTree(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        return QFile::remove(path);
    return !info.exists() || QDir(path).removeRecursively();
}

// Moves every entry of `from` that `to` lacks into `to` (sub-folders merged the same way), then
// removes `from`. Each step is a rename, so a crash leaves entries in one of the two folders only.
bool foldInto(const QString& from, const QString& to)
{
    const QDir source(from);
    const QDir target(to);
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString there = target.filePath(entry.fileName());
        if (!QFileInfo::exists(there) && !QFileInfo(there).isSymLink()) {
            if (!QDir().rename(entry.filePath(), there))
                return false;
        } else if (entry.isDir() && !entry.isSymLink() && isRealFolder(there)) {
            if (!foldInto(entry.filePath(), there))
                return false;
        }
    }
    return removeTree(from);
}

} // namespace

QString stagingName(const QString& name)
{
    return name + QLatin1String(core::kUnfinishedBackupSuffix);
}

int settleBackupFolder(const QString& backupFolder)
{
    if (backupFolder.isEmpty() || !isRealFolder(backupFolder))
        return 0;
    const QDir folder(backupFolder);
    int settled = 0;
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        const QString path = folder.filePath(name);
        if (name.endsWith(QLatin1String(core::kUnfinishedBackupSuffix))) {
            settled += removeTree(path) ? 1 : 0;
        } else if (name.endsWith(QLatin1String(core::kReplacedBackupSuffix))) {
            const QString real = folder.filePath(name.chopped(int(qstrlen(core::kReplacedBackupSuffix))));
            // The new backup took the name: the old one's leftovers join it. It never did: the old
            // backup is the backup of that name again.
            const bool done = isRealFolder(real) ? foldInto(path, real) : QDir().rename(path, real);
            settled += done ? 1 : 0;
        }
    }
    return settled;
}

std::optional<QString> beginStaged(const QString& backupFolder, const QString& name)
{
    const QString staged = QDir(backupFolder).filePath(stagingName(name));
    if (!removeTree(staged) || !QDir().mkdir(staged))
        return std::nullopt;
    return staged;
}

std::optional<QString> publishStaged(const QString& backupFolder, const QString& name)
{
    const QDir folder(backupFolder);
    const QString staged = folder.filePath(stagingName(name));
    const QString real = folder.filePath(name);
    const QString replaced = folder.filePath(replacedName(name));
    const auto failed = [&](const QString& why) -> std::optional<QString> {
        removeTree(staged);
        return why + QStringLiteral(": ") + QDir::toNativeSeparators(real);
    };
    if (!removeTree(replaced))
        return failed(QStringLiteral("önceki yedeğin eski kopyası kaldırılamadı"));
    // The staged folder's company folders are on the disk before it takes the name (each copied
    // file's rename flushed its own folder).
    if (!platform::syncFolder(staged))
        return failed(QStringLiteral("yedek diske yazılamadı"));
    const bool hadOld = QFileInfo::exists(real) || QFileInfo(real).isSymLink();
    if (hadOld && !QDir().rename(real, replaced))
        return failed(QStringLiteral("önceki yedek yer değiştiremedi"));
    if (!QDir().rename(staged, real)) {
        if (hadOld)
            QDir().rename(replaced, real);
        return failed(QStringLiteral("yedek klasörü adını alamadı"));
    }
    // The backup's name is on the disk before its date is stored in the data: a power cut never
    // leaves "backed up today" without the backup.
    if (!platform::syncFolder(backupFolder))
        return QStringLiteral("yedek diske yazılamadı: ") + QDir::toNativeSeparators(real);
    // The backup is in place now; a leftover of the old one not folded in is put right at the
    // next start.
    if (hadOld) {
        if (isRealFolder(replaced))
            foldInto(replaced, real);
        else
            removeTree(replaced);
    }
    return std::nullopt;
}

void discardStaged(const QString& backupFolder, const QString& name)
{
    removeTree(QDir(backupFolder).filePath(stagingName(name)));
}

} // namespace maintenance
