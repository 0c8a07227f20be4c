/*
 * Copies the files of one folder into another, sending the database through copyDatabaseFile and
 * the others through copyPlainFile. filesToCopy decides what is taken, for the copy as well as for
 * the byte total, so a caller can scale its progress with bytesToCopy and feed it from
 * copyFolderFiles. Failures are collected per file.
 */
#include "maintenance/backup/folder_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/database.h"
#include "maintenance/backup/database_copy.h"
#include "platform/durable_files.h"

namespace maintenance {

namespace {

bool isDatabaseFile(const QString& name)
{
    return name == QLatin1String(db::Database::kFileName);
}

// The engine's own files beside the database: taken by the database's copy.
bool isLogFile(const QString& name)
{
    const QString base = QLatin1String(db::Database::kFileName);
    return name == base + QLatin1String("-wal") || name == base + QLatin1String("-shm")
        || name == base + QLatin1String("-journal");
}

// The new content grows under a side name and takes the target's name only when it is complete and
// flushed, so a copy that fails while being written leaves an earlier target as it was.
std::optional<QString> copyPlainFile(const QString& source, const QString& target)
{
    const QString part = target + QStringLiteral(".yedekleniyor");
    // QFile::copy refuses to write over an existing file, so a part left by an interrupted run
    // would make each later copy fail.
    QFile::remove(part);
    QFile in(source);
    if (!in.copy(part))
        return in.errorString();
    if (QFileInfo(part).size() != QFileInfo(source).size()) {
        QFile::remove(part);
        return QStringLiteral("kopya eksik kaldı");
    }
    if (!platform::syncFile(part)) {
        QFile::remove(part);
        return QStringLiteral("kopya diske yazılamadı");
    }
    // QFile::rename does not replace an existing file, so the old copy has to go first, and not
    // before the part has been flushed.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        QFile::remove(part);
        return QStringLiteral("önceki kopya değiştirilemedi");
    }
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        return QStringLiteral("kopya adını alamadı");
    }
    // The name is on the disk before anything that relies on the copy (a backup taking its name,
    // a restore's swap file) is.
    if (!platform::syncFolder(QFileInfo(target).absolutePath()))
        return QStringLiteral("kopya diske yazılamadı");
    return std::nullopt;
}

} // namespace

QStringList filesToCopy(const QString& folder)
{
    QStringList files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name))
        if (!isLogFile(name))
            files << name;
    return files;
}

// The database counts with its main file alone; rows still in its log are not in the sum.
qint64 bytesToCopy(const QString& folder)
{
    qint64 bytes = 0;
    const QDir dir(folder);
    for (const QString& name : filesToCopy(folder))
        bytes += QFileInfo(dir.filePath(name)).size();
    return bytes;
}

FolderCopyResult copyFolderFiles(const QString& sourceFolder, const QString& targetFolder, const CopyProgress& progress,
                                 const DatabaseCopyOptions& options)
{
    FolderCopyResult result;
    const QDir source(sourceFolder);
    const QDir target(targetFolder);
    for (const QString& name : filesToCopy(sourceFolder)) {
        const QString from = source.filePath(name);
        const QString to = target.filePath(name);
        const qint64 size = QFileInfo(from).size();
        std::optional<QString> failure;
        if (isDatabaseFile(name)) {
            qint64 reported = 0;
            failure = copyDatabaseFile(from, to, [&](qint64 done, qint64 total) {
                // Turns pages into a share of the file size read before the copy: for 8,000,000
                // bytes, 2048 of 4000 pages give 4,096,000, and the last step reports the other
                // 3,904,000.
                const qint64 bytes = total > 0 ? size * done / total : size;
                if (progress.advanced && bytes > reported)
                    progress.advanced(bytes - reported);
                // Keeps the highest value reached, so if the page total grows during the copy and
                // the share falls, nothing is reported twice.
                reported = std::max(reported, bytes);
            }, options);
            // Tops the database up to its full size, so that a finished file moves the progress as
            // far as bytesToCopy counted it.
            if (!failure && progress.advanced && size > reported)
                progress.advanced(size - reported);
        } else {
            failure = copyPlainFile(from, to);
            if (!failure && progress.advanced)
                progress.advanced(size);
        }
        if (failure) {
            result.failures.append({QDir::toNativeSeparators(from), *failure});
            continue;
        }
        ++result.copied;
        if (progress.fileCopied)
            progress.fileCopied();
    }
    return result;
}

} // namespace maintenance
