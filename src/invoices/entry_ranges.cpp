/*
 * Reads typed withholding rates and words the refusals of rates out of range. The text loses its
 * blanks and one percent sign, is read as a number or a fraction of two, and is then held to
 * 0–100. The outcome is only returned: no message is shown and no field changed here.
 */
#include "invoices/entry_ranges.h"

#include <QRegularExpression>

#include "core/settings/auto_code.h"

namespace invoices {

namespace {

// A decimal number with one decimal sign at most: digits, then "," or "." and digits. A dot
// followed by exactly three digits is a thousands group in a Turkish number, never a decimal.
std::optional<double> decimalOf(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]+)(?:([.,])([0-9]+))?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // "1.500" is refused, while "1,500" reads as 1.5 and "1.50" as 1.5.
    if (m.captured(2) == QLatin1String(".") && m.captured(3).size() == 3)
        return std::nullopt;
    const QString decimals = m.captured(3);
    bool ok = false;
    const double value =
        (m.captured(1) + (decimals.isEmpty() ? QString() : QStringLiteral(".") + decimals)).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> withholdingPercent(const QString& text)
{
    QString t = text.simplified();
    t.remove(QLatin1Char(' '));
    if (t.isEmpty())
        return 0.0;
    // Only one sign goes: "%50%" keeps its last one and decimalOf refuses it.
    if (t.startsWith(QLatin1Char('%')))
        t.remove(0, 1);
    else if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    std::optional<double> value;
    if (const qsizetype slash = t.indexOf(QLatin1Char('/')); slash >= 0) {
        const std::optional<double> numerator = decimalOf(t.left(slash));
        const std::optional<double> denominator = decimalOf(t.mid(slash + 1));
        if (!numerator || !denominator || *denominator == 0.0)
            return std::nullopt;
        // 5/10 gives 50; 12/10 gives 120, which the range check below refuses.
        value = *numerator / *denominator * 100.0;
    } else {
        value = decimalOf(t);
    }
    if (!value || *value < 0.0 || *value > 100.0)
        return std::nullopt;
    return value;
}

std::optional<QString> lineDiscountRefusal(const QString& caption, double value)
{
    if (value <= 100.0)
        return std::nullopt;
    return QStringLiteral("%1 : %2 kabul edilmedi.\r\r%1 en çok 100 olabilir; eksi bir oran, o oranda fiyat "
                          "artışıdır.")
        .arg(caption, core::codeNumberText(value));
}

QString withholdingRefusal(const QString& caption, const QString& text)
{
    // Both texts go in through one arg call, so a typed "%50" is not taken for a place marker.
    return QStringLiteral("%1 : \"%2\" okunamadı.\r\r%1 yüzde olarak (50 ya da %50) veya kesir olarak (5/10) "
                          "yazılmalı ve 0 ile 100 arasında olmalıdır.")
        .arg(caption, text);
}

} // namespace invoices
