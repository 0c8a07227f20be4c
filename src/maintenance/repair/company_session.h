#pragma once

// The company this run works on, and whether its balances are due for the full check against their
// movements. The company's store carries an in-use mark (db::Database::inUseMark): set when a run
// first opens the company, cleared when the run leaves it cleanly (another company is chosen, the
// program ends). A mark found set at that first opening means the last program on the company
// ended without closing it, and only then does the start-up's repair check every balance; a start
// after a clean close reads no movement.

namespace db {
class Database;
}

namespace maintenance {

// Whether the company's balances are due for their full check. The first call of a run for a
// company sets its mark and remembers whether it found it set (and clears the mark of the company
// the run worked on before); later calls answer from memory until companyBalancesChecked. A store
// whose mark cannot be read or written (a read-only folder) is not due: nothing could be mended.
bool companyBalanceCheckDue(const db::Database& company);

// The full check of the company's balances has run to its end in this run.
void companyBalancesChecked(const db::Database& company);

// The run leaves its company cleanly: the company's mark is cleared, unless a full check that was
// due has not run to its end (then the next start checks again).
void leaveCompany();

} // namespace maintenance
