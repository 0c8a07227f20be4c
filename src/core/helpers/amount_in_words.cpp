/*
 * Turns a number into Turkish words by way of its decimal text: round to whole units, write out
 * the digits, pad them to a fixed width and read them three at a time. Working on text avoids
 * integer types, which could not hold 24 digits. The invoice text is put together from two such
 * calls, one for the units and one for the hundredths.
 */
#include "core/helpers/amount_in_words.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>

#include "core/helpers/rounding.h"

namespace core {

namespace {

constexpr int kDigits = 24;
constexpr int kGroups = kDigits / 3;

// The three word tables are indexed by the digit itself; entry 0 is empty, so a zero digit adds
// nothing.
const char16_t* const kHundreds[10] = {u"",       u"YÜZ",     u"İKİYÜZ",  u"ÜÇYÜZ",    u"DÖRTYÜZ",
                                       u"BEŞYÜZ", u"ALTIYÜZ", u"YEDİYÜZ", u"SEKİZYÜZ", u"DOKUZYÜZ"};
const char16_t* const kTens[10] = {u"",     u"ON",     u"YİRMİ",  u"OTUZ",   u"KIRK",
                                   u"ELLİ", u"ALTMIŞ", u"YETMİŞ", u"SEKSEN", u"DOKSAN"};
const char16_t* const kOnes[10] = {u"", u"BİR", u"İKİ", u"ÜÇ", u"DÖRT", u"BEŞ", u"ALTI", u"YEDİ", u"SEKİZ", u"DOKUZ"};
const char16_t* const kGroupNames[kGroups] = {u"KATTRİLYAR", u"TRİLYAR", u"KATTRİLYON", u"TRİLYON",
                                              u"MİLYAR",     u"MİLYON",  u"BİN",        u""};

// The decimal digits of a whole, non-negative value with its trailing zeros written out
// (1e+23 -> "1" followed by 23 zeros). The shortest round-trip text has at most 17 significant
// digits, within the 18 the layout takes.
std::string wholeDigits(double whole)
{
    char buffer[64];
    // Without a precision argument to_chars writes the shortest text that reads back as the same
    // double, such as "1.23456e+05".
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::scientific);
    const std::string text(buffer, written.ptr);
    const std::size_t ePos = text.find('e');
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i) {
        if (text[i] != '.')
            digits += text[i];
    }
    // The exponent plus one is the number of digits before the decimal point: "1.23456e+05" gives
    // 6, already met by "123456", while "1e+23" gives 24, so 23 zeros follow the "1".
    const int wholeCount = std::stoi(text.substr(ePos + 1)) + 1;
    if (static_cast<int>(digits.size()) < wholeCount)
        digits.append(static_cast<std::size_t>(wholeCount - static_cast<int>(digits.size())), '0');
    return digits;
}

} // namespace

AmountInWords amountInWords(double amount)
{
    AmountInWords result;
    // Tested first because NaN and infinities have no digits or exponent for wholeDigits to read.
    if (!std::isfinite(amount)) {
        result.refused = true;
        return result;
    }
    // The sign is dropped after rounding. 2.5 becomes 2, and 0.5 becomes 0, which leaves through
    // the next test with an empty text that is not marked refused.
    const double whole = std::fabs(roundHalfEven(amount, 0));
    if (whole == 0.0)
        return result;

    const std::string digits = wholeDigits(whole);
    if (static_cast<int>(digits.size()) > kDigits) {
        result.refused = true;
        return result;
    }
    // Left padding fixes the place of each group: for "123456" the first six groups are "000",
    // group 6 is "123" (BİN) and group 7 is "456".
    const std::string padded = std::string(static_cast<std::size_t>(kDigits) - digits.size(), '0') + digits;

    for (int g = 0; g < kGroups; ++g) {
        const auto at = [&](int i) { return padded[static_cast<std::size_t>(g * 3 + i)] - '0'; };
        QString group =
            QString::fromUtf16(kHundreds[at(0)]) + QString::fromUtf16(kTens[at(1)]) + QString::fromUtf16(kOnes[at(2)]);
        // A group of three zeros gets no name, so 1000000 reads "BİRMİLYON" with no "BİN" behind
        // it.
        if (!group.isEmpty())
            group += QString::fromUtf16(kGroupNames[g]);
        // The whole group is compared, so only 001 in the thousands changes: 1000 reads "BİN", but
        // 21000 stays "YİRMİBİRBİN".
        if (group == QStringLiteral("BİRBİN"))
            group = QStringLiteral("BİN");
        result.text += group;
    }
    return result;
}

QString tutari_yaziya_cevir(double amount)
{
    return amountInWords(amount).text;
}

AmountTextParts amountTextParts(const QString& amountText)
{
    qsizetype separator = amountText.indexOf(QLatin1Char(','));
    if (separator < 0)
        separator = amountText.indexOf(QLatin1Char('.'));
    QString whole = amountText;
    QString fraction = QStringLiteral("0");
    if (separator >= 0) {
        whole = amountText.left(separator);
        // Further decimals are cut, not rounded: "1,239" gives 23.
        fraction = amountText.mid(separator + 1, 2);
        if (fraction.size() == 1)
            fraction += QLatin1Char('0');
        if (fraction.isEmpty())
            fraction = QStringLiteral("0");
    }
    return {whole.toDouble(), fraction.toDouble()};
}

QString amountInWordsWithUnits(bool negative, double whole, double hundredths, const QString& unit,
                               const QString& smallUnit)
{
    const QString wholeWords = tutari_yaziya_cevir(whole);
    const QString fractionWords = tutari_yaziya_cevir(hundredths);
    QStringList parts;
    // The unit part also stays when both texts are empty, so that zero still names its unit; with
    // only hundredths it is left out.
    if (!wholeWords.isEmpty() || fractionWords.isEmpty())
        parts << wholeWords + QLatin1Char(' ') + unit;
    if (!fractionWords.isEmpty())
        parts << fractionWords + QLatin1Char(' ') + smallUnit;
    // The words carry no sign, so it is added here, and not to an amount that has no words.
    const bool saysSomething = !wholeWords.isEmpty() || !fractionWords.isEmpty();
    return QStringLiteral("#") + (negative && saysSomething ? QStringLiteral("EKSİ") : QString())
        + parts.join(QLatin1Char(' ')) + QStringLiteral("#");
}

} // namespace core
