#pragma once

// File changes that survive a crash or a power cut in a known state. A file is written beside its
// place and renamed over it, so it holds either its old text or the new one whole; a file's data
// and a folder's entries (names made, renamed or removed) are flushed to the disk before the call
// returns, so that a later step never reaches the disk before an earlier one.

#include <QByteArray>
#include <QString>

namespace platform {

// Writes `bytes` to `path` whole: a temporary file beside it, flushed, renamed over it, and the
// folder flushed. False when any of it fails (the old file, if any, is then as it was).
bool writeFileDurably(const QString& path, const QByteArray& bytes);

// Flushes the entries of `folder` to the disk (after a rename, a removal or a new file in it).
bool syncFolder(const QString& folder);

// Flushes the data of the file `path` to the disk (before it is renamed into its place).
bool syncFile(const QString& path);

// Renames `from` to `to` (files or folders, one file system) and flushes both parent folders.
bool renameDurably(const QString& from, const QString& to);

// Removes the file `path` (a missing file counts as removed) and flushes its folder.
bool removeFileDurably(const QString& path);

} // namespace platform
