/*
 * Looks up the rates of a currency at a moment, formats a rate as text and tests whether a
 * currency key has rate rows.
 */
#include "accounts/currency_display.h"

#include "accounts/store.h"
#include "db/field_format.h"

namespace accounts {

core::ExchangeRates ratesAt(const QString& symbol, const QDateTime& moment)
{
    if (symbol.isEmpty())
        return {};
    // Drops the milliseconds, so 10:15:30.750 is looked up as 10:15:30.
    const QTime time(moment.time().hour(), moment.time().minute(), moment.time().second());
    return core::rateOfTheMoment(companyDatabase().handle(), symbol, moment.date(), time);
}

QString rateText(double rate)
{
    return db::format::formatFloat(QStringLiteral(",0.000;-,0.000"), rate);
}

bool currencyHasRates(double currencyKey)
{
    return scalar(QStringLiteral("SELECT 1 FROM dvz_dty WHERE DVZ_BRMNO = ? LIMIT 1"), {currencyKey}).isValid();
}

} // namespace accounts
