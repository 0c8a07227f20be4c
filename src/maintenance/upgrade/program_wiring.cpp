/*
 * Hands the start-up code the callbacks that close and reopen tables and run an upgrade step, so
 * this must be called before the first step runs.
 */
#include "maintenance/upgrade/program_wiring.h"

#include "core/data/data_modules.h"
#include "core/data/table_walk.h"
#include "core/startup/upgrade_runner.h"
#include "maintenance/upgrade/upgrade_step.h"

namespace maintenance {

void installUpgradeWiring()
{
    setUpgradeTableHooks({
        [] { core::tum_tablolari_kapat(); },
        [] { core::tablolari_isyerine_gore_ac(); },
        [](const QStringList& dataSets) {
            for (const QString& name : dataSets) {
                // Looked up in core::Data() first and in core::Data2() only when not found there;
                // a name in neither is skipped.
                if (db::Table* view = core::Data().findTable(name))
                    view->close();
                else if (db::Table* view2 = core::Data2().findTable(name))
                    view2->close();
            }
        },
    });
    core::setUpgradeStepRunner([](UpgradeStep step) { runUpgradeStep(step, core::upgradeFolders()); });
}

} // namespace maintenance
