#pragma once

// Writing a sheet as an .xlsx file (libxlsxwriter) and handing it to the spreadsheet program.

#include <QString>

namespace platform {

class FileOpener;
class Sheet;

// Writes the sheet to the file (replacing it). Throws SpreadsheetError with a message that names the
// file when it cannot be written. Numbers that are not finite are written as empty cells.
void writeXlsx(const Sheet& sheet, const QString& path);

// Refuses a list that does not fit in one sheet: rows [firstRow, firstRow + rowCount) must lie within
// 1,048,576 rows. Throws SpreadsheetError with the message for the user. Screens call it before they
// fill a sheet with a long list.
void checkRowsFit(int firstRow, qint64 rowCount);

// Writes the sheet into a new file in the user's temporary folder (named after the title, letters and
// digits kept) and hands it to the opener. Returns the file's path. Throws SpreadsheetError when the
// file cannot be written or the opener refuses it.
QString openInSpreadsheet(const Sheet& sheet, const QString& title);
QString openInSpreadsheet(const Sheet& sheet, const QString& title, FileOpener& opener);

} // namespace platform
