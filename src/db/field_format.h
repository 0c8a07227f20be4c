#pragma once

// Text forms of field values the way the old desktop program showed them in a Turkish setting:
// decimal comma and dot thousands separator (1.234,50), dates dd.mm.yyyy, times hh:mm:ss, and
// Delphi-style format strings (",0.00;-,0.00", "0.000;-0.000", "dd.mm.yyyy").

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace db::format {

inline constexpr QChar kDecimalSeparator = QLatin1Char(',');
inline constexpr QChar kThousandSeparator = QLatin1Char('.');

// Delphi FormatFloat: sections "positive;negative;zero"; '0' digit, '#' optional digit, '.' the
// decimal separator, ',' thousands grouping, quoted text and other characters literal. Rounds half
// away from zero on the decimal form of the value. A value that rounds to zero takes the zero
// section when there is one, else the positive section (never "-0,00"). An empty format gives
// the general form.
QString formatFloat(const QString& format, double value);

// Delphi FloatToStr: shortest form up to 15 significant digits, decimal comma, "1,5E-6" beyond.
QString formatGeneral(double value);

// Delphi date/time format strings: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz,
// 'm' right after an hour token means minutes, '/' the date separator ('.'), ':' the time
// separator, quoted text literal.
QString formatDateTime(const QString& format, const QDateTime& value);

QString dateText(const QDate& date);        // dd.mm.yyyy
QString timeText(const QTime& time);        // hh:mm:ss
QString dateTimeText(const QDateTime& dt);  // dd.mm.yyyy hh:mm:ss

// Number text as users and transfer files write it: "1.234,5", "1234,5", "-0,75", and also
// "1234.5" (a dot is the decimal point when the text has no comma). nullopt when it is no number.
std::optional<double> parseNumber(const QString& text);

// "dd.mm.yyyy" (also d.m.yy, '/' or '-' separated) and ISO "yyyy-MM-dd". A text of blanks and
// separators only (an empty edit mask "  .  .    ") is no date: nullopt with blank = true.
std::optional<QDate> parseDate(const QString& text, bool* blank = nullptr);
std::optional<QTime> parseTime(const QString& text, bool* blank = nullptr);
std::optional<QDateTime> parseDateTime(const QString& text, bool* blank = nullptr);

// True when the text holds nothing but blanks and the separators of an empty edit mask.
bool isBlankMaskText(const QString& text);

} // namespace db::format
