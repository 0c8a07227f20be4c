#pragma once

// The cells of one worksheet as a spreadsheet file holds them, by row and column number (from 1).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <map>
#include <optional>
#include <vector>

namespace platform {

// Refused: a value the reader could not take (a date before the spreadsheet's first day); its value
// is the reason, which also refuses the cell's row (SpreadsheetTable::rowRefusal).
enum class CellType { Empty, Text, Number, Boolean, Date, DateTime, Time, Error, Refused };

struct SpreadsheetCell {
    CellType type = CellType::Empty;
    // QString (Text, Error: the error's text such as "#DIV/0!", Refused: the reason), double (Number), bool (Boolean),
    // QDate, QDateTime, QTime.
    QVariant value;

    bool isEmpty() const { return type == CellType::Empty; }

    // The value as text, as the program's Turkish settings write it: numbers in their shortest form
    // with a decimal comma and no grouping (12,5; 8690000000001), dates dd.MM.yyyy, date-times
    // "dd.MM.yyyy HH:mm:ss", times HH:mm:ss, Booleans "True"/"False"; empty for an empty or a
    // refused cell.
    QString text() const;

    // A number cell's value (a Boolean gives 1 or 0); a text is read with the given decimal separator
    // and no grouping, blanks around it allowed. nullopt for an empty cell and for anything else.
    std::optional<double> number(QChar decimalSeparator = u',') const;

    // A date or date-time cell's date; a number as a spreadsheet date serial (1900 system); a text
    // as dd.MM.yyyy (also d.M.yyyy and yyyy-MM-dd, with or without a time after a blank).
    std::optional<QDate> date() const;
    // A time or date-time cell's time; a number's fraction of a day; a text as HH:mm:ss or HH:mm.
    std::optional<QTime> time() const;
};

// The cells a row holds, in column order (empty cells are not kept).
using SpreadsheetRowCells = std::vector<std::pair<int, SpreadsheetCell>>;

// One row of a worksheet as a row reader gives it (platform/spreadsheet_rows.h).
struct SpreadsheetRow {
    int number = 0; // from 1
    SpreadsheetRowCells cells;
    // Why the row cannot be taken: the reason of its first refused cell (empty: taken whole).
    QString refusal;

    // An empty cell where the row holds none.
    const SpreadsheetCell& cell(int column) const;
    QString text(int column) const { return cell(column).text(); }
    // Used by the readers: an empty cell is not kept, a Refused one refuses the row; a cell set
    // twice keeps the second.
    void setCell(int column, SpreadsheetCell cell);
    void clear(int newNumber);
};

class SpreadsheetTable {
public:
    SpreadsheetTable() = default;
    SpreadsheetTable(QString fileName, QString sheetName);

    const QString& fileName() const { return fileName_; }
    const QString& sheetName() const { return sheetName_; }

    // The last row and column that hold a cell (0 for an empty sheet).
    int rowCount() const { return rows_.empty() ? 0 : rows_.rbegin()->first; }
    int columnCount() const { return columnCount_; }
    qint64 cellCount() const { return cellCount_; }

    // An empty cell outside the used area.
    const SpreadsheetCell& cell(int row, int column) const;
    QString text(int row, int column) const { return cell(row, column).text(); }

    // Why a row cannot be taken (its first refused cell, named: "B7 hücresindeki tarih ..."); empty
    // for a row the reader took whole. The other rows read as they are.
    QString rowRefusal(int row) const;
    const std::map<int, QString>& refusedRows() const { return refusals_; }

    // Used by the readers. row and column from 1. A Refused cell refuses its row.
    void setCell(int row, int column, SpreadsheetCell cell);
    // A row a row reader gave, after every row already in the table; one without cells is left out.
    void addRow(SpreadsheetRow&& row);

    // The rows holding a cell, by number.
    const std::map<int, SpreadsheetRowCells>& rows() const { return rows_; }

private:
    QString fileName_;
    QString sheetName_;
    // Only the cells present are kept (memory follows them, not the sheet's extent): per row, its
    // cells in column order.
    std::map<int, SpreadsheetRowCells> rows_;
    int columnCount_ = 0;
    qint64 cellCount_ = 0;
    std::map<int, QString> refusals_;
};

} // namespace platform
