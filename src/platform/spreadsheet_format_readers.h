#pragma once

// The readers of the three file kinds behind readSpreadsheet() and the messages they share.

#include <QString>

#include "platform/spreadsheet_reader.h"
#include "platform/spreadsheet_error.h"

namespace platform::detail {

SpreadsheetTable readXlsx(const QString& path, const SpreadsheetReadOptions& options);
SpreadsheetTable readXls(const QString& path, const SpreadsheetReadOptions& options);
SpreadsheetTable readCsv(const QString& path, const SpreadsheetReadOptions& options);

// "<file>" dosyası okunamadı: dosya bozuk ya da desteklenmeyen bir biçimde (<detail>).
SpreadsheetError damagedFile(const QString& path, const QString& detail);
// "<file>" dosyası okunamadı: dosya çok büyük (<detail>).
SpreadsheetError fileTooLarge(const QString& path, const QString& detail);
SpreadsheetError fileError(const QString& path, const QString& reason);

} // namespace platform::detail
