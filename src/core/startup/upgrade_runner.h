#pragma once

// The one wiring point of the schema upgrade steps. The start-up loop (and the company chooser)
// run a step through upgradeStepRunner(); the program's composition installs the real runner through
// maintenance::installUpgradeWiring(). Until one is installed, running a step raises UpgradeStepUnavailable (the start-up then stops
// with that error instead of pretending the folder was upgraded).

#include <functional>
#include <stdexcept>

#include "core/startup/upgrade_steps.h"

namespace core {

using UpgradeStepRunner = std::function<void(UpgradeStep)>;

class UpgradeStepUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void setUpgradeStepRunner(UpgradeStepRunner runner);
// The installed runner, or one that raises UpgradeStepUnavailable.
UpgradeStepRunner upgradeStepRunner();
// True once the program has installed its runner.
bool upgradeStepInstalled();

// The folders a step works in: the data root, the active company's folder and the template.
UpgradeFolders upgradeFolders();

// The automatic repair that each pass of the repair-and-upgrade loop runs, and Startup::repair.
// It is the maintenance subsystem's (maintenance/repair/automatic_repair.h), installed by the
// program's composition (app::installSubsystems).
struct StartupRepairRequest {
    bool silent = false;                        // no question before and no success message after
    bool keepTablesOpen = false;                // every table is not closed first
    bool balancesAfterUncleanCloseOnly = false; // the balance check only after an unclean close
    std::function<void()> openCompanySettings;  // the settings in first-setup mode
};
using StartupRepair = std::function<void(const StartupRepairRequest& request)>;
void setStartupRepair(StartupRepair repair);
// The installed repair, or one that raises std::logic_error: a start-up that skipped its repair
// would open an older folder's tables unrepaired.
StartupRepair startupRepair();

} // namespace core
