#pragma once

// The one wiring point of the schema upgrade steps. The start-up loop (and the company chooser)
// run a step through upgradeStepRunner(); the program's composition installs the real runner through
// maintenance::installUpgradeWiring(). Until one is installed, running a step raises UpgradeStepUnavailable (the start-up then stops
// with that error instead of pretending the folder was upgraded).

#include <functional>
#include <stdexcept>

#include "maintenance/upgrade/upgrade_step.h"

namespace core {

using UpgradeStepRunner = std::function<void(maintenance::UpgradeStep)>;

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
maintenance::UpgradeFolders upgradeFolders();

} // namespace core
