// What the core runs only once the program's composition has installed it (the subsystems sit
// above the core): without it, the data modules and the start-up's repair refuse loudly instead of
// running without the subsystems' rules or skipping the repair of an older folder.
#include <gtest/gtest.h>
#include <stdexcept>

#include "app/program/program.h"
#include "core/data/data_modules.h"
#include "core/data/table_rules.h"
#include "core/startup/upgrade_runner.h"

namespace {

// Puts the program's installation back however the test ends.
struct Reinstall {
    ~Reinstall() { app::installSubsystems(); }
};

TEST(CompositionHooks, DataModulesRefuseToBeMadeWithoutTheTableRules)
{
    const Reinstall reinstall;
    core::setTableRulesInstaller(nullptr);
    EXPECT_THROW(core::DataModules modules, std::logic_error);
}

TEST(CompositionHooks, TheStartupRepairRefusesToRunWhenNoneIsInstalled)
{
    const Reinstall reinstall;
    core::setStartupRepair({});
    EXPECT_THROW(core::startupRepair()(core::StartupRepairRequest{}), std::logic_error);
}

} // namespace
