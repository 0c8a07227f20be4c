#pragma once

// The open-file picker of the screens (a spreadsheet to import, a photo, a logo, a menu picture):
// it starts in the folder of the file last chosen with the same picker, or the program's folder,
// never in the process's working folder ("/" for a program started from the desktop), and
// remembers the chosen file's folder for the next time.

#include <QString>

class QWidget;

namespace ui {

// The folder the picker named `picker` starts in (ui::startFolder of the remembered folder).
QString pickerFolder(const QString& picker);

// Remembers the folder of `chosenFile` for the picker named `picker`.
void rememberPickerFolder(const QString& picker, const QString& chosenFile);

// Shows the open-file dialog with `title` and `filter` in pickerFolder(picker); the chosen file,
// or an empty text when the user cancels.
QString chooseFileToOpen(QWidget* parent, const QString& picker, const QString& title, const QString& filter);

} // namespace ui
