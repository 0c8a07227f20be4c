#pragma once

// Spreadsheet addresses: column letters and numbers, cell names ("B2") and ranges ("A1:G2").
// Rows and columns are counted from 1, as the spreadsheet shows them.

#include <QString>
#include <QStringView>
#include <optional>

namespace platform {

inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetColumns = 16384; // "XFD"

// "A" -> 1, "Z" -> 26, "AA" -> 27, "CG" -> 85, "XFD" -> 16384. Upper-case letters only, no blanks;
// anything else (empty, lower case, digits, beyond "XFD") gives 0.
int columnNumber(QStringView letters);

// 1 -> "A", 85 -> "CG"; an empty text outside 1..16384.
QString columnLetters(int column);

struct CellAddress {
    int row = 0;
    int column = 0;
    friend bool operator==(const CellAddress&, const CellAddress&) = default;
};

// "B2" -> {2, 2}; nullopt for anything that is no cell name inside the sheet's limits.
std::optional<CellAddress> parseCellAddress(QStringView text);
QString cellName(int row, int column);

struct Range {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;

    static Range cell(int row, int column) { return {row, column, row, column}; }
    // "A1:G2" or a single cell "K2"; nullopt when it does not parse. The corners are put in order.
    static std::optional<Range> parse(QStringView text);

    bool contains(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    bool isSingleCell() const { return firstRow == lastRow && firstColumn == lastColumn; }
    bool intersects(const Range& other) const;
    QString name() const; // "A1:G2"
    friend bool operator==(const Range&, const Range&) = default;
};

} // namespace platform
