#pragma once

// The restore from a backup the user picks: the folder picker starts in the backup folder (the
// program's folder when none is set or it is gone), the user confirms, the backup is copied beside
// the data root and the swap file is left for the next start. The program then closes; it opens with the backup's data at its next start.

#include <QString>
#include <functional>

class QWidget;
class Tdir_bul_F;

namespace core {
class TData;
}

namespace maintenance {

// True when the restore is ready and the program must close now.
bool restoreFromPickedBackup(core::TData& data, const QString& programFolder, const QString& dataRoot, QWidget* parent,
                             const std::function<void(Tdir_bul_F&)>& showPicker = {});

} // namespace maintenance
