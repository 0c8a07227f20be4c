#pragma once

// The local date and time of the moment, read cheaply enough for every post. The system's local
// time costs a look at the zone file on every read; the offset from UTC is kept for the rest of
// the current UTC minute instead (zones change their offset only at whole minutes), so a read is
// the UTC clock plus that offset, and the zone is looked at again at most once a minute.

#include <QDate>
#include <QTime>

namespace platform {

struct LocalMoment {
    QDate date;
    QTime time;
};

LocalMoment localNow();

} // namespace platform
