/*
 * Reads, writes, lists and copies files so that tests can compare a folder before and after an
 * action. folderContents hashes what readFileBytes returns, so two listings are equal when paths
 * and bytes are.
 */
#include "folder_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace kvtest {

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList folderContents(const QString& folder)
{
    QStringList lines;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        lines << QDir(folder).relativeFilePath(path) + QLatin1Char(' ')
                + QString::fromLatin1(QCryptographicHash::hash(readFileBytes(path), QCryptographicHash::Sha1).toHex());
    }
    // Directory iteration has no promised order, so sorting makes listings comparable.
    lines.sort();
    return lines;
}

bool copyFolderTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = QDir(to).filePath(entry.fileName());
        // Folders recurse, files are copied. QFile::copy refuses to overwrite, so an existing
        // target file ends the copy with false, leaving what was already copied.
        if (entry.isDir() ? !copyFolderTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

} // namespace kvtest
