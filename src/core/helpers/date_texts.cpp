/*
 * Writes a date as year, month and day; both public forms differ only in the separator they pass.
 */
#include "core/helpers/date_texts.h"

namespace core {

namespace {

QString twoDigits(int value)
{
    // Pads with a zero on the left: 3 becomes "03", so texts with four-digit years sort by date.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString joined(const QDate& date, const QString& separator)
{
    if (!date.isValid())
        return QString();
    return QString::number(date.year()) + separator + twoDigits(date.month()) + separator + twoDigits(date.day());
}

} // namespace

QString tarih_alfanumeric_dondur(const QDate& date)
{
    return joined(date, QStringLiteral("-"));
}

QString tarihi_klasor_adina_cevir(const QDate& date)
{
    return joined(date, QString());
}

} // namespace core
