/*
 * Builds the program's own format texts and translates them, as well as display formats, into xlsx
 * codes. Both kinds of amount format get their decimals as a run of zeros.
 */
#include "platform/number_format.h"

#include <QStringList>
#include <algorithm>

namespace platform {

QString programNumberFormat(const QString& separator, std::optional<int> decimalPlaces)
{
    if (!decimalPlaces)
        return kTextFormat;
    if (*decimalPlaces <= 0)
        return QStringLiteral("0");
    const QString sep = separator.isEmpty() ? QStringLiteral(",") : separator;
    return QStringLiteral("0") + sep + QString(*decimalPlaces, u'0');
}

QString xlsxAmountFormat(int decimalPlaces)
{
    // Bounds the length of the zero run: -1 gives "#,##0" and 40 gives 30 decimals.
    decimalPlaces = std::clamp(decimalPlaces, 0, 30);
    if (decimalPlaces == 0)
        return QStringLiteral("#,##0");
    return QStringLiteral("#,##0.") + QString(decimalPlaces, u'0');
}

QString xlsxNumberFormat(const QString& programFormat)
{
    if (programFormat == kTextFormat || programFormat == QStringLiteral("0"))
        return programFormat;
    // "0", one separator, then only zeros.
    if (programFormat.size() >= 2 && programFormat[0] == u'0'
        && (programFormat[1] == u',' || programFormat[1] == u'.')) {
        // For "0,00" the rest is "00", so two decimals give "#,##0.00". A rest with any other
        // character leaves the format unchanged.
        const QString zeros = programFormat.mid(2);
        if (std::all_of(zeros.begin(), zeros.end(), [](QChar c) { return c == u'0'; }))
            return xlsxAmountFormat(static_cast<int>(zeros.size()));
    }
    return programFormat;
}

QString xlsxCodeOfDisplayFormat(const QString& displayFormat)
{
    QStringList sections = displayFormat.split(u';');
    for (QString& section : sections) {
        // Skips sections that are already grouped, which would otherwise be grouped twice, and
        // those that ask for no grouping.
        if (section.contains(QStringLiteral("#,##")) || !section.contains(u','))
            continue;
        section.remove(u',');
        // The grouping goes before the first digit place.
        const auto digit = std::find_if(section.cbegin(), section.cend(), [](QChar c) { return c == u'0' || c == u'#'; });
        // "-,0.00" has become "-0.00" here; its first digit place is at index 1, which gives
        // "-#,##0.00".
        if (digit != section.cend())
            section.insert(digit - section.cbegin(), QStringLiteral("#,##"));
    }
    return sections.join(u';');
}

} // namespace platform
