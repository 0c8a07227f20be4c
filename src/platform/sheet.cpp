/*
 * Holds one worksheet in memory, with rows and columns counted from 1, and answers what its cells
 * contain and how they display. Writers go through cellAt, which checks the address and grows the
 * sheet; readers go through findCell, which returns nullptr rather than grow anything. Rows
 * already dealt with can be dropped from the front, so rows_ starts at sheet row firstKept_ + 1
 * and every row index is shifted by firstKept_. Cells carry an index into the shared table
 * styles_, not a style of their own.
 */
#include "platform/sheet.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/excel_dates.h"
#include "platform/number_format.h"
#include "platform/spreadsheet_error.h"

namespace platform {

namespace {

constexpr qsizetype kMaxCellText = 32767;

void checkCell(int row, int column)
{
    if (row < 1 || row > kMaxSheetRows || column < 1 || column > kMaxSheetColumns)
        throw SpreadsheetError(
            QStringLiteral("Hücre (%1, %2) bir Excel sayfasının sınırları dışında: en çok %3 satır ve "
                           "%4 sütun yazılabilir.")
                .arg(row)
                .arg(column)
                .arg(QLocale(QLocale::Turkish).toString(kMaxSheetRows))
                .arg(QLocale(QLocale::Turkish).toString(kMaxSheetColumns)));
}

// Decimal places of an xlsx code such as "#,##0.00"; nullopt for codes this does not model.
std::optional<int> decimalsOf(const QString& code, bool* grouped)
{
    *grouped = code.startsWith(QStringLiteral("#,##0"));
    // Cutting four characters leaves the last "0" of the group in place: "#,##0.00" becomes
    // "0.00", which then counts as two decimals.
    const QString body = *grouped ? code.mid(4) : code;
    if (body == QStringLiteral("0"))
        return 0;
    // The size test refuses a bare "0.", for which all_of would be true over no characters.
    if (body.startsWith(QStringLiteral("0.")) && body.size() > 2
        && std::all_of(body.begin() + 2, body.end(), [](QChar c) { return c == u'0'; }))
        return static_cast<int>(body.size() - 2);
    return std::nullopt;
}

} // namespace

Sheet::Sheet(QString name) : name_(std::move(name))
{
}

// Returns the cell, creating it and the cells before it in its row when needed. The reference is
// good only until the row grows or is dropped, so use it at once.
Sheet::Cell& Sheet::cellAt(int row, int column)
{
    checkCell(row, column);
    const auto at = static_cast<std::size_t>(row - 1);
    // This must come first, as at - firstKept_ would wrap around for a forgotten row. With
    // firstKept_ 10 and row 4, at is 3, seven empty rows go in front and firstKept_ becomes 3. The
    // old contents do not come back.
    if (at < firstKept_) { // a forgotten row written again: the rows from it are held again
        rows_.insert(rows_.begin(), firstKept_ - at, std::vector<Cell>());
        firstKept_ = at;
    }
    // rows_ holds only the kept rows: with firstKept_ 10 and row 15 it needs 14 + 1 - 10 = 5
    // entries.
    if (rowCount() < row)
        rows_.resize(at + 1 - firstKept_);
    // A forgotten row written again is forgotten again by the next drop through it.
    dropped_ = std::min(dropped_, at);
    auto& cells = rows_[at - firstKept_];
    if (static_cast<int>(cells.size()) < column) {
        // A new row takes room for as many cells as the sheet's rows have, once, rather than
        // growing cell by cell as a row is filled from its first column.
        if (cells.empty())
            cells.reserve(static_cast<std::size_t>(std::max(column, columnCount_)));
        cells.resize(static_cast<std::size_t>(column));
    }
    columnCount_ = std::max(columnCount_, column);
    return cells[static_cast<std::size_t>(column - 1)];
}

// Gives nullptr for addresses outside the sheet, for forgotten rows and for columns past the row's
// last held cell. Callers treat all of these as an empty cell.
const Sheet::Cell* Sheet::findCell(int row, int column) const
{
    if (row < 1 || column < 1 || row > rowCount() || static_cast<std::size_t>(row) <= firstKept_)
        return nullptr;
    const auto& cells = rows_[static_cast<std::size_t>(row - 1) - firstKept_];
    if (column > static_cast<int>(cells.size()))
        return nullptr;
    return &cells[static_cast<std::size_t>(column - 1)];
}

// Equal styles share one entry. Cells refer to entries by position, so entries must not be removed
// or reordered while cells use them.
std::uint32_t Sheet::styleIndex(const CellStyle& style)
{
    const auto found = std::find(styles_.begin(), styles_.end(), style);
    if (found != styles_.end())
        return static_cast<std::uint32_t>(found - styles_.begin());
    styles_.push_back(style);
    return static_cast<std::uint32_t>(styles_.size() - 1);
}

// Counts the cells the row holds, blank ones included: writing only column 5 gives 5.
int Sheet::usedColumns(int row) const
{
    if (row < 1 || row > rowCount() || static_cast<std::size_t>(row) <= firstKept_)
        return 0;
    return static_cast<int>(rows_[static_cast<std::size_t>(row - 1) - firstKept_].size());
}

std::span<const Sheet::Cell> Sheet::rowCells(int row) const
{
    if (row < 1 || row > rowCount() || static_cast<std::size_t>(row) <= firstKept_)
        return {};
    return rows_[static_cast<std::size_t>(row - 1) - firstKept_];
}

void Sheet::dropRowsThrough(int row)
{
    // Negative rows count as 0, and rows past the end are cut to rowCount(), so the erase below
    // stays within rows_.
    const auto last = std::min<std::size_t>(static_cast<std::size_t>(std::max(row, 0)), rowCount());
    // A smaller drop after a larger one changes nothing: after dropping through 5, a call with 2
    // leaves dropped_ at 5.
    dropped_ = std::max(dropped_, last);
    // The forgotten rows give their room back.
    if (dropped_ > firstKept_) {
        rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(dropped_ - firstKept_));
        firstKept_ = dropped_;
    }
}

void Sheet::setText(int row, int column, const QString& text)
{
    // Checked before cellAt, so a refused text neither grows the sheet nor replaces the old value.
    if (text.size() > kMaxCellText)
        throw SpreadsheetError(
            QStringLiteral("%1 hücresindeki metin bir Excel hücresine sığmıyor: en çok 32.767 karakter "
                           "yazılabilir.")
                .arg(cellName(row, column)));
    cellAt(row, column).value = text;
}

void Sheet::setNumber(int row, int column, double value)
{
    cellAt(row, column).value = value;
}

void Sheet::clearValue(int row, int column)
{
    // The look-up first keeps clearing from creating cells. The cell's style and the used area
    // stay.
    if (findCell(row, column))
        cellAt(row, column).value = std::monostate{};
}

SheetValue Sheet::value(int row, int column) const
{
    const Cell* cell = findCell(row, column);
    return cell ? cell->value : SheetValue{};
}

QString Sheet::text(int row, int column) const
{
    // A date shows as the date its format shows; other numbers in their shortest form.
    const QString& format = styles_[styleId(row, column)].numberFormat;
    // Only date and time codes are passed on. A number under "0.00" is therefore not rounded to
    // two places here, unlike in autofitColumns, which measures the formatted text.
    const bool moment = !format.isEmpty() && excel::formatCodeKind(format) != excel::FormatKind::Number;
    return displayText(value(row, column), moment ? format : QString());
}

void Sheet::setStyle(int row, int column, const CellStyle& style)
{
    Cell& cell = cellAt(row, column);
    cell.style = styleIndex(style);
}

void Sheet::setStyleId(int row, int column, std::uint32_t id)
{
    // Ids are positions in styles_; one past its end would make later reads of this cell's style
    // go out of bounds.
    if (id >= styles_.size())
        throw std::out_of_range("Sheet::setStyleId");
    cellAt(row, column).style = id;
}

// Creates every cell of the range, blank ones too, so the used area grows to cover it.
void Sheet::setStyle(const Range& range, const CellStyle& style)
{
    for (int r = range.firstRow; r <= range.lastRow; ++r)
        for (int c = range.firstColumn; c <= range.lastColumn; ++c)
            setStyle(r, c, style);
}

CellStyle Sheet::style(int row, int column) const
{
    const Cell* cell = findCell(row, column);
    return cell ? styles_[cell->style] : CellStyle{};
}

// A cell that is not there has style 0, and text() looks that index up directly, so styles_ must
// hold at least one entry.
std::uint32_t Sheet::styleId(int row, int column) const
{
    const Cell* cell = findCell(row, column);
    return cell ? cell->style : 0;
}

// Both corners and all earlier merges are checked before anything changes, so a refused range
// leaves the sheet as it was. A single cell is accepted but not recorded, and ranges that share
// even one cell are refused.
void Sheet::merge(const Range& range)
{
    checkCell(range.firstRow, range.firstColumn);
    checkCell(range.lastRow, range.lastColumn);
    if (range.isSingleCell())
        return;
    for (const Range& other : merges_)
        if (other.intersects(range))
            throw SpreadsheetError(QStringLiteral("%1 aralığı daha önce birleştirilen %2 aralığıyla "
                                                  "çakışıyor.")
                                       .arg(range.name(), other.name()));
    cellAt(range.lastRow, range.lastColumn); // the used area takes in the whole range
    merges_.push_back(range);
}

std::optional<Range> Sheet::mergeAt(int row, int column) const
{
    for (const Range& range : merges_)
        if (range.contains(row, column))
            return range;
    return std::nullopt;
}

void Sheet::setRowHeight(int row, double points)
{
    checkCell(row, 1);
    if (rowCount() < row)
        rows_.resize(static_cast<std::size_t>(row) - firstKept_);
    // Heights are indexed by the sheet's own row number, without the firstKept_ shift, and so
    // outlive dropRowsThrough.
    if (static_cast<int>(rowHeights_.size()) < row)
        rowHeights_.resize(static_cast<std::size_t>(row));
    rowHeights_[static_cast<std::size_t>(row - 1)] = points;
}

std::optional<double> Sheet::rowHeight(int row) const
{
    if (row < 1 || row > static_cast<int>(rowHeights_.size()))
        return std::nullopt;
    return rowHeights_[static_cast<std::size_t>(row - 1)];
}

void Sheet::setColumnWidth(int column, double characters)
{
    checkCell(1, column);
    // Setting a width alone already counts the column as part of the sheet.
    columnCount_ = std::max(columnCount_, column);
    if (static_cast<int>(columnWidths_.size()) < column)
        columnWidths_.resize(static_cast<std::size_t>(column));
    columnWidths_[static_cast<std::size_t>(column - 1)] = std::clamp(characters, 0.0, 255.0);
}

std::optional<double> Sheet::columnWidth(int column) const
{
    if (column < 1 || column > static_cast<int>(columnWidths_.size()))
        return std::nullopt;
    return columnWidths_[static_cast<std::size_t>(column - 1)];
}

// Estimates widths from character counts, not from font metrics. Only rows still held are
// measured, so call it before dropping rows whose contents should count. A column with nothing to
// measure keeps its width.
void Sheet::autofitColumns(const Range& range)
{
    for (int c = range.firstColumn; c <= range.lastColumn; ++c) {
        double widest = 0;
        for (int r = range.firstRow; r <= std::min(range.lastRow, rowCount()); ++r) {
            const Cell* cell = findCell(r, c);
            if (!cell || std::holds_alternative<std::monostate>(cell->value))
                continue;
            // The text of a merged cell can spread over several columns, so it must not widen this
            // one.
            if (const auto merged = mergeAt(r, c); merged)
                continue;
            const CellStyle& st = styles_[cell->style];
            const QString shown = displayText(cell->value, st.numberFormat);
            qsizetype longest = 0;
            for (const QString& line : shown.split(u'\n'))
                longest = std::max(longest, line.size());
            const double size = st.fontSize > 0 ? st.fontSize : kDefaultFontSize;
            // Width grows in proportion to font size, with a tenth more for bold: ten characters
            // at twice the default size count as 20.
            const double scale = size / kDefaultFontSize * (st.bold ? 1.1 : 1.0);
            widest = std::max(widest, static_cast<double>(longest) * scale);
        }
        if (widest > 0)
            setColumnWidth(c, std::min(255.0, std::ceil((widest + 1.5) * 100) / 100));
    }
}

// Searches row by row, left to right, for a text cell equal to the whole of `text`, letter case
// included. Forgotten rows are not searched.
std::optional<CellAddress> Sheet::find(const QString& text) const
{
    for (int r = 1; r <= rowCount(); ++r)
        for (int c = 1; c <= usedColumns(r); ++c) {
            // usedColumns gives 0 for forgotten rows and bounds c otherwise, so findCell cannot
            // return nullptr here.
            const auto* s = std::get_if<QString>(&findCell(r, c)->value);
            if (s && *s == text)
                return CellAddress{r, c};
        }
    return std::nullopt;
}

// Text is returned unchanged, whatever the format. An empty value, an infinite or NaN number and a
// serial that has no date all show as an empty string.
QString Sheet::displayText(const SheetValue& value, const QString& numberFormat)
{
    if (const auto* s = std::get_if<QString>(&value))
        return *s;
    const auto* number = std::get_if<double>(&value);
    if (!number)
        return {};
    if (!std::isfinite(*number))
        return {};
    const excel::FormatKind kind = excel::formatCodeKind(numberFormat);
    if (kind != excel::FormatKind::Number) {
        const std::optional<QDateTime> moment = excel::dateTimeFromSerial(*number);
        return moment ? excel::formatDateTime(*moment, numberFormat) : QString();
    }
    bool grouped = false;
    if (const auto decimals = decimalsOf(numberFormat, &grouped)) {
        QLocale c = QLocale::c();
        // The C locale leaves out group separators unless its options are cleared: 1234.5 shows as
        // "1,234.50" under "#,##0.00" and as "1234.50" under "0.00".
        c.setNumberOptions(grouped ? QLocale::NumberOptions{} : QLocale::OmitGroupSeparator);
        return c.toString(*number, 'f', *decimals);
    }
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as "0.3".
    QString shortest = QString::number(*number, 'g', 15);
    return shortest;
}

} // namespace platform
