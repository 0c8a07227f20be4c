#pragma once

// The cells of a spreadsheet file read back by an independent reader (openpyxl), for tests that
// check what an export wrote as a user's spreadsheet program would see it.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kvtest {
class ScriptedMessagesScope;
}

namespace testsupport {

// The cells of the first sheet as texts, row by row from row 1: an empty cell is "", a number in
// its shortest form (1200, 75.5), a date as the reader gives it ("2026-05-01 00:00:00"). Empty
// when the file cannot be read (the failure is reported to the running test).
std::vector<QStringList> xlsxCells(const QString& path);

// The row and column (from 0) of the first cell whose text, blanks trimmed, is `text`;
// {-1, -1} when there is none.
std::pair<int, int> findCell(const std::vector<QStringList>& rows, const QString& text);

// What a screen's "Excele Gönder" wrote: `run` starts it; the save dialog it asks is answered with
// `path` through `boxes`, the file it hands to the desktop is recorded instead of opened, and its
// cells are read back as xlsxCells reads them.
std::vector<QStringList> exportedCells(kvtest::ScriptedMessagesScope& boxes, const QString& path,
                                       const std::function<void()>& run);

} // namespace testsupport
