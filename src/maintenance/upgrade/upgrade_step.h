#pragma once

// The schema upgrade steps that bring an older data folder to the current tables. The start-up loop
// and the company chooser recognise a missing field and run the step for it.
//
// What a step promises (README.md next to this file):
//   - it brings the tables it names to the current catalogue: it adds the columns they lack (types
//     and widths from the catalogue), widens narrower columns and rebuilds the named indexes;
//   - it is idempotent: a column that exists is not added again, one that is gone is not dropped
//     again, so a step that stopped half-way runs again to its end;
//   - it runs in one transaction per data folder: a failure leaves that folder as it was;
//   - every view of the tables it changes is closed before it runs: the caller makes the failing
//     view inactive, the step closes the views it names (or every table) through the installed
//     table hooks.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>
#include <optional>

#include "core/settings/state_words.h"
#include "core/startup/upgrade_steps.h"
#include "platform/app_state.h"

namespace maintenance {

// The step names and folders are the start-up's vocabulary (core/startup/upgrade_steps.h).
using core::allUpgradeSteps;
using core::UpgradeFolders;
using core::UpgradeStep;
using core::upgradeStepName;

// Set for the rest of the run by the automatic repair once it has found the template and the
// company folder: the buffer tables have just been copied from the template, so the steps leave
// f_tmp, fh_tmp, u_tmp and uh_tmp alone.
KV_FLAG(tampon_tablolar_yenilendi);

// What the data modules do for the steps that work with every table closed. The program installs
// them once; without them nothing is closed or reopened (the caller has closed the views).
struct UpgradeTableHooks {
    std::function<void()> closeAllTables;                           // tum_tablolari_kapat
    std::function<void()> reopenAllTables;                          // tablolari_isyerine_gore_ac_girisi
    std::function<void(const QStringList& dataSets)> closeDataSets; // the views of the changed tables
};
void setUpgradeTableHooks(UpgradeTableHooks hooks);
const UpgradeTableHooks& upgradeTableHooks();

// What a step reads beyond the folders. Unset values are taken from the running program: the
// program-wide flag, the state words of "fatstate.ini" in the data root, the installed hooks.
struct UpgradeOptions {
    std::optional<bool> bufferTablesRenewed;
    std::optional<core::StateWords> stateWords;
    std::optional<UpgradeTableHooks> tableHooks;
};

// Runs one step; throws on failure (the step leaves the folder as it was or safely re-runnable).
void runUpgradeStep(UpgradeStep step, const UpgradeFolders& folders);
void runUpgradeStep(UpgradeStep step, const UpgradeFolders& folders, const UpgradeOptions& options);

} // namespace maintenance
