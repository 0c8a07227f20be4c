#pragma once

// Whether the running user may write a file or folder, asked of the operating system by its path
// alone. The file is never opened: on POSIX, closing any handle of a file drops every record lock
// the process holds on it, so opening a database that the engine has open (to see whether it can
// be written) would silently take the engine's locks away.

#include <QString>

namespace platform {

// True when `path` exists and may be written by this process (read-only files, folders without
// the right, and read-only file systems answer false).
bool mayWrite(const QString& path);

// 0 when this process (its effective user) may make and change entries in the folder `path`,
// else the system's error number that says why not (EROFS: a read-only file system; EACCES: no
// right to write it; ENOENT: no such folder).
int folderWriteError(const QString& path);

} // namespace platform
