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

enum class FormatKind { Number, Date, Time, DateTime };

// Built-in formats by number (14..22, 27..36, 45..47, 50..58 are dates and times; the rest not).
FormatKind builtInFormatKind(int numFmtId);
// A format code: date when it shows year, month or day, time when it shows hours, minutes or
// seconds (text in quotes, escaped characters and [colour] sections left out; "m" next to h or s
// is minutes).
FormatKind formatCodeKind(const QString& code);

} // namespace platform::excel
