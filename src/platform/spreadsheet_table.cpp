/*
 * Turns single spreadsheet cells into text, numbers, dates and times, and stores cells sparsely by
 * row and column. Each conversion switches on the cell's type and, for a Text cell, parses what
 * was typed. SpreadsheetRow and SpreadsheetTable share the same two helpers: one inserts while
 * keeping a row's cells sorted by column, the other finds a cell by binary search, which works
 * only because of that order. A lookup that finds nothing returns a reference to one shared empty
 * cell, so callers need no null check.
 */
#include "platform/spreadsheet_table.h"

#include <algorithm>

#include <QRegularExpression>
#include <cmath>

#include "platform/excel_dates.h"

namespace platform {

namespace {

QString numberText(double value)
{
    // This also protects the cast to qint64 below, which is undefined for infinity and NaN.
    if (!std::isfinite(value))
        return {};
    // Whole numbers up to 15 digits in full (barcodes, codes), others in their shortest exact form.
    QString text = std::abs(value) < 1e15 && value == std::floor(value) ? QString::number(static_cast<qint64>(value))
                                                                        : QString::number(value, 'g', 15);
    // 12.5 becomes "12,5"; a whole number has no point and stays as it is.
    text.replace(u'.', u',');
    return text;
}

// The pattern decides the order of the parts: "5.3.2024 10:15" gives 5 March 2024. A text that
// fits a pattern but names no real day, such as "31.02.2024", gives nullopt.
std::optional<QDate> parseDateText(const QString& text)
{
    static const QRegularExpression dotted(QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{4})(?:\s.*)?$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[T\s].*)?$)"));
    const QString t = text.trimmed();
    if (const auto m = dotted.match(t); m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    if (const auto m = iso.match(t); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QTime> parseTimeText(const QString& text)
{
    // Anchored only at the end, so a date may stand before the time: "05.03.2024 08:30" gives
    // 08:30:00. Seconds left out count as 0, and "24:00" matches but is no valid QTime.
    static const QRegularExpression clock(QStringLiteral(R"((?:^|\s|T)(\d{1,2}):(\d{2})(?::(\d{2}))?$)"));
    const auto m = clock.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

const SpreadsheetCell& emptyCell()
{
    // Static because references to it are returned; a local cell would be gone by the time the
    // caller reads it.
    static const SpreadsheetCell empty;
    return empty;
}

const SpreadsheetCell& cellIn(const SpreadsheetRowCells& cells, int column)
{
    const auto at =
        std::lower_bound(cells.begin(), cells.end(), column, [](const auto& entry, int c) { return entry.first < c; });
    return at != cells.end() && at->first == column ? at->second : emptyCell();
}

// Puts a cell into a row's cells in column order; true when the row had none in its column.
bool putCell(SpreadsheetRowCells& cells, int column, SpreadsheetCell cell)
{
    // Readers give the cells of a row in column order: the common case appends.
    auto at = cells.end();
    // With columns 1 and 4 held, column 6 keeps end() and is appended, column 3 is placed before
    // 4, and column 4 finds the existing entry.
    if (!cells.empty() && cells.back().first >= column)
        at = std::lower_bound(cells.begin(), cells.end(), column,
                              [](const auto& entry, int c) { return entry.first < c; });
    // A second value for the same column replaces the first; false tells the table not to count
    // the cell again.
    if (at != cells.end() && at->first == column) {
        at->second = std::move(cell);
        return false;
    }
    cells.insert(at, {column, std::move(cell)});
    return true;
}

} // namespace

QString SpreadsheetCell::text() const
{
    switch (type) {
    case CellType::Empty:
    case CellType::Refused: return {};
    case CellType::Text:
    case CellType::Error: return value.toString();
    case CellType::Number: return numberText(value.toDouble());
    case CellType::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case CellType::Date: return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case CellType::DateTime: return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case CellType::Time: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    }
    return {};
}

std::optional<double> SpreadsheetCell::number(QChar decimalSeparator) const
{
    switch (type) {
    case CellType::Number: return value.toDouble();
    case CellType::Boolean: return value.toBool() ? 1.0 : 0.0;
    case CellType::Text: {
        QString t = value.toString().trimmed();
        if (t.isEmpty())
            return std::nullopt;
        if (decimalSeparator != u'.') {
            if (t.contains(u'.'))
                return std::nullopt;
            t.replace(decimalSeparator, u'.');
        }
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<QDate> SpreadsheetCell::date() const
{
    switch (type) {
    case CellType::Date: return value.toDate();
    case CellType::DateTime: return value.toDateTime().date();
    case CellType::Number:
        if (const auto dt = excel::dateTimeFromSerial(value.toDouble()))
            return dt->date();
        return std::nullopt;
    case CellType::Text: return parseDateText(value.toString());
    // A Time or Boolean cell has no date, and a Boolean is not taken as serial 1 or 0 although
    // number() gives those values.
    default: return std::nullopt;
    }
}

std::optional<QTime> SpreadsheetCell::time() const
{
    switch (type) {
    case CellType::Time: return value.toTime();
    case CellType::DateTime: return value.toDateTime().time();
    case CellType::Number:
        if (const auto dt = excel::dateTimeFromSerial(value.toDouble()))
            return dt->time();
        return std::nullopt;
    case CellType::Text: return parseTimeText(value.toString());
    // A Date cell ends here too: it gives nullopt, not midnight.
    default: return std::nullopt;
    }
}

SpreadsheetTable::SpreadsheetTable(QString fileName, QString sheetName)
    : fileName_(std::move(fileName)), sheetName_(std::move(sheetName))
{
}

const SpreadsheetCell& SpreadsheetRow::cell(int column) const
{
    return cellIn(cells, column);
}

void SpreadsheetRow::setCell(int column, SpreadsheetCell cell)
{
    // An empty cell is dropped without erasing a value set earlier in that column.
    if (column < 1 || cell.isEmpty())
        return;
    // Must run before the cell is moved away below. The first reason set is kept, and a later good
    // value in the same column does not lift it.
    if (cell.type == CellType::Refused && refusal.isEmpty())
        refusal = cell.value.toString();
    putCell(cells, column, std::move(cell));
}

void SpreadsheetRow::clear(int newNumber)
{
    number = newNumber;
    cells.clear();
    refusal.clear();
}

const SpreadsheetCell& SpreadsheetTable::cell(int row, int column) const
{
    const auto found = rows_.find(row);
    return found == rows_.end() ? emptyCell() : cellIn(found->second, column);
}

QString SpreadsheetTable::rowRefusal(int row) const
{
    const auto found = refusals_.find(row);
    return found == refusals_.end() ? QString() : found->second;
}

void SpreadsheetTable::setCell(int row, int column, SpreadsheetCell cell)
{
    // Returning before rows_[row] is touched keeps rows without cells out of the map; rowCount()
    // relies on that when it takes the last key.
    if (row < 1 || column < 1 || cell.isEmpty())
        return;
    // try_emplace leaves an existing reason alone, so the row keeps that of its first refused
    // cell.
    if (cell.type == CellType::Refused)
        refusals_.try_emplace(row, cell.value.toString());
    if (putCell(rows_[row], column, std::move(cell)))
        ++cellCount_;
    columnCount_ = std::max(columnCount_, column);
}

void SpreadsheetTable::addRow(SpreadsheetRow&& row)
{
    if (row.cells.empty())
        return;
    // The refused cell itself stays among the cells, so a row whose only cell was refused still
    // passes the check above and its reason is kept.
    if (!row.refusal.isEmpty())
        refusals_.try_emplace(row.number, std::move(row.refusal));
    // The whole row is added to the count, so its number must not be in the table yet. Size and
    // last column are read before the cells are moved out.
    cellCount_ += static_cast<qint64>(row.cells.size());
    columnCount_ = std::max(columnCount_, row.cells.back().first);
    // The end() hint makes the insertion constant time on average when row numbers ascend.
    rows_.insert_or_assign(rows_.end(), row.number, std::move(row.cells));
}

} // namespace platform
