#include "db/read_stamp.h"

#include "db/connection.h"
#include "db/database.h"

namespace db {

ReadStamp ReadStamp::of(const Database& database, const QString& table)
{
    ReadStamp stamp;
    const std::shared_ptr<detail::Connection>& connection = database.connection();
    if (!connection || connection->transactionDepth() == 0)
        return stamp;
    stamp.connection_ = connection;
    stamp.version_ = connection->dataVersion(detail::tableKey(table));
    stamp.valid_ = true;
    return stamp;
}

bool ReadStamp::isCurrent(const Database& database, const QString& table) const
{
    // A connection that is gone cannot be the one open now, even at the same address: its weak
    // pointer is empty.
    const std::shared_ptr<detail::Connection>& connection = database.connection();
    return valid_ && connection && connection->transactionDepth() > 0 && connection_.lock() == connection
        && connection->dataVersion(detail::tableKey(table)) == version_;
}

ReadStamp ReadStamp::afterOneWrite() const
{
    ReadStamp next = *this;
    ++next.version_;
    return next;
}

} // namespace db
