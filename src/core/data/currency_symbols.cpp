/*
 * Collects the currency symbols by row number, without opening the table or stepping through its
 * records; a closed table gives an empty list.
 */
#include "core/data/currency_symbols.h"

#include "core/data/data_modules.h"
#include "db/table.h"

namespace core {

QStringList currencySymbols(TData& data)
{
    db::Table& currencies = data.dvz_brm_2();
    QStringList symbols;
    if (!currencies.isActive())
        return symbols;
    const int symbol = currencies.fieldByName(QStringLiteral("SIMGESI")).index();
    const int rows = currencies.recordCount();
    // Rows count from 1, so the last one is recordCount() itself. Empty and repeated symbols are
    // kept.
    for (int row = 1; row <= rows; ++row)
        symbols << currencies.valueAt(row, symbol).toString();
    return symbols;
}

} // namespace core
