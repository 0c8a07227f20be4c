#pragma once

// When the automatic backup is due at an activation of the main form.

#include <QDate>

namespace core {

// Due when the automatic backup is on and either no backup date is stored or at least
// `intervalDays` days passed since it. An interval of 0 ("Program açılışında", at program start)
// means once per run: due only while no backup was offered in this run (a negative interval
// counts as 0).
bool automaticBackupDue(bool automaticOn, const QDate& lastBackup, int intervalDays, const QDate& today,
                        bool offeredThisRun);

} // namespace core
