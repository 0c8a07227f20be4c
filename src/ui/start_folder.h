#pragma once

// Where a folder or file picker opens: the folder the user last chose there while it still exists,
// otherwise the program's folder. A picker given no folder, or one that is gone, would open in the
// process's working folder, which is "/" for a program started from the desktop.

#include <QString>

namespace ui {

// `remembered` when it is an existing folder, else `fallback` when that is one, else the
// program's folder (the executable's).
QString startFolder(const QString& remembered, const QString& fallback = {});

} // namespace ui
