#include "platform/local_clock.h"

#include <QDateTime>
#include <mutex>

namespace platform {

namespace {

struct Offset {
    qint64 validFrom = 0;   // UTC milliseconds since the epoch, included
    qint64 validUntil = 0;  // excluded: the next whole UTC minute
    qint64 offsetMs = 0;
};

}  // namespace

LocalMoment localNow()
{
    static std::mutex guard;
    static Offset cached;
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    const qint64 now = utc.toMSecsSinceEpoch();
    qint64 offsetMs = 0;
    {
        std::lock_guard<std::mutex> lock(guard);
        if (now < cached.validFrom || now >= cached.validUntil) {
            constexpr qint64 minute = 60 * 1000;
            cached.offsetMs = qint64(utc.toLocalTime().offsetFromUtc()) * 1000;
            cached.validFrom = now - now % minute;
            cached.validUntil = cached.validFrom + minute;
        }
        offsetMs = cached.offsetMs;
    }
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(now + offsetMs, Qt::UTC);
    return {local.date(), local.time()};
}

} // namespace platform
