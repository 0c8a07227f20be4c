#pragma once

// How the post of an account movement fills the amount that was not entered. A hand entry, an
// import or a plan gives one amount and the post derives the other at the movement's rates; a
// document (an invoice, a production's labour) gives both, the figures it states in each
// currency, and its movement carries them as given whichever rates the document keeps.

namespace db {
class Table;
}

namespace accounts {

enum class CounterValue {
    Derived,   // the other amount from the entered one at the movement's rates (the table's own post)
    AsWritten, // both amounts stay as the writer set them
};

// Posts the movement being edited in `c_hrkt` (the view that carries the movement rules) under
// those rules, the counter-value as asked. A plain c_hrkt.post() derives it.
void postMovement(db::Table& c_hrkt, CounterValue counterValue);

} // namespace accounts
