#include "platform/local_clock.h"

#include <QDateTime>
#include <mutex>

namespace platform {

namespace {

struct Offset {
    qint64 validFrom = 0;  // UTC milliseconds since the epoch, included
    qint64 validUntil = 0; // excluded: the next whole UTC minute
    qint64 offsetMs = 0;
};

} // namespace

LocalMoment localNow()
{
    static std::mutex guard;
    static Offset cached;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    qint64 offsetMs = 0;
    {
        std::lock_guard<std::mutex> lock(guard);
        if (now < cached.validFrom || now >= cached.validUntil) {
            constexpr qint64 minute = 60 * 1000;
            cached.offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(now, Qt::UTC).toLocalTime().offsetFromUtc()) * 1000;
            cached.validFrom = now - now % minute;
            cached.validUntil = cached.validFrom + minute;
        }
        offsetMs = cached.offsetMs;
    }
    // The local day and the time into it, counted from the epoch (day 2440588 of the Julian count).
    constexpr qint64 day = 24 * 60 * 60 * 1000;
    const qint64 local = now + offsetMs;
    qint64 days = local / day;
    qint64 intoDay = local % day;
    if (intoDay < 0) {
        intoDay += day;
        --days;
    }
    return {QDate::fromJulianDay(days + 2440588), QTime::fromMSecsSinceStartOfDay(int(intoDay))};
}

} // namespace platform
