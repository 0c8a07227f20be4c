#pragma once

// Opening a file or folder the program wrote or ships (a help file, a PDF, an advice text, a
// backup folder) with the desktop's program for it. When the desktop has none, the user is told
// so in Turkish, with the file's name, instead of nothing happening.

#include <QString>

namespace ui {

// False (after the warning) when no program opened the file.
bool openWithDesktop(const QString& path);

// The warning's text: the path, and that no program to open it was found.
QString noProgramText(const QString& path);

} // namespace ui
