#pragma once

// Dates of the Gregorian calendar from and to their Julian day numbers, as QDate counts them,
// worked out inline: a view reads a date from its stored text and writes its display text for
// every row of a report, and QDate's own conversions go through its calendar classes each time.
// Internal to db.

#include <QDate>

namespace db::detail {

inline bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

inline int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The date of a year from 1 on, a month and a day; an invalid date where QDate(year, month, day)
// gives one.
inline QDate civilDate(int year, int month, int day)
{
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return {};
    // Counted in years from March on, so that the leap day ends a year (H. Hinnant's method).
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 1 March of the year 0 is Julian day 1,721,120.
    return QDate::fromJulianDay(qint64(era) * 146097 + dayOfEra + 1721120);
}

// The year, month and day of a valid date from the year 1 on; false for any other date.
inline bool civilParts(QDate date, int& year, int& month, int& day)
{
    const qint64 julian = date.toJulianDay();
    if (!date.isValid() || julian < 1721426) // 1 January of the year 1
        return false;
    const qint64 z = julian - 1721120;
    const qint64 era = z / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 m = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * m + 2) / 5 + 1);
    month = int(m < 10 ? m + 3 : m - 9);
    year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return true;
}

} // namespace db::detail
