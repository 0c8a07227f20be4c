#pragma once

// The folder copy of the backups: every plain file directly inside a folder is copied under its
// own name into another folder, overwriting a file of the same name; sub-folders, hidden files
// and files of the target that the source lacks are left alone. The folder's database is copied
// consistently (a snapshot through the engine, checked before it counts), never as a live file;
// the engine's log files beside it are part of that copy and are not copied themselves. A file
// that fails is noted with its reason and the copy goes on with the next one.

#include <QString>
#include <QStringList>
#include <functional>

#include "maintenance/backup/database_copy.h"

namespace maintenance {

struct FileFailure {
    QString file; // the source file, as shown to the user
    QString reason;
};

struct FolderCopyResult {
    int copied = 0;
    QList<FileFailure> failures;
    bool ok() const { return failures.isEmpty(); }
};

struct CopyProgress {
    std::function<void(qint64 bytes)> advanced; // bytes copied since the last call
    std::function<void()> fileCopied;           // one file finished (copied and checked)
};

// The files the copy takes from `folder`, by name, in name order (listed once, before the first copy).
QStringList filesToCopy(const QString& folder);
// Their sizes together.
qint64 bytesToCopy(const QString& folder);

// `options`: how the folder's database is copied (database_copy.h).
FolderCopyResult copyFolderFiles(const QString& sourceFolder, const QString& targetFolder,
                                 const CopyProgress& progress = {}, const DatabaseCopyOptions& options = {});

} // namespace maintenance
