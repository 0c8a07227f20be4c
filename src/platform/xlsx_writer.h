#pragma once

// Writing a sheet as an .xlsx file (libxlsxwriter) and handing it to the spreadsheet program.

#include <QString>
#include <functional>
#include <memory>

namespace platform {

class FileOpener;
class Sheet;

// Writes the sheet to the file (replacing it). Throws SpreadsheetError with a message that names the
// file when it cannot be written. Numbers that are not finite are written as empty cells.
void writeXlsx(const Sheet& sheet, const QString& path);

// Writes a sheet while it is being filled, so a long list takes the memory of the rows not yet
// written: the filler hands rows over in order (writeRowsThrough), which go to the file and are
// dropped from the sheet; they must not change afterwards. Merged ranges are given before their
// first row is handed over; column widths and everything else may change until finish(), which
// writes the remaining rows and closes the file. The file is the one writeXlsx() makes of the same
// sheet (texts are stored in their cells instead of a shared table). Throws SpreadsheetError with a
// message that names the file when it cannot be written. A stream dropped before finish() leaves an
// unfinished file behind for the caller to remove.
class SheetStream {
public:
    SheetStream(Sheet& sheet, const QString& path);
    ~SheetStream();
    SheetStream(const SheetStream&) = delete;
    SheetStream& operator=(const SheetStream&) = delete;

    void writeRowsThrough(int row);
    void finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool finished_ = false;
};

// Refuses a list that does not fit in one sheet: rows [firstRow, firstRow + rowCount) must lie within
// 1,048,576 rows. Throws SpreadsheetError with the message for the user. Screens call it before they
// fill a sheet with a long list.
void checkRowsFit(int firstRow, qint64 rowCount);

// Writes the sheet into a new file in the user's temporary folder (named after the title, letters and
// digits kept) and hands it to the opener. Returns the file's path. Throws SpreadsheetError when the
// file cannot be written or the opener refuses it.
QString openInSpreadsheet(const Sheet& sheet, const QString& title);
QString openInSpreadsheet(const Sheet& sheet, const QString& title, FileOpener& opener);
// The same with the file written by the given function (a stream, for long lists).
QString openInSpreadsheet(const QString& title, const std::function<void(const QString& path)>& write);
QString openInSpreadsheet(const QString& title, const std::function<void(const QString& path)>& write,
                          FileOpener& opener);

// The file name an export of the title is offered under: its letters and digits, runs of anything
// else as one "_", at most 60 characters, ".xlsx" ("STOK LİSTESİ" -> "STOK_LİSTESİ.xlsx").
QString spreadsheetFileName(const QString& title);

// Writes the file by the given function to the chosen path and hands it to the opener. The file is
// written beside the path first and put in its place only when complete, so a failing write leaves
// a file that stood there as it was. Throws SpreadsheetError that names the file.
void saveAndOpenSpreadsheet(const QString& path, const std::function<void(const QString& path)>& write);
void saveAndOpenSpreadsheet(const QString& path, const std::function<void(const QString& path)>& write,
                            FileOpener& opener);

} // namespace platform
