/*
 * Decides from its arguments alone whether a backup is due; an interval of 0 or less ignores the
 * stored date.
 */
#include "core/startup/automatic_backup.h"

namespace core {

bool automaticBackupDue(bool automaticOn, const QDate& lastBackup, int intervalDays, const QDate& today,
                        bool offeredThisRun)
{
    if (!automaticOn)
        return false;
    if (intervalDays <= 0)
        return !offeredThisRun;
    if (!lastBackup.isValid())
        return true;
    return lastBackup.daysTo(today) >= intervalDays;
}

} // namespace core
