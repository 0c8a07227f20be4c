// The cheap local clock agrees with the system's local time.
#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/local_clock.h"

namespace {

TEST(LocalClock, AgreesWithTheSystemsLocalTime)
{
    for (int i = 0; i < 3; ++i) {
        const QDateTime before = QDateTime::currentDateTime();
        // Must be read between the two system readings, which then bracket it however long the
        // calls take.
        const platform::LocalMoment now = platform::localNow();
        const QDateTime after = QDateTime::currentDateTime();
        const QDateTime read(now.date, now.time);
        EXPECT_LE(before.secsTo(read), 1);
        EXPECT_GE(read.secsTo(after), -1);
        // One millisecond of slack at each end: with before at 10:00:00.500, a reading of .499
        // passes and .498 fails.
        EXPECT_TRUE(before <= read.addMSecs(1) && read <= after.addMSecs(1))
            << before.toString(Qt::ISODateWithMs).toStdString() << " "
            << read.toString(Qt::ISODateWithMs).toStdString();
    }
}

} // namespace
