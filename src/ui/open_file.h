#pragma once

// Opening a file or folder the program wrote or ships (a help file, a PDF, an advice text, a
// backup folder), or an address (a web page, a mail address), with the desktop's program for it.
// When the desktop has none, the user is told so in Turkish, with the file's name or address,
// instead of nothing happening.

#include <QString>

class QUrl;

namespace ui {

// False (after the warning) when no program opened the file.
bool openWithDesktop(const QString& path);

// The same for an address (a web page, a mail address, a local file's URL): the browser or mail
// program the desktop names for it; false (after the warning naming the address) when none opened it.
bool openWithDesktop(const QUrl& address);

// The warning's text: the path, and that no program to open it was found.
QString noProgramText(const QString& path);

} // namespace ui
