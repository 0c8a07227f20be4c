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
    if (!valid_)
        return false;
    const ReadStamp now = of(database, table);
    // A connection that is gone cannot be the one open now, even at the same address.
    return now.valid_ && now.version_ == version_ && !connection_.expired()
        && connection_.lock() == now.connection_.lock();
}

ReadStamp ReadStamp::afterOneWrite() const
{
    ReadStamp next = *this;
    ++next.version_;
    return next;
}

} // namespace db
