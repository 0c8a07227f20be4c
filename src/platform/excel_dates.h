#pragma once

// Spreadsheet date serials: days since 30.12.1899 (the 1900 system, which counts the non-existent
// 29.02.1900 as day 60) or since 01.01.1904 (the 1904 system), the fraction being the time of day.
// And whether a number format shows a date, a time or both.

#include <QDateTime>
#include <QString>
#include <optional>

namespace platform::excel {

// nullopt for a serial outside 0..2958465 (31.12.9999). Serial 60 (29.02.1900, which never was) is
// read as 28.02.1900; serials below 1 in the 1900 system give 31.12.1899 with the time. Times are
// rounded to the millisecond.
std::optional<QDateTime> dateTimeFromSerial(double serial, bool date1904 = false);

// The serial of a moment in the 1900 system, as the spreadsheet program counts it (from 01.03.1900 on
// one more than the days since 31.12.1899, for the 29.02.1900 it believes in). nullopt for a moment
// before 01.01.1900 or after 31.12.9999, which a date cell cannot hold.
std::optional<double> serialFromDateTime(const QDateTime& moment);
// The same for a day at its start (no time zone asked, so a day whose midnight the clocks skip
// stays that day).
std::optional<double> serialFromDate(const QDate& date);
// The serial of a time of day alone: its fraction of the day.
double serialFromTime(const QTime& time);

// The spreadsheet's format code for a date or time display format of the program: the program
// writes minutes as "n" ("hh:nn"), the spreadsheet as "m" after hours or before seconds; "am/pm"
// and the rest stay. "dd.mm.yyyy" -> "dd.mm.yyyy", "dd.mm.yyyy hh:nn:ss" -> "dd.mm.yyyy hh:mm:ss".
QString dateFormatCode(const QString& programFormat);
// A date shown as the spreadsheet shows it under a format code (day, month, year, hours, minutes,
// seconds; other characters as they stand), for the widths of columns.
QString formatDateTime(const QDateTime& moment, const QString& code);

enum class FormatKind { Number, Date, Time, DateTime };

// Built-in formats by number (14..22, 27..36, 45..47, 50..58 are dates and times; the rest not).
FormatKind builtInFormatKind(int numFmtId);
// A format code: date when it shows year, month or day, time when it shows hours, minutes or
// seconds (text in quotes, escaped characters and [colour] sections left out; "m" next to h or s
// is minutes).
FormatKind formatCodeKind(const QString& code);

} // namespace platform::excel
