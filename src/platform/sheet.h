#pragma once

// The sheet a report screen fills before it is written as an .xlsx file: values by row and column
// (from 1), cell styles, merged ranges, row heights and column widths.
//
// Booleans are written as their display text (setText), as the exports of the program do.

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "platform/sheet_address.h"

namespace platform {

enum class HorizontalAlignment { General, Left, Center, Right };
enum class VerticalAlignment { Bottom, Center, Top };

struct CellStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false; // single
    double fontSize = 0;    // points; 0 is the sheet's default (11)
    QColor fontColor{};     // invalid: automatic (black)
    QColor fill{};          // invalid: no fill
    bool border = false;    // thin continuous line on all four sides
    HorizontalAlignment horizontal = HorizontalAlignment::General;
    VerticalAlignment vertical = VerticalAlignment::Bottom;
    QString numberFormat{}; // xlsx format code (see number_format.h); empty: General

    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

using SheetValue = std::variant<std::monostate, QString, double>;

class Sheet {
public:
    static constexpr double kDefaultFontSize = 11;

    // One cell: its value and the number of its style (styleById).
    struct Cell {
        SheetValue value;
        std::uint32_t style = 0;
    };

    explicit Sheet(QString name = QStringLiteral("Sayfa1"));

    const QString& name() const { return name_; }

    // Values. A row or column outside the sheet's limits (1..1,048,576, 1..16,384) throws
    // SpreadsheetError; so does a text longer than a cell holds (32,767 characters).
    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);
    void clearValue(int row, int column);
    SheetValue value(int row, int column) const;
    // The value as text: a number in its shortest form with a decimal point, a number under a date
    // or time format as that format shows it ("15.03.2025").
    QString text(int row, int column) const;

    // Styles, one cell or a range.
    void setStyle(int row, int column, const CellStyle& style);
    void setStyle(const Range& range, const CellStyle& style);
    CellStyle style(int row, int column) const;
    // Styles are kept once each: the number of a cell's style, and the style of a number.
    std::uint32_t styleId(int row, int column) const;
    const CellStyle& styleById(std::uint32_t id) const { return styles_.at(id); }
    // The number of a style, kept from now on; a cell then takes it by number (a list of many rows
    // finds its columns' styles once instead of comparing every cell's).
    std::uint32_t keepStyle(const CellStyle& style) { return styleIndex(style); }
    // An unknown number throws std::out_of_range.
    void setStyleId(int row, int column, std::uint32_t id);
    std::size_t styleCount() const { return styles_.size(); }
    // Changes the style of every cell of the range by the given function, keeping what it leaves.
    template <class Change> void changeStyle(const Range& range, Change&& change)
    {
        for (int r = range.firstRow; r <= range.lastRow; ++r)
            for (int c = range.firstColumn; c <= range.lastColumn; ++c) {
                CellStyle s = style(r, c);
                change(s);
                setStyle(r, c, s);
            }
    }

    // Merged ranges: the value and style of the top-left cell stand for the whole range. A range
    // that overlaps one merged before throws SpreadsheetError.
    void merge(const Range& range);
    const std::vector<Range>& merges() const { return merges_; }
    // The merged range that holds the cell, if any.
    std::optional<Range> mergeAt(int row, int column) const;

    void setRowHeight(int row, double points);
    std::optional<double> rowHeight(int row) const;
    void setColumnWidth(int column, double characters);
    std::optional<double> columnWidth(int column) const;

    // Fits the width of every column of the range to the longest text of its cells inside the range
    // (as the spreadsheet's AutoFit does at that moment): cells of merged ranges are left out, a column
    // without text in the range keeps its width. Width in characters of the default font, scaled by
    // the cell's font size and boldness, plus a margin; at most 255.
    void autofitColumns(const Range& range);

    // The used area: the last row and column that hold a value, a style, a height or a width (0 for
    // an empty sheet).
    int rowCount() const { return static_cast<int>(firstKept_ + rows_.size()); }
    int columnCount() const { return columnCount_; }
    // The last column of one row that holds a value or a style.
    int usedColumns(int row) const;
    // The cells of one row from column 1 to usedColumns(row) (none for a row not held), valid until
    // the sheet changes: a writer goes through a row without looking up each cell.
    std::span<const Cell> rowCells(int row) const;

    // Forgets the values and styles of rows 1..row (their heights stay), once a stream writer has
    // written them, and gives back their room: a sheet streamed row by row holds the rows not yet
    // written only. The used area does not shrink.
    void dropRowsThrough(int row);

    // The first cell, row by row, whose text equals the given text.
    std::optional<CellAddress> find(const QString& text) const;

    // The display text of a value under a number format, as far as widths need it.
    static QString displayText(const SheetValue& value, const QString& numberFormat);

private:
    Cell& cellAt(int row, int column);
    const Cell* findCell(int row, int column) const;
    std::uint32_t styleIndex(const CellStyle& style);

    QString name_;
    // The rows from firstKept_ + 1 on; the rows before them were forgotten and their room given
    // back (a row among them written again brings the rows from it back, empty).
    std::vector<std::vector<Cell>> rows_;
    std::size_t firstKept_ = 0;
    std::size_t dropped_ = 0; // rows 1..dropped_ forgotten already
    int columnCount_ = 0;
    std::vector<CellStyle> styles_{CellStyle{}};
    std::vector<Range> merges_;
    std::vector<std::optional<double>> rowHeights_;
    std::vector<std::optional<double>> columnWidths_;
};

} // namespace platform
