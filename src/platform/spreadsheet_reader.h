#pragma once

// Reading the first (or a chosen) worksheet of a spreadsheet file: .xlsx, .xls or .csv.
//
// The kind is told by the file's first bytes (a zip is .xlsx, an OLE compound file is .xls), so a
// renamed file is still read right; a file with neither signature is read as CSV when its name ends
// in .csv or .txt. CSV: UTF-8 with or without a byte-order mark, otherwise Windows-1254; the
// separator is the one of ";" and "," that splits the first ten lines into the same number (above
// one) of fields, ";" first (decimal commas stay in their fields), else the one that gives the first
// line more fields; quotes as the spreadsheet programs write them; every CSV cell is text.
//
// Dates: an .xlsx number is a date, time or date-time when its cell's number format shows one (the
// 1904 date system of a workbook is honoured), in .xls the same way; a date the format cannot hold
// (before 1900) refuses its row (SpreadsheetTable::rowRefusal names the cell), the other rows read.
// Formula cells read the results the saving program stored.
//
// A cell's text is at most SpreadsheetReadLimits::maxCellText characters (32,767, as in the
// spreadsheet programs): a longer one refuses the file while it is read, before it is gathered (an
// .xlsx stops unpacking at a bounded length), naming the cell where the reader knows it.
//
// Failures throw SpreadsheetError with a message for the user that names the file: missing file,
// damaged or unsupported file, encrypted workbook, a sheet beyond the limits below.

#include <QString>

#include "platform/spreadsheet_table.h"

namespace platform {

struct SpreadsheetReadLimits {
    qint64 maxFileBytes = 512LL * 1024 * 1024; // the file on disk (.xls and .csv are read whole)
    qint64 maxPartBytes = 512LL * 1024 * 1024; // one unpacked part of an .xlsx (zip-bomb guard)
    qint64 maxCells = 20'000'000;              // cells of the sheet read
    qint64 maxCellText = 32'767;               // characters of one cell's text
};

struct SpreadsheetReadOptions {
    int sheetIndex = 0; // 0: the first worksheet in the workbook's tab order
    SpreadsheetReadLimits limits;
};

SpreadsheetTable readSpreadsheet(const QString& path, const SpreadsheetReadOptions& options = {});

} // namespace platform
