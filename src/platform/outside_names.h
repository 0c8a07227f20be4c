#pragma once

// Checks for values that come from outside the program (a file another branch sent, an answer of
// an outside service, a row of another program's database) before they become part of a path:
// such a value names one file inside a folder the program chose, and nothing else.

#include <QString>
#include <optional>

namespace platform {

// A UUID in its text form: 8-4-4-4-12 hexadecimal digits (either letter case), nothing around it.
bool isUuid(const QString& text);

// A plain file name: not empty, not "." or "..", no path separator, drive colon or control
// character, no leading or trailing blank.
bool isPlainFileName(const QString& name);

// The path of the file `name` directly inside `folder`; nullopt when the name is not a plain file
// name (it would leave the folder or name another one).
std::optional<QString> fileInFolder(const QString& folder, const QString& name);

} // namespace platform
