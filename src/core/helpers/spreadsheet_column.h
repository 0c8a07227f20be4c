#pragma once

// Spreadsheet column letters typed by a user, turned into a column number for the imports.

#include <QString>

namespace core {

// "A" .. "Z" -> 1 .. 26, "AA" .. "CG" -> 27 .. 85, compared exactly (upper case only, no blanks);
// anything else -> 0.
int excel_sutun_numarasi(const QString& letters);

} // namespace core
