/*
 * Registers the maintenance commands on the main form, some directly and the rest through the
 * installers of the other screens. Folders are read from the program's settings when a command
 * runs, not when it is installed.
 */
#include "maintenance/forms/maintenance_screens.h"

#include <QAction>

#include "core/data/program_folders.h"
#include "core/forms/Menu_U.h"
#include "core/forms/main_form_lock.h"
#include "maintenance/forms/backup_screens.h"
#include "maintenance/forms/devir_U.h"
#include "maintenance/forms/gelistirici_U.h"
#include "maintenance/forms/hata_cozumu_U.h"
#include "maintenance/update/program_update.h"

namespace maintenance {

void installMaintenanceScreens(Tmenu_F& menu, const HelpFormEnvironment& help)
{
    Tmenu_F* form = &menu;
    // The captured copy is constant inside the closure, so each run fills in the data folder on a
    // fresh copy.
    menu.setCommand(QStringLiteral("YedektenAl1"), [form, help] {
        HelpFormEnvironment environment = help;
        environment.dataRoot = core::programFolders().data_klasoru;
        showRestoreGuide(environment, form);
    });
    // Runs the other item by its name, so both share one command; when that item is missing,
    // disabled or hidden, or its top menu is disabled, nothing happens.
    menu.setCommand(QStringLiteral("YedektenGeriYkle1"), [form] {
        const QAction* restore = form->action(QStringLiteral("YedektenAl1"));
        if (restore && restore->isEnabled() && restore->isVisible()
            && core::topMenuEnabled(*form, QStringLiteral("&Ayarlar")))
            form->runItem(QStringLiteral("YedektenAl1"));
    });
    installBackupScreens(menu);
    installDeveloperTools(menu);
    installCarryOverScreen(menu);
    menu.setCommand(QStringLiteral("OtomatikExeGncelle1"), [] {
        UpdateEnvironment environment;
        environment.programFolder = core::programFolders().program_klasoru;
        checkProgramUpdate(environment);
    });
}

} // namespace maintenance
