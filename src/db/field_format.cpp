/*
 * Turns numbers, dates and times into display text and reads typed text back. A number format is
 * split into its sections, scanned into a Layout and kept per thread; the value's digits are then
 * rounded as decimal text and laid out in that Layout. Three digit writers are tried from cheapest
 * to most general, and one that cannot vouch for its digits declines and leaves the value to the
 * next. Dates are written by walking a format letter by letter or by fixed layouts with the last
 * date text kept. The readers trim their input and tell a blank entry apart from a malformed one.
 */
#include "db/field_format.h"

#include "db/civil_date.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace db::format {

namespace {

// Splits a format into its ';' sections, leaving quoted text alone.
QStringList sections(const QString& format)
{
    // Quotes stay in the pieces, because scan() has to see them again to tell literal text from
    // placeholders. An unclosed quote runs to the end of the format and takes later semicolons
    // with it.
    QStringList result;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            result << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last section is added even when empty, so the list has at least one entry and
    // parts.at(0) is valid for whatever format comes in. ",0.00;-,0.00" gives ",0.00" and
    // "-,0.00".
    result << current;
    return result;
}

// The characters that shape the number. scan() takes what lies before the first and after the last
// of them as literal text.
bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

// What one section asks for: literal text around the number and the limits on its digits. Digits
// between minDecimals and maxDecimals are written unless they are trailing zeros. The defaults
// describe a section without placeholders.
struct Layout {
    QString prefix;
    QString suffix;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
};

// Drops the quote marks and keeps what they enclose. A quote of the other kind inside a quoted
// stretch is ordinary text, so "'" between double quotes comes out as an apostrophe.
QString unquote(const QString& text)
{
    QString result;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                result += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else {
            result += c;
        }
    }
    return result;
}

// Finds the stretch from the first to the last placeholder, then reads its two halves around the
// point. "#,##0.0#" gives thousands, minInteger 1 (counted from the first '0' on), minDecimals 1
// and maxDecimals 2.
Layout scan(const QString& section)
{
    Layout layout;
    // Placeholders outside quotes: find the first and the last.
    int first = -1;
    int last = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        if (isPlaceholder(c)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Literal text alone. minInteger stays 0, so applyLayout drops a lone "0" and a zero section
    // made of words prints just the words.
    if (first < 0) {
        layout.prefix = unquote(section);
        return layout;
    }
    layout.prefix = unquote(section.left(first));
    layout.suffix = unquote(section.mid(last + 1));
    const QString body = section.mid(first, last - first + 1);
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? body : body.left(point);
    const QString decimalPart = point < 0 ? QString() : body.mid(point + 1);
    layout.thousands = integerPart.contains(QLatin1Char(','));
    const qsizetype firstZero = integerPart.indexOf(QLatin1Char('0'));
    if (firstZero >= 0)
        for (qsizetype i = firstZero; i < integerPart.size(); ++i)
            if (integerPart.at(i) == QLatin1Char('0') || integerPart.at(i) == QLatin1Char('#'))
                ++layout.minInteger;
    // minDecimals is the place of the last '0', not the number of zeros: ".#0" needs two decimals,
    // since a digit must stand before the forced one.
    int position = 0;
    for (const QChar c : decimalPart) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            ++position;
            if (c == QLatin1Char('0'))
                layout.minDecimals = position;
        }
    }
    layout.maxDecimals = position;
    return layout;
}

// The decimal digits of a non-negative value (17 significant digits) rounded half away from zero
// to the given number of decimals: integer and fraction digit strings.
void roundDecimal(double value, int decimals, QString& integerDigits, QString& fractionDigits)
{
    integerDigits.clear();
    // Filled with zeros first, so the early returns below already hand back a complete fraction.
    fractionDigits = QString(decimals, QLatin1Char('0'));
    if (value == 0.0 || !std::isfinite(value)) {
        integerDigits = QStringLiteral("0");
        return;
    }
    const QString scientific = QString::number(value, 'e', 16); // d.dddddddddddddddde±XX
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e);
    digits.remove(QLatin1Char('.'));
    // 123.45 is written 1.2345…e+02, so the point stands after 2 + 1 = 3 digits. A value below 0.1
    // gives a negative position: 0.05 has exponent -2 and position -1.
    int pointPos = scientific.mid(e + 1).toInt() + 1; // digits before the decimal point
    const int keep = pointPos + decimals;
    // The value is below a tenth of the last place kept, so it rounds to zero. keep == 0 must go
    // on: 0.06 at one decimal has no digit to keep, yet its 6 carries into 0.1.
    if (keep < 0) {
        integerDigits = QStringLiteral("0");
        return;
    }
    if (keep < digits.size()) {
        // The choice rests on the 17 digit decimal form, not on the binary value. At two decimals
        // 0.125 becomes 0.13, and 0.995, stored slightly below that, still reads 0.99500… and
        // becomes 1.00; 1.005 reads 1.0049… and stays 1.00.
        const bool up = digits.at(keep) >= QLatin1Char('5');
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            }
            if (i >= 0) {
                digits[i] = QChar(digits.at(i).unicode() + 1);
            } else {
                // The kept digits were nines throughout, or there were none. 9.996 at two decimals
                // turns 999 into 000, then 1000 with the point one place further on: 10.00.
                digits.prepend(QLatin1Char('1'));
                ++pointPos;
            }
        }
    }
    // Place the decimal point.
    if (pointPos <= 0) {
        // Zeros between the point and the first digit: "5" at position -1 becomes "05", the
        // fraction of 0.05.
        digits = QString(-pointPos, QLatin1Char('0')) + digits;
        pointPos = 0;
    }
    // Values with more places than the 17 digits, such as 1e20, are filled up with zeros to the
    // last decimal.
    if (digits.size() < pointPos + decimals)
        digits += QString(pointPos + decimals - digits.size(), QLatin1Char('0'));
    integerDigits = digits.left(pointPos);
    fractionDigits = digits.mid(pointPos, decimals);
    while (integerDigits.size() > 1 && integerDigits.at(0) == QLatin1Char('0'))
        integerDigits.remove(0, 1);
    if (integerDigits.isEmpty())
        integerDigits = QStringLiteral("0");
}

// True for an empty string too, which the fraction is when the section has no decimals.
bool allZero(const QString& digits)
{
    for (const QChar c : digits)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// Puts the digits into the section's shape. The minus goes between the prefix and the number, so a
// currency sign in the prefix comes before it.
QString applyLayout(const Layout& layout, const QString& integerIn, const QString& fractionIn, bool minus)
{
    QString integer = integerIn;
    // Without a '0' before the point a whole part of zero is left out: "#.##" shows 0.5 as ",5".
    // This must come before the padding below, which has nothing to add when minInteger is 0.
    if (integer == QLatin1String("0") && layout.minInteger == 0)
        integer.clear();
    while (integer.size() < layout.minInteger)
        integer.prepend(QLatin1Char('0'));
    if (layout.thousands && integer.size() > 3) {
        QString grouped;
        // The digits of the incomplete group in front: 1234567 has lead 1, so marks go in before
        // positions 1 and 4. With lead 0 the test i > 0 keeps a mark from starting the number.
        const qsizetype lead = integer.size() % 3;
        for (qsizetype i = 0; i < integer.size(); ++i) {
            if (i > 0 && (i - lead) % 3 == 0)
                grouped += kThousandSeparator;
            grouped += integer.at(i);
        }
        integer = grouped;
    }
    QString fraction = fractionIn;
    while (fraction.size() > layout.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString result = layout.prefix;
    if (minus)
        result += QLatin1Char('-');
    result += integer;
    if (!fraction.isEmpty())
        result += kDecimalSeparator + fraction;
    return result + layout.suffix;
}

} // namespace

namespace {

// A format split into its sections and scanned once: screens and reports format many values with
// the same few formats.
struct ParsedFormat {
    // The format as given, the key that parsedFormat looks up.
    QString text;
    QStringList parts;
    std::array<Layout, 3> layouts; // of the first three sections (the only ones read)
};

// Keeps eight formats per thread, so no lock is needed, and replaces them in turn. The returned
// reference points into a slot and holds that format until eight further new formats have been
// parsed on the same thread.
const ParsedFormat& parsedFormat(const QString& format)
{
    constexpr std::size_t kKept = 8;
    thread_local std::array<ParsedFormat, kKept> kept;
    thread_local std::size_t used = 0;
    thread_local std::size_t nextSlot = 0;
    for (std::size_t i = 0; i < used; ++i)
        if (kept[i].text == format)
            return kept[i];
    ParsedFormat& parsed = kept[nextSlot];
    nextSlot = (nextSlot + 1) % kKept;
    // Counts the slots filled so far. When nextSlot wraps to 0 the array is full and used stays at
    // eight; until then unfilled slots are not searched.
    used = std::max(used, nextSlot == 0 ? kKept : nextSlot);
    parsed.text = format;
    parsed.parts = sections(format);
    // Layouts beyond the format's own sections keep what the slot held before, so a reader must
    // check parts.size() before it uses one.
    for (qsizetype i = 0; i < parsed.parts.size() && i < 3; ++i)
        parsed.layouts[std::size_t(i)] = scan(parsed.parts.at(i));
    return parsed;
}

// roundDecimal for the usual case, on the stack: the digits as char arrays. It takes the same 17
// significant digits (correctly rounded by both) and rounds them the same way; it declines (false)
// where the 17th digit could matter (the two digit generators may break an exact tie there
// differently), which leaves the general path to those values.
struct FastDigits {
    char integer[24];
    int integerSize = 0;
    char fraction[24];
    int fractionSize = 0;
};

// Expects a finite, non-negative value. On success it fills both parts of out; after false their
// content must not be used.
bool roundDecimalFast(double value, int decimals, FastDigits& out)
{
    if (decimals > 15)
        return false;
    out.fractionSize = decimals;
    std::fill_n(out.fraction, decimals, '0');
    if (value == 0.0) {
        out.integer[0] = '0';
        out.integerSize = 1;
        return true;
    }
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 16);
    if (written.ec != std::errc())
        return false;
    // d.dddddddddddddddde±XX
    char digits[40];
    int size = 0;
    const char* e = std::find(text, written.ptr, 'e');
    for (const char* p = text; p < e; ++p)
        if (*p != '.')
            digits[size++] = *p;
    int exponent = 0;
    // from_chars takes a leading '-' but not a '+', so a '+' is stepped over.
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), written.ptr, exponent);
    int pointPos = exponent + 1;
    const int keep = pointPos + decimals;
    // With keep at most 15 the digit that decides the rounding is the 16th at the latest. It also
    // bounds the whole part to 15 digits, or 16 after a carry, which fits the buffers.
    if (keep > 15)
        return false;
    if (keep < 0) {
        out.integer[0] = '0';
        out.integerSize = 1;
        return true;
    }
    // Digits with room for a carry in front.
    char rounded[40];
    char* begin = rounded + 1;
    std::copy_n(digits, keep, begin);
    int count = keep;
    // The same carry as in roundDecimal, except that a carry out of the front steps into the spare
    // place before begin instead of moving the digits.
    if (digits[keep] >= '5') {
        int i = keep - 1;
        while (i >= 0 && begin[i] == '9') {
            begin[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++begin[i];
        } else {
            --begin;
            begin[0] = '1';
            ++count;
            ++pointPos;
        }
    }
    // Place the decimal point: zeros before the digits of a value below one.
    char placed[48];
    int placedSize = 0;
    // keep is not negative here, so there are at most as many zeros as decimals, 15 at most, and
    // placed has room for them and the digits.
    if (pointPos <= 0) {
        std::fill_n(placed, -pointPos, '0');
        placedSize = -pointPos;
        pointPos = 0;
    }
    std::copy_n(begin, count, placed + placedSize);
    placedSize += count;
    while (placedSize < pointPos + decimals)
        placed[placedSize++] = '0';
    int start = 0;
    while (pointPos - start > 1 && placed[start] == '0')
        ++start;
    if (pointPos == 0) {
        out.integer[0] = '0';
        out.integerSize = 1;
    } else {
        out.integerSize = pointPos - start;
        std::copy_n(placed + start, out.integerSize, out.integer);
    }
    std::copy_n(placed + pointPos, decimals, out.fraction);
    return true;
}

// roundDecimalFast without the 17 digits for a value whose rounded digits fit well inside a double's
// exact integers (below 1e15 once scaled): the value times 10^decimals, rounded to a whole number,
// written out as an integer. The scaled value is off the value's 17-digit decimal form by far less
// than kTieMargin of itself (the product's rounding and the 17th digit's half unit); away from a
// half both round to the same whole number, near one (a possible tie) it declines and the 17 digits
// decide. Prints the digits roundDecimalFast prints, at a fraction of its time.
bool roundDecimalScaled(double value, int decimals, FastDigits& out)
{
    // These powers of ten are exact as doubles, so the multiplication below is rounded just once.
    static constexpr std::array<double, 10> kPowers{1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    static constexpr std::array<std::uint64_t, 10> kWholePowers{
        1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000};
    constexpr double kTieMargin = 1e-15;
    // Written as a negated comparison so that NaN is declined as well as negative values.
    if (decimals < 0 || decimals >= int(kPowers.size()) || !(value >= 0.0))
        return false;
    const double scaled = value * kPowers[std::size_t(decimals)];
    if (!(scaled < 1e15))
        return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole; // exact: both below 2^53
    // At two decimals 1.005 scales to about 100.49999999999999, within the margin of a half, so it
    // is left to the 17 digits, which give 1.00. 1.234 scales to 123.4, far from a half, and goes
    // on.
    if (std::fabs(fraction - 0.5) <= scaled * kTieMargin + 1e-300)
        return false;
    // A carry needs no care in whole numbers: 9.996 at two decimals scales to 999.6, becomes 1000,
    // and splits by 100 into 10 and 00.
    const std::uint64_t rounded = std::uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
    const std::uint64_t power = kWholePowers[std::size_t(decimals)];
    const auto integer = std::to_chars(out.integer, out.integer + sizeof out.integer, rounded / power);
    out.integerSize = int(integer.ptr - out.integer);
    std::uint64_t fractionDigits = rounded % power;
    out.fractionSize = decimals;
    // Filled from the right over the full width, so leading zeros of the fraction are kept: 1.05
    // gives 105, whose remainder 5 is written "05".
    for (int i = decimals - 1; i >= 0; --i) {
        out.fraction[i] = char('0' + fractionDigits % 10);
        fractionDigits /= 10;
    }
    return true;
}

bool allZero(const char* digits, int size)
{
    return std::all_of(digits, digits + size, [](char c) { return c == '0'; });
}

// applyLayout on the digits of roundDecimalFast, in one string (for at most 40 integer places).
QString applyLayoutFast(const Layout& layout, const FastDigits& digits, bool minus)
{
    // Callers send layouts with minInteger above 40 to the general path, and the digit writers
    // give at most 16 places, so the buffer holds the padded number.
    char integer[64];
    int integerSize = 0;
    const bool dropZero = digits.integerSize == 1 && digits.integer[0] == '0' && layout.minInteger == 0;
    const int given = dropZero ? 0 : digits.integerSize;
    const int width = std::max(given, layout.minInteger); // minInteger is at most 40 here
    std::fill_n(integer, width - given, '0');
    std::copy_n(digits.integer, given, integer + (width - given));
    integerSize = width;
    int fractionSize = digits.fractionSize;
    while (fractionSize > layout.minDecimals && digits.fraction[fractionSize - 1] == '0')
        --fractionSize;
    QString result;
    // The two extra places are for the minus and the decimal separator.
    result.reserve(layout.prefix.size() + layout.suffix.size() + integerSize + integerSize / 3 + fractionSize + 2);
    result += layout.prefix;
    if (minus)
        result += QLatin1Char('-');
    if (layout.thousands && integerSize > 3) {
        const int lead = integerSize % 3;
        for (int i = 0; i < integerSize; ++i) {
            if (i > 0 && (i - lead) % 3 == 0)
                result += kThousandSeparator;
            result += QLatin1Char(integer[i]);
        }
    } else {
        result += QLatin1String(integer, integerSize);
    }
    if (fractionSize > 0) {
        result += kDecimalSeparator;
        result += QLatin1String(digits.fraction, fractionSize);
    }
    result += layout.suffix;
    return result;
}

// The general path: any number of decimals and digits.
QString formatFloatGeneral(const QStringList& parts, double value)
{
    // Scans the sections anew and works on strings of whatever length, so it has no limits on
    // decimals or places. The section choice matches formatFloat's and the two must be kept in
    // step.
    const bool negative = value < 0;
    int sectionIndex = (negative && parts.size() > 1 && !parts.at(1).isEmpty()) ? 1 : 0;
    Layout layout = scan(parts.at(sectionIndex));
    QString integer;
    QString fraction;
    roundDecimal(std::fabs(value), layout.maxDecimals, integer, fraction);
    // Zero is judged after rounding: -0.004 in "0.00;-0.00" starts in the negative section, rounds
    // to zero and is written by the first one as "0,00", without a minus.
    if (allZero(integer) && allZero(fraction)) {
        if (parts.size() > 2 && !parts.at(2).isEmpty()) {
            layout = scan(parts.at(2));
            roundDecimal(0.0, layout.maxDecimals, integer, fraction);
        } else if (sectionIndex != 0) {
            layout = scan(parts.at(0));
            roundDecimal(0.0, layout.maxDecimals, integer, fraction);
        }
        return applyLayout(layout, integer, fraction, false);
    }
    // A negative section brings its own sign as literal text. The minus is added only when the
    // first section has to serve a negative value.
    return applyLayout(layout, integer, fraction, negative && sectionIndex == 0);
}

} // namespace

// Formats by the first section, the second for negatives and the third for what rounds to zero; a
// missing or empty section falls back to the first. ",0.00;-,0.00" shows -1234.5 as "-1.234,50".
QString formatFloat(const QString& format, double value)
{
    if (format.isEmpty())
        return formatGeneral(value);
    // The digit writers below need a finite number; NaN and the infinities get their words from
    // formatGeneral.
    if (!std::isfinite(value))
        return formatGeneral(value);
    // The reference stays good to the end of the call because nothing below parses another format.
    const ParsedFormat& parsed = parsedFormat(format);
    const QStringList& parts = parsed.parts;
    const bool negative = value < 0;
    const int sectionIndex = (negative && parts.size() > 1 && !parts.at(1).isEmpty()) ? 1 : 0;
    const Layout* layout = &parsed.layouts[std::size_t(sectionIndex)];
    FastDigits digits;
    // The order matters for speed, and the second also settles the near ties the first declines.
    // What both refuse, such as more than 15 decimals, goes to the string version.
    if (!roundDecimalScaled(std::fabs(value), layout->maxDecimals, digits)
        && !roundDecimalFast(std::fabs(value), layout->maxDecimals, digits))
        return formatFloatGeneral(parts, value);
    if (allZero(digits.integer, digits.integerSize) && allZero(digits.fraction, digits.fractionSize)) {
        if (parts.size() > 2 && !parts.at(2).isEmpty())
            layout = &parsed.layouts[2];
        else if (sectionIndex != 0)
            layout = &parsed.layouts[0];
        // The digits are made again because the section now chosen may have a different number of
        // decimals from the one that rounded to zero.
        if (layout->minInteger > 40 || !roundDecimalFast(0.0, layout->maxDecimals, digits))
            return formatFloatGeneral(parts, value);
        return applyLayoutFast(*layout, digits, false);
    }
    if (layout->minInteger > 40)
        return formatFloatGeneral(parts, value);
    return applyLayoutFast(*layout, digits, negative && sectionIndex == 0);
}

namespace {

// The general text of a number of at most six decimals held as typed (a quantity, an amount, a
// price): the double nearest to r ÷ 10^k for a whole r below 10^15, with k the fewest decimals
// that give it back. Rounded to 15 significant digits such a number is r ÷ 10^k itself, so its
// digits are r's, written here without the general double-to-text conversion. From 10^-4 on the
// general form writes no exponent. Anything else answers false.
bool formatGeneralDecimal(double value, QString& text)
{
    const double magnitude = std::fabs(value);
    // The negated test turns NaN away too. Below 1e-4 the general form uses an exponent, which
    // this function does not write.
    if (!(magnitude >= 1e-4 && magnitude < 1e15))
        return false;
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    for (int decimals = 0; decimals < int(std::size(kPowers)); ++decimals) {
        // For 12.5 no decimals gives 12, which is not the value; one decimal gives 125, and 125 /
        // 10 is 12.5 again, so the digits are "125" with one decimal.
        const double scaled = std::nearbyint(magnitude * kPowers[decimals]);
        // Such a number needs more than 15 digits, and further decimals would only make it longer.
        if (scaled >= 1e15)
            return false;
        if (scaled / kPowers[decimals] != magnitude)
            continue;
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, std::uint64_t(scaled)).ptr;
        const int count = int(end - digits);
        char out[32];
        int at = 0;
        if (value < 0)
            out[at++] = '-';
        // Zero or less when the value is below one. 0.05 is found as 5 with two decimals: count 1
        // gives -1, so "0", the separator, one zero and "5" are written: "0,05".
        const int integerDigits = count - decimals;
        if (integerDigits <= 0) {
            out[at++] = '0';
        } else {
            std::memcpy(out + at, digits, std::size_t(integerDigits));
            at += integerDigits;
        }
        if (decimals > 0) {
            out[at++] = kDecimalSeparator.toLatin1();
            for (int zero = integerDigits; zero < 0; ++zero)
                out[at++] = '0';
            const int fractionFrom = std::max(integerDigits, 0);
            std::memcpy(out + at, digits + fractionFrom, std::size_t(count - fractionFrom));
            at += count - fractionFrom;
        }
        text = QString::fromLatin1(out, at);
        return true;
    }
    return false;
}

} // namespace

QString formatGeneral(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0.0)
        return QStringLiteral("0");
    if (QString fast; formatGeneralDecimal(value, fast))
        return fast;
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    // Rewrites the exponent without '+' or leading zeros: 1.5e-06 becomes "1,5E-6", a form that
    // readNumber reads back.
    if (e >= 0) {
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        const bool minus = exponent.startsWith(QLatin1Char('-'));
        exponent.remove(QLatin1Char('+'));
        exponent.remove(QLatin1Char('-'));
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        text = mantissa + QLatin1Char('E') + (minus ? QStringLiteral("-") : QString()) + exponent;
    }
    text.replace(QLatin1Char('.'), kDecimalSeparator);
    return text;
}

// Reads the format as runs of one letter in either case, the length of a run choosing the form.
// Turkish month and day names are used whatever the system's language.
QString formatDateTime(const QString& format, const QDateTime& value)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QDate date = value.date();
    const QTime time = value.time();
    QString result;
    // Tells minutes from months for the letter m: set by an hour, kept across ':' , blanks and
    // quoted text, and dropped by what else follows. "hh:mm" gives minutes, the mm of "dd.mm.yyyy"
    // the month.
    bool afterHour = false;
    qsizetype i = 0;
    auto run = [&](QChar c) {
        qsizetype n = 0;
        while (i + n < format.size() && format.at(i + n).toLower() == c)
            ++n;
        return n;
    };
    while (i < format.size()) {
        const QChar c = format.at(i);
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Quoted text is copied as it stands; without a closing quote the rest of the format
            // is literal.
            const qsizetype end = format.indexOf(c, i + 1);
            result += format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        if (lower == QLatin1Char('y')) {
            const qsizetype n = run(lower);
            result += n <= 2 ? QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0'))
                             : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
            i += n;
        } else if (lower == QLatin1Char('m')) {
            const qsizetype n = run(lower);
            // Three or more letters mean a month name even right after an hour.
            if (afterHour && n <= 2) {
                result += n == 2 ? QString::number(time.minute()).rightJustified(2, QLatin1Char('0'))
                                 : QString::number(time.minute());
            } else if (n >= 4) {
                result += turkish.monthName(date.month(), QLocale::LongFormat);
            } else if (n == 3) {
                result += turkish.monthName(date.month(), QLocale::ShortFormat);
            } else {
                result += n == 2 ? QString::number(date.month()).rightJustified(2, QLatin1Char('0'))
                                 : QString::number(date.month());
            }
            afterHour = false;
            i += n;
        } else if (lower == QLatin1Char('d')) {
            const qsizetype n = run(lower);
            if (n >= 4)
                result += turkish.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (n == 3)
                result += turkish.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                result += n == 2 ? QString::number(date.day()).rightJustified(2, QLatin1Char('0'))
                                 : QString::number(date.day());
            i += n;
        } else if (lower == QLatin1Char('h')) {
            const qsizetype n = run(lower);
            result += n >= 2 ? QString::number(time.hour()).rightJustified(2, QLatin1Char('0'))
                             : QString::number(time.hour());
            afterHour = true;
            i += n;
            continue;
        } else if (lower == QLatin1Char('n')) {
            const qsizetype n = run(lower);
            result += n >= 2 ? QString::number(time.minute()).rightJustified(2, QLatin1Char('0'))
                             : QString::number(time.minute());
            i += n;
        } else if (lower == QLatin1Char('s')) {
            const qsizetype n = run(lower);
            result += n >= 2 ? QString::number(time.second()).rightJustified(2, QLatin1Char('0'))
                             : QString::number(time.second());
            i += n;
        } else if (lower == QLatin1Char('z')) {
            const qsizetype n = run(lower);
            result += n >= 3 ? QString::number(time.msec()).rightJustified(3, QLatin1Char('0'))
                             : QString::number(time.msec());
            i += n;
        } else if (c == QLatin1Char('/')) {
            // The slash stands for the date separator, so "dd/mm/yyyy" comes out with dots.
            result += QLatin1Char('.');
            ++i;
        } else {
            result += c;
            ++i;
            if (c != QLatin1Char(':') && c != QLatin1Char(' '))
                afterHour = false;
            continue;
        }
        // Hours and literal characters have left by continue, so this clears the flag after the
        // other letters and '/': in "hh:ss mm" the mm is the month.
        if (lower != QLatin1Char('h'))
            afterHour = afterHour && lower == QLatin1Char('h');
    }
    return result;
}

namespace {

// Writes four year digits, so years outside 1000 to 9999, and dates that civilParts cannot split,
// go to Qt's own formatting.
QString newDateText(const QDate& date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!detail::civilParts(date, year, month, day) || year < 1000 || year > 9999)
        return date.toString(QStringLiteral("dd.MM.yyyy"));
    // Written out directly: reports and grids show many dates.
    const char16_t text[10] = {
        char16_t(u'0' + day / 10),    char16_t(u'0' + day % 10),        u'.',
        char16_t(u'0' + month / 10),  char16_t(u'0' + month % 10),      u'.',
        char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10), char16_t(u'0' + year / 10 % 10),
        char16_t(u'0' + year % 10)};
    // The array has no terminator, so the length is given. QChar is one UTF-16 unit, like
    // char16_t.
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

} // namespace

QString dateText(const QDate& date)
{
    if (!date.isValid())
        return {};
    // Lists and reports show their rows by date, many rows of a day one after another: the text
    // of the last date asked for is kept and given again (shared, not written anew).
    thread_local qint64 lastDay = 0;
    // A null text marks that nothing is kept yet. lastDay alone could not tell, because 0 is
    // itself a Julian day number.
    thread_local QString lastText;
    const qint64 day = date.toJulianDay();
    if (day != lastDay || lastText.isNull()) {
        lastText = newDateText(date);
        lastDay = day;
    }
    return lastText;
}

// Fractions of a second are not shown; an invalid time gives an empty text.
QString timeText(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString dateTimeText(const QDateTime& dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
}

namespace {

// Besides the plain space, the no-break and narrow no-break spaces, which are also used to group
// digits.
bool isGroupBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

} // namespace

// Accepts sign, whole part, comma decimals and exponent in that order, and copies them to plain as
// it goes. "1.234,5" reads as 1234.5, while "1.5" is malformed because a dot is a group mark and
// needs three digits after it.
NumberReading readNumber(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return {NumberText::Blank, 0.0};
    const NumberReading malformed{NumberText::Malformed, 0.0};
    const qsizetype n = text.size();
    qsizetype i = 0;
    QString plain; // the number in the form the C library reads: no groups, '.' for the decimals
    plain.reserve(n);
    const auto digitAt = [&](qsizetype at) {
        return at < n && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9');
    };
    const auto digitsFrom = [&](qsizetype at) {
        qsizetype end = at;
        while (digitAt(end))
            ++end;
        return end - at;
    };
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        plain += text.at(i++);
    // The whole part: plain digits, or one to three digits and groups of exactly three after one
    // kind of mark (dots, or blanks).
    const qsizetype lead = digitsFrom(i);
    plain += text.mid(i, lead);
    i += lead;
    if (lead >= 1 && lead <= 3 && i < n && (text.at(i) == kThousandSeparator || isGroupBlank(text.at(i)))) {
        // The first mark fixes the kind for the whole number, so "1.234 567" stops at the blank
        // and is refused at the end. Different blanks may be mixed.
        const bool dots = text.at(i) == kThousandSeparator;
        while (i < n && (dots ? text.at(i) == kThousandSeparator : isGroupBlank(text.at(i)))) {
            // Exactly three digits: both "1.23" and "1.2345" are refused here instead of being
            // read as some other number.
            if (digitsFrom(i + 1) != 3)
                return malformed;
            plain += text.mid(i + 1, 3);
            i += 4;
        }
    }
    qsizetype fraction = 0;
    if (i < n && text.at(i) == kDecimalSeparator) {
        fraction = digitsFrom(i + 1);
        plain += QLatin1Char('.') + text.mid(i + 1, fraction);
        i += 1 + fraction;
    }
    // A sign or a comma alone is no number; ",5" has a fraction digit and passes.
    if (lead == 0 && fraction == 0)
        return malformed;
    // The general form's exponent ("1,5E-6").
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        // Written in lower case whichever was typed, which the search for "e-" below relies on.
        plain += QLatin1Char('e');
        ++i;
        if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
            plain += text.at(i++);
        const qsizetype power = digitsFrom(i);
        if (power == 0 || power > 3)
            return malformed;
        plain += text.mid(i, power);
        i += power;
    }
    // Anything left over, such as a unit after the number, makes the whole text malformed; no
    // leading part is taken.
    if (i != n)
        return malformed;
    // Well formed: what does not convert went beyond the double's range (below it, it is 0).
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok && plain.contains(QLatin1String("e-")))
        return {NumberText::Number, 0.0};
    if (!ok || !fitsNumberLimit(value))
        return {NumberText::TooLarge, 0.0};
    return {NumberText::Number, value};
}

// Blank, malformed and too large all come back as nullopt; a caller that must tell them apart
// needs readNumber.
std::optional<double> parseNumber(const QString& text)
{
    const NumberReading reading = readNumber(text);
    if (reading.kind != NumberText::Number)
        return std::nullopt;
    return reading.value;
}

// The limit itself is already too large, and NaN and the infinities do not fit.
bool fitsNumberLimit(double value)
{
    return std::isfinite(value) && std::fabs(value) < kNumberLimit;
}

bool hasStrippedCharacters(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), isStrippedCharacter);
}

void removeStrippedCharacters(QString& text)
{
    // Looked through first, so a text with nothing to remove is left as it is.
    if (hasStrippedCharacters(text))
        text.removeIf(isStrippedCharacter);
}

// An edit mask nobody filled in, such as "__.__.____" or "  :  ", counts as blank, and so does an
// empty text. A single digit or letter makes it an entry.
bool isBlankMaskText(const QString& text)
{
    for (const QChar c : text)
        if (!c.isSpace() && c != QLatin1Char('.') && c != QLatin1Char(':') && c != QLatin1Char('/')
            && c != QLatin1Char('-') && c != QLatin1Char('_'))
            return false;
    return true;
}

// Reads year-first dates with dashes and day-first dates with dots, slashes or dashes. nullopt has
// two meanings, which blank separates: true for nothing entered, false for an entry that is no
// date.
std::optional<QDate> parseDate(const QString& input, bool* blank)
{
    const QString text = input.trimmed();
    if (blank)
        *blank = isBlankMaskText(text);
    if (isBlankMaskText(text))
        return std::nullopt;
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression local(QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{2}|\\d{4})$"));
    QDate date;
    if (const auto m = iso.match(text); m.hasMatch()) {
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    } else if (const auto m2 = local.match(text); m2.hasMatch()) {
        int year = m2.captured(3).toInt();
        // Two digits mean 1950 to 2049: 49 becomes 2049 and 50 becomes 1950.
        if (m2.captured(3).size() == 2)
            year += year < 50 ? 2000 : 1900;
        date = QDate(year, m2.captured(2).toInt(), m2.captured(1).toInt());
    }
    // Catches a text that matched neither pattern, where date is still unset, and days that do not
    // exist, such as 31.02.2024.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Hours and minutes are required, seconds optional: "9:5" is 09:05:00. A fraction of the seconds
// is accepted, but the result is in whole seconds. blank works as in parseDate.
std::optional<QTime> parseTime(const QString& input, bool* blank)
{
    const QString text = input.trimmed();
    if (blank)
        *blank = isBlankMaskText(text);
    if (isBlankMaskText(text))
        return std::nullopt;
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:[.,](\\d{1,3}))?)?$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    // The pattern lets two digits of any size through; QTime refuses 24:00 or 10:75.
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<QDateTime> parseDateTime(const QString& input, bool* blank)
{
    const QString text = input.trimmed();
    if (blank)
        *blank = isBlankMaskText(text);
    if (isBlankMaskText(text))
        return std::nullopt;
    // The ISO 'T' is looked for first, then the first blank. Further blanks before the time do no
    // harm, because parseTime trims its part.
    qsizetype split = text.indexOf(QLatin1Char('T'));
    if (split < 0)
        split = text.indexOf(QLatin1Char(' '));
    // A date alone means midnight of that day; a time alone fails here, as it is no date.
    if (split < 0) {
        const auto date = parseDate(text);
        if (!date)
            return std::nullopt;
        return QDateTime(*date, QTime(0, 0));
    }
    const auto date = parseDate(text.left(split));
    const auto time = parseTime(text.mid(split + 1));
    // Both halves must be readable. A date followed by an unfilled time mask is refused, not taken
    // as midnight, and blank is false for it.
    if (!date || !time)
        return std::nullopt;
    return QDateTime(*date, *time);
}

} // namespace db::format
