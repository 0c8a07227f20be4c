#pragma once

// The backup screens on the main form: "&Ayarlar > &Yedekleme Sistemi" opens the backup settings,
// and the main form's activation opens the automatic backup window when a backup is due. The disk
// warning's detail question opens the thinning advice. "&Hakkında > Yardım > Sistem Bilgileri" opens
// the system information.

class Tmenu_F;

namespace maintenance {

struct BackupHooks;

void installBackupScreens(Tmenu_F& menu);

// The hooks of the running program: the thinning advice over the active window.
BackupHooks programBackupHooks(Tmenu_F* menu);

} // namespace maintenance
