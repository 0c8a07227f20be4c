#pragma once

// A backup folder that is a backup only when whole. The copy is made under a staging name beside
// its real one ("20250315.yedekleniyor"); only when every company in it is whole does it take its
// real name. A folder of the same name already there (today's earlier backup being written over)
// is first moved aside ("20250315.degistiriliyor"), the staged folder takes the name, the old folder's
// entries that the new one lacks are carried into it (a backup written over keeps the files the
// source no longer has), and the old folder goes. A crash at any point leaves a folder that
// settleBackupFolder puts right: a staging folder is removed, an old folder moved aside is either
// folded into its successor or, when the successor never took the name, given its name back.

#include <QString>
#include <optional>

#include "core/startup/restore_swap.h"

namespace maintenance {

// The staging name of a backup folder name. (core::isUnfinishedBackupName tells a staging or a
// replaced folder's name, never a backup of its own.)
QString stagingName(const QString& name);

// Removes what an interrupted backup left in `backupFolder` (see above). Returns the number of
// folders put right. Touches only folders whose names end in the two suffixes.
int settleBackupFolder(const QString& backupFolder);

// Makes the empty staging folder for `name` in `backupFolder` (a leftover staging folder of that
// name removed first); its path, or nullopt when it cannot be made.
std::optional<QString> beginStaged(const QString& backupFolder, const QString& name);

// Gives the staged folder its real name (see above). The reason of a failure; the staged folder
// is then removed and an earlier backup of that name is left as it was.
std::optional<QString> publishStaged(const QString& backupFolder, const QString& name);

// Removes the staged folder of `name`: the backup did not finish.
void discardStaged(const QString& backupFolder, const QString& name);

} // namespace maintenance
