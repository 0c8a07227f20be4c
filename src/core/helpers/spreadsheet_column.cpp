/*
 * Turns one or two column letters into a number, with 0 for whatever it refuses.
 */
#include "core/helpers/spreadsheet_column.h"

namespace core {

namespace {

constexpr int kLastColumn = 85; // "CG"

bool isUpperAsciiLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

} // namespace

int excel_sutun_numarasi(const QString& letters)
{
    if (letters.isEmpty() || letters.size() > 2)
        return 0;
    int number = 0;
    for (const QChar c : letters) {
        if (!isUpperAsciiLetter(c))
            return 0;
        // "CG" gives 3 * 26 + 7 = 85; "CH" gives 86 and is refused below.
        number = number * 26 + (c.unicode() - 'A' + 1);
    }
    return number <= kLastColumn ? number : 0;
}

} // namespace core
