/*
 * Opens a level on the folder's connection and remembers its depth, by which commit accepts only
 * the innermost level and rollback also ends deeper ones.
 */
#include "db/transaction.h"

#include "db/connection.h"
#include "db/errors.h"

namespace db {

Transaction::Transaction(const Database& database, Kind kind) : connection_(database.connection())
{
    if (!connection_)
        throw Error(QStringLiteral("No database folder is set"));
    connection_->beginLevel(kind == Kind::Joined);
    level_ = connection_->transactionDepth();
    open_ = true;
}

Transaction::~Transaction()
{
    if (open_)
        rollback();
}

void Transaction::commit()
{
    if (!open_)
        throw Error(QStringLiteral("The transaction has already ended"));
    if (connection_->transactionDepth() != level_)
        throw Error(QStringLiteral("An inner transaction level is still open"));
    connection_->commitLevel();
    // Cleared only after commitLevel returns; if that throws, the destructor still calls rollback.
    open_ = false;
}

void Transaction::rollback()
{
    if (!open_)
        return;
    // Cleared first, so the destructor does not try again if rollbackLevel throws.
    open_ = false;
    // Inner levels left open by mistake end with this one.
    while (connection_->transactionDepth() >= level_)
        connection_->rollbackLevel();
}

} // namespace db
