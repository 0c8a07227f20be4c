/*
 * Builds the short remark printed after a stock name by collecting what the design's columns leave
 * out and joining it with commas.
 */
#include "designs/line_notes.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace designs {

namespace {

QString rateText(double rate)
{
    // The sign is dropped because the caller's wording carries it: -12.5 becomes "12,5".
    const double rounded = std::round(std::abs(rate) * 100.0) / 100.0;
    QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    turkish.setNumberOptions(QLocale::OmitGroupSeparator);
    return turkish.toString(rounded, 'f', QLocale::FloatingPointShortest);
}

} // namespace

QString lineNote(double discount, bool returned, const LineColumns& columns)
{
    QStringList parts;
    if (returned)
        parts << QStringLiteral("İade");
    // A rate that rounds to 0,00 says nothing.
    if (!columns.discount && columns.amount && std::round(std::abs(discount) * 100.0) > 0)
        parts << (discount > 0 ? QStringLiteral("İsk. %") : QStringLiteral("Artırım %")) + rateText(discount);
    // A returned line with a discount of 10 gives "İade, İsk. %10".
    return parts.join(QStringLiteral(", "));
}

QString withLineNote(const QString& name, const QString& note)
{
    if (note.isEmpty())
        return name;
    return name + QStringLiteral("  (") + note + QLatin1Char(')');
}

} // namespace designs
