/*
 * Supplies the choices of the report criteria: group names from a one-column query, currency
 * symbols from the core helper.
 */
#include "accounts/report_lists.h"

#include "accounts/store.h"
#include "core/helpers/currency_symbols.h"
#include "db/query.h"

namespace accounts {

namespace {

QStringList column(const QString& sql)
{
    QStringList values;
    db::Query q(companyDatabase(), sql);
    q.open();
    for (q.first(); !q.eof(); q.next())
        values << q.field(0).asString();
    q.close();
    return values;
}

} // namespace

QStringList accountGroupNames()
{
    // NULL and empty names are left out; rowid settles the order of names the collation ranks
    // equal.
    return column(QStringLiteral("SELECT GRUPADI FROM c_grup WHERE COALESCE(GRUPADI, '') <> '' "
                                 "ORDER BY GRUPADI COLLATE TR, rowid"));
}

QStringList currencySymbolsWithOwn()
{
    return QStringList{ownCurrencySymbol()} + core::currencySymbols(companyDatabase());
}

} // namespace accounts
