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
    stamp.generation_ = connection->tableGeneration(detail::tableKey(table));
    stamp.version_ = connection->allWritten() + *stamp.generation_;
    return stamp;
}

bool ReadStamp::isCurrent(const Database& database) const
{
    // The connection open now is the one the stamp was taken on when both share one owner: the
    // stamp's weak pointer keeps the owner of a connection that is gone, so a later connection,
    // even at the same address, has another. The counter is read only then.
    const std::shared_ptr<detail::Connection>& connection = database.connection();
    return generation_ && connection && connection->transactionDepth() > 0 && !connection_.owner_before(connection)
        && !connection.owner_before(connection_) && connection->allWritten() + *generation_ == version_;
}

ReadStamp ReadStamp::afterOneWrite() const
{
    ReadStamp next = *this;
    ++next.version_;
    return next;
}

} // namespace db
