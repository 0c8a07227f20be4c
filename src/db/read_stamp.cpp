#include "db/read_stamp.h"

#include "db/connection.h"
#include "db/database.h"

#include <array>
#include <cstring>

namespace db {

namespace {

// A weak and a shared pointer to one connection share one owner. The weak pointer keeps the owner
// of a connection that is gone, so a later connection, even at the same address, has another.
bool sameConnection(const std::weak_ptr<detail::Connection>& kept,
                    const std::shared_ptr<detail::Connection>& connection)
{
    return !kept.owner_before(connection) && !connection.owner_before(kept);
}

// The counters last asked for, by the table's name as given: the stock rules take stamps of the
// same two tables at every post, and a name's lower-case key and its hash cost more than the rest
// of a stamp.
struct KnownCounter {
    std::weak_ptr<detail::Connection> connection;
    QString table;
    const quint64* generation = nullptr;
};
thread_local std::array<KnownCounter, 4> knownCounters;
thread_local std::size_t nextKnownCounter = 0;

const quint64* counterOf(const std::shared_ptr<detail::Connection>& connection, const QString& table)
{
    for (const KnownCounter& known : knownCounters)
        if (known.generation && known.table.size() == table.size()
            && std::memcmp(known.table.constData(), table.constData(), std::size_t(table.size()) * sizeof(QChar)) == 0
            && sameConnection(known.connection, connection))
            return known.generation;
    const quint64* generation = connection->tableGeneration(detail::tableKey(table));
    knownCounters[nextKnownCounter] = {connection, QString(table.constData(), table.size()), generation};
    nextKnownCounter = (nextKnownCounter + 1) % knownCounters.size();
    return generation;
}

} // namespace

ReadStamp ReadStamp::of(const Database& database, const QString& table)
{
    ReadStamp stamp;
    const std::shared_ptr<detail::Connection>& connection = database.connection();
    if (!connection || connection->transactionDepth() == 0)
        return stamp;
    stamp.connection_ = connection;
    stamp.generation_ = counterOf(connection, table);
    stamp.version_ = connection->allWritten() + *stamp.generation_;
    return stamp;
}

ReadStamp ReadStamp::ofStored(const Database& database, const QString& table)
{
    ReadStamp stamp;
    const std::shared_ptr<detail::Connection>& connection = database.connection();
    if (!connection)
        return stamp;
    connection->checkExternalChangesKept();
    stamp.connection_ = connection;
    stamp.generation_ = counterOf(connection, table);
    stamp.version_ = connection->keptWritten() + *stamp.generation_;
    stamp.stored_ = true;
    return stamp;
}

bool ReadStamp::isCurrent(const Database& database) const
{
    // The counter is read only on the connection the stamp was taken on.
    const std::shared_ptr<detail::Connection>& connection = database.connection();
    if (!generation_ || !connection || !sameConnection(connection_, connection))
        return false;
    if (stored_) {
        connection->checkExternalChangesKept();
        return connection->keptWritten() + *generation_ == version_;
    }
    if (connection->transactionDepth() == 0)
        return false;
    return connection->allWritten() + *generation_ == version_;
}

ReadStamp ReadStamp::afterOneWrite() const
{
    ReadStamp next = *this;
    ++next.version_;
    return next;
}

} // namespace db
