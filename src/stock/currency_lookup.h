#pragma once

// What the stock rules need of the currency list and the company settings. The currency rules
// themselves belong to the accounts subsystem; these are the smallest reads the movement rules
// need, with bound values.

#include <QDate>
#include <QString>
#include <QTime>

#include "core/helpers/rate_of_the_moment.h"
#include "db/database.h"

namespace stock {

// `symbol` is a SIMGESI of the currency list dvz_brm (exact comparison); an empty symbol never is.
bool knownCurrency(const db::Database& database, const QString& symbol);

// The own-currency symbol KPBSIMGE of the company settings (empty when there is no settings row).
QString ownCurrencySymbol(const db::Database& database);

// The rates of the moment for the symbol, date and time (0 and 0 when none qualifies).
core::ExchangeRates ratesOfTheMoment(const db::Database& database, const QString& symbol, const QDate& date,
                                     const QTime& time);

} // namespace stock
