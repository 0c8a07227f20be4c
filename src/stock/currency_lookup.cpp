/*
 * Answers currency questions from the caller's database with one-row queries, and leaves the
 * choice of a rate to core::rateOfTheMoment.
 */
#include "stock/currency_lookup.h"

#include "db/query.h"

namespace stock {

bool knownCurrency(const db::Database& database, const QString& symbol)
{
    // Returns before the query, so a row with a blank SIMGESI cannot make an empty symbol count as
    // known.
    if (symbol.isEmpty())
        return false;
    db::Query q(database, QStringLiteral("SELECT 1 FROM dvz_brm WHERE SIMGESI = ? LIMIT 1"));
    q.addBindValue(symbol);
    q.open();
    return !q.isEmpty();
}

QString ownCurrencySymbol(const db::Database& database)
{
    db::Query q(database, QStringLiteral("SELECT KPBSIMGE FROM i_ayar LIMIT 1"));
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("KPBSIMGE")).asString();
}

core::ExchangeRates ratesOfTheMoment(const db::Database& database, const QString& symbol, const QDate& date,
                                     const QTime& time)
{
    return core::rateOfTheMoment(database.handle(), symbol, date, time);
}

} // namespace stock
