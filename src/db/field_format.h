#pragma once

// Text forms of field values as the program shows them in a Turkish setting: decimal comma and
// dot thousands separator (1.234,50), dates dd.mm.yyyy, times hh:mm:ss, and the format strings
// the stored layouts and field definitions carry (",0.00;-,0.00", "0.000;-0.000", "dd.mm.yyyy").

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace db::format {

inline constexpr QChar kDecimalSeparator = QLatin1Char(',');
inline constexpr QChar kThousandSeparator = QLatin1Char('.');

// A number through a format string: sections "positive;negative;zero"; '0' digit, '#' optional digit, '.' the
// decimal separator, ',' thousands grouping, quoted text and other characters literal. Rounds half
// away from zero on the decimal form of the value. A value that rounds to zero takes the zero
// section when there is one, else the positive section (never "-0,00"). An empty format gives
// the general form.
QString formatFloat(const QString& format, double value);

// A number in its general form: shortest form up to 15 significant digits, decimal comma, "1,5E-6" beyond.
QString formatGeneral(double value);

// A date/time through a format string with the tokens d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz,
// 'm' right after an hour token means minutes, '/' the date separator ('.'), ':' the time
// separator, quoted text literal.
QString formatDateTime(const QString& format, const QDateTime& value);

QString dateText(const QDate& date);       // dd.mm.yyyy
QString timeText(const QTime& time);       // hh:mm:ss
QString dateTimeText(const QDateTime& dt); // dd.mm.yyyy hh:mm:ss

// Number text as users and transfer files write it, the Turkish way; the one rule of every number
// edit, grid cell, field assignment by text and text cell of an import:
//   [sign] whole [',' decimals] [exponent]
// - sign: '-' or '+'; blanks around the text are ignored.
// - whole: plain digits ("1000"), or one to three digits followed by groups of exactly three
//   digits, each after a dot ("1.000", "12.345.678") or each after a blank ("1 000"); one kind of
//   mark in a number. It may be left out before a comma (",5" is 0,5).
// - ',' is the decimal sign, followed by any number of digits ("1,5", "1000,", "1.000,25").
// - exponent: 'E' or 'e', an optional sign and one to three digits, as the general form writes
//   very small values ("1,5E-6").
// Anything else is no number and is never guessed: a dot that does not group thousands ("1.5",
// "1.00", "1000.5", "1.2.3,4"), a comma before a dot ("1,000.5"), two commas, letters, "inf" or
// "nan", blanks inside other than as thousands marks.
//
// Numbers stay below kNumberLimit in magnitude: every whole number below it has at most 15
// digits, all of which a double holds exactly (amounts to the kuruş are exact up to
// 9.999.999.999.999,99). A well-formed text of a larger value ("1e308", 300 digits) is too large.
inline constexpr double kNumberLimit = 1e15;
bool fitsNumberLimit(double value); // finite and below kNumberLimit in magnitude

enum class NumberText { Number, Blank, Malformed, TooLarge };
struct NumberReading {
    NumberText kind;
    double value; // the number when kind is Number, else 0
};
NumberReading readNumber(const QString& text);
// The number of a text by readNumber; nullopt when it is blank, malformed or too large.
std::optional<double> parseNumber(const QString& text);

// "dd.mm.yyyy" (also d.m.yy, '/' or '-' separated) and ISO "yyyy-MM-dd". A text of blanks and
// separators only (an empty edit mask "  .  .    ") is no date: nullopt with blank = true.
std::optional<QDate> parseDate(const QString& text, bool* blank = nullptr);
std::optional<QTime> parseTime(const QString& text, bool* blank = nullptr);
std::optional<QDateTime> parseDateTime(const QString& text, bool* blank = nullptr);

// Characters taken out of every text a text field is given (typed, pasted, imported, set by
// code): NUL, and the bidirectional embeddings, overrides and isolates U+202A-U+202E and
// U+2066-U+2069, which make a name or code show in another order than it is kept and compared.
// The marks U+200E and U+200F stay: they reorder nothing around them.
inline bool isStrippedCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0 || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}
bool hasStrippedCharacters(const QString& text);
void removeStrippedCharacters(QString& text);

// True when the text holds nothing but blanks and the separators of an empty edit mask.
bool isBlankMaskText(const QString& text);

} // namespace db::format
