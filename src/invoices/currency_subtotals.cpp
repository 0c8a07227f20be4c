/*
 * Builds one grouped query from a view's own filter and hands its rows one by one to the caller's
 * function.
 */
#include "invoices/currency_subtotals.h"

#include "db/database.h"
#include "db/query.h"
#include "db/sql_names.h"
#include "db/table.h"

namespace invoices {

void groupByCurrency(db::Table& listed, const QString& held, const QString& ownSymbol, const QString& sums,
                     const std::function<void(const db::DataSet& row)>& take)
{
    if (!listed.isActive())
        return;
    const db::SqlCondition where = listed.filterCondition();
    // MIN(rowid) orders each currency by its earliest row.
    const QString sql = QStringLiteral("SELECT CASE WHEN %1 THEN COALESCE(DVZ_SMG, '') ELSE ? END AS S, %2 "
                                       "FROM %3 WHERE %4 GROUP BY 1 ORDER BY MIN(rowid)")
                            .arg(held, sums, db::quotedTableName(listed), where.sql);
    db::Query q(listed.database(), sql);
    // The symbol's placeholder stands in the SELECT, before the filter's, so it is bound first;
    // held and sums must bring no placeholders of their own.
    q.addBindValue(ownSymbol);
    for (const QVariant& v : where.binds)
        q.addBindValue(v);
    q.open();
    for (q.first(); !q.eof(); q.next())
        take(q);
    q.close();
}

} // namespace invoices
