/*
 * Turns spreadsheet addresses into row and column numbers and back. Parsing builds up from column
 * letters to a cell and then to a range, so one bad column, row or corner fails the whole text.
 * Failure shows as 0 or nullopt, not as an exception.
 */
#include "platform/sheet_address.h"

#include <algorithm>

namespace platform {

int columnNumber(QStringView letters)
{
    // Three letters give at most 18,278 ("ZZZ"), so the sum cannot overflow; the limit check at
    // the end drops "XFE" (16,385) and beyond.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int number = 0;
    for (const QChar c : letters) {
        if (c < u'A' || c > u'Z')
            return 0;
        number = number * 26 + (c.unicode() - u'A' + 1);
    }
    return number <= kMaxSheetColumns ? number : 0;
}

QString columnLetters(int column)
{
    if (column < 1 || column > kMaxSheetColumns)
        return {};
    QString letters;
    while (column > 0) {
        // No letter stands for zero, so one is taken off before dividing: 52 gives rest 25, "Z",
        // then 51 / 26 = 1, "A", making "AZ".
        const int rest = (column - 1) % 26;
        letters.prepend(QChar(u'A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

std::optional<CellAddress> parseCellAddress(QStringView text)
{
    qsizetype split = 0;
    while (split < text.size() && text[split] >= u'A' && text[split] <= u'Z')
        ++split;
    const int column = columnNumber(text.left(split));
    const QStringView digits = text.mid(split);
    if (column == 0 || digits.isEmpty() || digits.front() == u'0')
        return std::nullopt;
    for (const QChar c : digits)
        if (!c.isDigit() || c.unicode() > 0x7F)
            return std::nullopt;
    bool ok = false;
    const int row = digits.toInt(&ok);
    if (!ok || row < 1 || row > kMaxSheetRows)
        return std::nullopt;
    return CellAddress{row, column};
}

QString cellName(int row, int column)
{
    return columnLetters(column) + QString::number(row);
}

std::optional<Range> Range::parse(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    const auto first = parseCellAddress(colon < 0 ? text : text.left(colon));
    const auto last = colon < 0 ? first : parseCellAddress(text.mid(colon + 1));
    if (!first || !last)
        return std::nullopt;
    // "G2:A1" becomes rows 1 to 2, columns 1 to 7; contains() and intersects() need each first not
    // above its last.
    return Range{std::min(first->row, last->row), std::min(first->column, last->column),
                 std::max(first->row, last->row), std::max(first->column, last->column)};
}

bool Range::intersects(const Range& other) const
{
    return firstRow <= other.lastRow && other.firstRow <= lastRow && firstColumn <= other.lastColumn
        && other.firstColumn <= lastColumn;
}

QString Range::name() const
{
    const QString first = cellName(firstRow, firstColumn);
    return isSingleCell() ? first : first + u':' + cellName(lastRow, lastColumn);
}

} // namespace platform
