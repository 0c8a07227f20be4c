/*
 * Hands out a sheet row by row, from a file or from a table in memory. next() wraps each reader's
 * own read(), and rewind() starts over. openSpreadsheetRows() runs a reader through once to learn
 * its last row before the caller gets it, unless the rows come from a table.
 */
#include "platform/spreadsheet_rows.h"

#include "platform/spreadsheet_format_readers.h"

namespace platform {

SpreadsheetRowReader::SpreadsheetRowReader(QString fileName, QString sheetName)
    : fileName_(std::move(fileName)), sheetName_(std::move(sheetName))
{
}

bool SpreadsheetRowReader::next(SpreadsheetRow& row)
{
    try {
        return read(row);
    } catch (const std::bad_alloc&) {
        // A row that needs more memory than the machine gives is a file too large, not a crash.
        throw detail::fileTooLarge(fileName_, QStringLiteral("okumak için bellek yetmedi"));
    } catch (const std::length_error&) {
        throw detail::fileTooLarge(fileName_, QStringLiteral("okumak için bellek yetmedi"));
    }
}

void SpreadsheetRowReader::measure()
{
    SpreadsheetRow row;
    int last = 0;
    // Keeps the number of the last row read, not a count: rows 1, 2 and 7 give 7.
    while (next(row))
        last = row.number;
    lastRow_ = last;
    rewind();
}

std::unique_ptr<SpreadsheetRowReader> openSpreadsheetRows(const QString& path, const SpreadsheetReadOptions& options)
{
    std::unique_ptr<SpreadsheetRowReader> rows = detail::openRows(path, options);
    // A sheet in memory knows its last row.
    if (!dynamic_cast<SpreadsheetTableRows*>(rows.get()))
        rows->measure();
    return rows;
}

// Borrows the table, which has to outlive this reader.
SpreadsheetTableRows::SpreadsheetTableRows(const SpreadsheetTable& table)
    : SpreadsheetRowReader(table.fileName(), table.sheetName()), table_(&table), at_(table.rows().begin())
{
    lastRow_ = table.rowCount();
}

// owned_ has to be set before table_ and at_, since both point into the moved table, not the
// argument.
SpreadsheetTableRows::SpreadsheetTableRows(SpreadsheetTable&& table)
    : SpreadsheetRowReader(table.fileName(), table.sheetName()),
      owned_(std::make_unique<SpreadsheetTable>(std::move(table))),
      table_(owned_.get()),
      at_(table_->rows().begin())
{
    lastRow_ = table_->rowCount();
}

std::unique_ptr<SpreadsheetTable> SpreadsheetTableRows::release()
{
    // Without a table read() reports the end and rewind() does nothing. The result is null when
    // the table was only borrowed.
    table_ = nullptr;
    return std::move(owned_);
}

bool SpreadsheetTableRows::read(SpreadsheetRow& row)
{
    if (!table_ || at_ == table_->rows().end())
        return false;
    row.clear(at_->first);
    row.cells = at_->second;
    row.refusal = table_->rowRefusal(at_->first);
    ++at_;
    return true;
}

void SpreadsheetTableRows::rewind()
{
    if (table_)
        at_ = table_->rows().begin();
}

} // namespace platform
