#pragma once

namespace maintenance {

// Plugs the upgrade steps into the running program: the start-up loop's step runner, and the data
// modules' close and reopen commands that the steps need around their schema changes.
void installUpgradeWiring();

} // namespace maintenance
