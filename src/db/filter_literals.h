#pragma once

// Literal forms of filter expressions, read into the values the table store keeps.

#include <QString>
#include <optional>

namespace db::filterliterals {

// "12", "-3", "1234,5", "0.25" (one decimal mark, point or comma; no exponent); also the Turkish
// grouped form with both marks, "1.234,5". A point alone is always the decimal mark.
std::optional<double> parseNumber(const QString& text);

// "True" / "False" in any letter case.
std::optional<bool> parseBoolean(const QString& text);

// "dd.mm.yyyy" (also "d.m.yyyy") -> "yyyy-MM-dd".
std::optional<QString> parseDate(const QString& text);

// "hh:mm:ss" or "hh:mm" (hours may have one digit) -> "HH:mm:ss".
std::optional<QString> parseTime(const QString& text);

// A date, optionally followed by a blank and a time -> "yyyy-MM-ddTHH:mm:ss".
std::optional<QString> parseTimestamp(const QString& text);

// Characters as SQLite counts them in text (code points, not UTF-16 units).
int characterCount(const QString& text);

} // namespace db::filterliterals
