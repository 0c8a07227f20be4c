#pragma once

// "Excele Gönder": the exports ask where the file goes (the save-file dialog of ui::messages(),
// opened in the folder of the last export, the user's documents folder at first), write it there
// and hand it to the desktop's spreadsheet program. The folder is remembered between exports and
// starts of the program.

#include <QString>
#include <functional>

namespace platform {
class Sheet;
}

namespace ui {

// Asks for the file of an export of the title; "<title>.xlsx" in the remembered folder is offered,
// ".xlsx" is added to a name without it. Remembers the folder. Empty when the user cancels.
QString askSpreadsheetPath(const QString& title);

// Asks, writes the file by the given function and opens it. Returns the path, empty when the user
// cancelled. Throws SpreadsheetError as the writers do.
QString exportSpreadsheet(const QString& title, const std::function<void(const QString& path)>& write);
QString exportSpreadsheet(const platform::Sheet& sheet, const QString& title);

// The folder the next export is offered in.
QString exportFolder();

} // namespace ui
