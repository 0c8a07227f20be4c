#pragma once

// A carry-over's new company is built in a staging folder of the data root and becomes a company in
// two last steps: its row in `isyeri` (with `aktif` naming it and the old row's marker) is written
// in one transaction of the data root, then the staging folder takes the company's name. A run
// that stopped between the two, or before them, is settled here: with the row written the folder
// takes its name (the new company is whole), without it the staging folder is removed (the old
// company was never changed). The start-up runs this before the data root's tables are read, and
// every carry-over before it begins.

#include <QString>

namespace maintenance {

// The staging folder's name for a new company's folder name (hidden, never a valid company code).
QString carryOverStagingName(const QString& code);

// Settles every staging folder left in `dataRoot`. A staging folder that cannot be settled now (its
// name cannot be taken, it cannot be removed) is left for the next start.
void settleInterruptedCarryOvers(const QString& dataRoot);

} // namespace maintenance
