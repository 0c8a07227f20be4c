#pragma once

// What the opener of the account movement screen asks it to start when it shows, given with the
// opening (Tc_hrkt_F, accounts::openMovementScreen) and served by startRequestedMovement
// (movement_entry.h): nothing asked, a new movement, a new collection (a credit row) or a new
// payment (a debit row) of the current account.

namespace accounts {

enum class MovementRequest { None, NewMovement, Collection, Payment };

} // namespace accounts
