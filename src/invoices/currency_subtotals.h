#pragma once

// What the invoice list's and the invoice-line report's subtotals per currency share: one GROUP BY
// over the rows a view lists (its filter, bound values) with one row per currency, in the order the
// list first meets it, and the own-currency row put first.

#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

namespace db {
class DataSet;
class Table;
} // namespace db

namespace invoices {

// Runs "SELECT <symbol>, <sums> FROM <listed's table> WHERE <listed's filter> GROUP BY 1" where the
// symbol is the row's DVZ_SMG when the SQL condition `held` is true, else `ownSymbol`; `take` reads
// each result row (column 0 the symbol, then the sums). Nothing is read while `listed` is closed.
void groupByCurrency(db::Table& listed, const QString& held, const QString& ownSymbol, const QString& sums,
                     const std::function<void(const db::DataSet& row)>& take);

// Moves the row of `ownSymbol` (its `hesap`) first; a zero row of it when there is none.
template <class Row> void putOwnRowFirst(std::vector<Row>& rows, const QString& ownSymbol)
{
    auto own = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.hesap == ownSymbol; });
    if (own == rows.end())
        rows.insert(rows.begin(), Row{ownSymbol});
    else
        std::rotate(rows.begin(), own, own + 1);
}

} // namespace invoices
