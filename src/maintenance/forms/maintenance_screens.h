#pragma once

// The menu commands that open this subsystem's screens, installed on the main form by the program's
// composition.

class Tmenu_F;

namespace maintenance {

struct HelpFormEnvironment;

// "Yedekten Al" (the database-error help form in its restore mode) and "Yardım > Yedekten Geri
// Yükle", which runs it while the item and the "&Ayarlar" menu can be used; the backup screens and
// the system information (installBackupScreens); "Yazılım Geliştirici" behind the administrator
// password; "Otomatik Exe Güncelle", the signed update check (update/program_update.h);
// "İşyeri Hesap Devri" (Tdevir_F).
void installMaintenanceScreens(Tmenu_F& menu, const HelpFormEnvironment& help);

} // namespace maintenance
