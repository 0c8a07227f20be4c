#include "core/startup/upgrade_runner.h"

#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/data/table_walk.h"

namespace core {

namespace {

UpgradeStepRunner& installed()
{
    static UpgradeStepRunner runner;
    return runner;
}

StartupRepair& installedRepair()
{
    static StartupRepair repair;
    return repair;
}

} // namespace

void setUpgradeStepRunner(UpgradeStepRunner runner)
{
    installed() = std::move(runner);
}

UpgradeStepRunner upgradeStepRunner()
{
    if (installed())
        return installed();
    // Fetching this runner succeeds; the exception comes when a step is run, outside the loop's
    // handler, and so reaches the loop's caller.
    return
        [](UpgradeStep) { throw UpgradeStepUnavailable("Veri tablolarını güncelleyecek adımlar bu kurulumda yok."); };
}

bool upgradeStepInstalled()
{
    return bool(installed());
}

UpgradeFolders upgradeFolders()
{
    const ProgramFolders& folders = programFolders();
    UpgradeFolders result;
    result.dataRoot = folders.data_klasoru;
    result.templateFolder = folders.freedb_klasoru;
    // The company code is read through Data(), so companyFolder keeps its default until the data
    // modules exist.
    if (dataModulesExist())
        result.companyFolder = folders.companyFolder(activeCompanyCode(Data()));
    return result;
}

void setStartupRepair(StartupRepair repair)
{
    installedRepair() = std::move(repair);
}

StartupRepair startupRepair()
{
    if (installedRepair())
        return installedRepair();
    return [](const StartupRepairRequest&) {
        throw std::logic_error("The automatic repair is not installed (app::installSubsystems)");
    };
}

} // namespace core
