/*
 * Reads the non-empty currency symbols with a query of its own, so the open card table keeps its
 * position.
 */
#include "core/helpers/currency_symbols.h"

#include "core/data/data_modules.h"
#include "db/query.h"
#include "db/table.h"

namespace core {

QStringList currencySymbols(const db::Database& database)
{
    QStringList symbols;
    // COALESCE makes a missing symbol count as an empty one.
    db::Query q(database, QStringLiteral("SELECT SIMGESI FROM dvz_brm WHERE COALESCE(SIMGESI, '') <> '' "
                                         "ORDER BY AUTO_DVZ_BRMNO"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        symbols << q.field(0).asString();
    q.close();
    return symbols;
}

QStringList currencySymbols(TData& data)
{
    const db::Table& cards = data.dvz_brm();
    // Returns before the database of a closed table is asked for.
    if (!cards.isActive())
        return {};
    return currencySymbols(cards.database());
}

} // namespace core
