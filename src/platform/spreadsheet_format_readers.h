#pragma once

// The readers of the three file kinds behind readSpreadsheet() and the messages they share.

#include <QString>
#include <memory>

#include "platform/excel_dates.h"
#include "platform/spreadsheet_error.h"
#include "platform/spreadsheet_reader.h"
#include "platform/spreadsheet_rows.h"

namespace platform::detail {

// The rows of the file's kind (told by its first bytes, else by its name), not yet measured.
std::unique_ptr<SpreadsheetRowReader> openRows(const QString& path, const SpreadsheetReadOptions& options);

std::unique_ptr<SpreadsheetRowReader> openXlsxRows(const QString& path, const SpreadsheetReadOptions& options);
// A BIFF8 workbook read whole (SpreadsheetTableRows), an older one through libfreexl.
std::unique_ptr<SpreadsheetRowReader> openXlsRows(const QString& path, const SpreadsheetReadOptions& options);
// Workbooks older than BIFF8 (Excel 5 and 95).
std::unique_ptr<SpreadsheetRowReader> openOldXlsRows(const QString& path, const SpreadsheetReadOptions& options);
std::unique_ptr<SpreadsheetRowReader> openCsvRows(const QString& path, const SpreadsheetReadOptions& options);

// "<file>" dosyası okunamadı: dosya bozuk ya da desteklenmeyen bir biçimde (<detail>).
SpreadsheetError damagedFile(const QString& path, const QString& detail);
// "<file>" dosyası okunamadı: dosya çok büyük (<detail>).
SpreadsheetError fileTooLarge(const QString& path, const QString& detail);
SpreadsheetError fileError(const QString& path, const QString& reason);

// A number cell as its number format shows it: a date, time or date-time when the format shows one.
// A date the spreadsheet format cannot hold (before its first day, 01.01.1900 or 01.01.1904; some
// programs save such dates as negative serials) is a Refused cell whose reason names the cell, so
// its row is refused and the rest of the sheet reads.
SpreadsheetCell numberCell(double value, excel::FormatKind kind, bool date1904, const QString& path, int row,
                           int column);

} // namespace platform::detail
