#include "platform/number_format.h"

#include <QRegularExpression>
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
        if (section.contains(QStringLiteral("#,##")) || !section.contains(u','))
            continue;
        section.remove(u',');
        const qsizetype digit = section.indexOf(QRegularExpression(QStringLiteral("[0#]")));
        if (digit >= 0)
            section.insert(digit, QStringLiteral("#,##"));
    }
    return sections.join(u';');
}

} // namespace platform
