#pragma once

// Reading a worksheet row by row, as an import consumes it: only the row at hand (and, for an
// .xlsx, the workbook's shared strings) is held, so memory does not grow with the sheet.
//
// openSpreadsheetRows() reads the file once through before it returns, keeping nothing: every
// failure readSpreadsheet() reports (damaged file, a cell's text too long, a sheet beyond the
// limits) is thrown there, before the caller has written anything, and the sheet's last row is
// known. Then next() gives the rows that hold a cell, in row order, with the cells readSpreadsheet()
// gives for the same file. CSV and .xlsx files are read again from the start as next() goes;
// old .xls workbooks are walked in libfreexl's copy; a BIFF8 .xls is read whole first (its formulas
// may show other cells' values), so it is held in memory as readSpreadsheet() holds it.

#include <QString>
#include <memory>

#include "platform/spreadsheet_reader.h"
#include "platform/spreadsheet_table.h"

namespace platform {

class SpreadsheetRowReader {
public:
    virtual ~SpreadsheetRowReader() = default;
    SpreadsheetRowReader(const SpreadsheetRowReader&) = delete;
    SpreadsheetRowReader& operator=(const SpreadsheetRowReader&) = delete;

    const QString& fileName() const { return fileName_; }
    const QString& sheetName() const { return sheetName_; }
    // The last row that holds a cell (0 for an empty sheet).
    int lastRow() const { return lastRow_; }

    // The next row holding a cell after the rows given so far; false after the last. A failure
    // throws SpreadsheetError.
    bool next(SpreadsheetRow& row);

protected:
    SpreadsheetRowReader(QString fileName, QString sheetName);
    void setSheetName(QString name) { sheetName_ = std::move(name); }

    virtual bool read(SpreadsheetRow& row) = 0;
    // Back to the first row.
    virtual void rewind() = 0;

private:
    friend std::unique_ptr<SpreadsheetRowReader> openSpreadsheetRows(const QString&, const SpreadsheetReadOptions&);
    // Reads every row once (keeping none) for the last row, then starts again.
    void measure();

    QString fileName_;
    QString sheetName_;
protected:
    int lastRow_ = 0;
};

// The first (or chosen) worksheet of an .xlsx, .xls or .csv file, row by row; the kinds, texts
// and failures as readSpreadsheet() has them.
std::unique_ptr<SpreadsheetRowReader> openSpreadsheetRows(const QString& path,
                                                          const SpreadsheetReadOptions& options = {});

// The rows of a sheet in memory: one the caller keeps alive (a sheet filled by hand), or one
// handed over.
class SpreadsheetTableRows : public SpreadsheetRowReader {
public:
    explicit SpreadsheetTableRows(const SpreadsheetTable& table);
    explicit SpreadsheetTableRows(SpreadsheetTable&& table);

    // The table handed over (null for a borrowed one); the reader gives no more rows.
    std::unique_ptr<SpreadsheetTable> release();

protected:
    bool read(SpreadsheetRow& row) override;
    void rewind() override;

private:
    std::unique_ptr<SpreadsheetTable> owned_;
    const SpreadsheetTable* table_;
    std::map<int, SpreadsheetRowCells>::const_iterator at_;
};

} // namespace platform
