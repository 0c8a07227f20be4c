/*
 * Deletes every row and re-reads the view, opening a closed table first.
 */
#include "db/table_refill.h"

#include "db/table.h"

namespace db {

void openEmptied(Table& table)
{
    if (!table.isActive())
        table.open();
    table.emptyTable();
    table.refresh();
}

} // namespace db
