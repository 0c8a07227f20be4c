#pragma once

// The rights the stock rules test. All of them are read through stockRight(), the one place that
// asks the rights system. Until the rights loader exists, every right is granted (as the program
// does while the rights system is off); a test or the loader installs its own answer.

#include <functional>

namespace stock {

enum class StockRight {
    AddCard,        // yetki_S_E
    EditCard,       // yetki_S_D
    DeleteCard,     // yetki_S_S
    AddMovement,    // yetki_SH_E
    EditMovement,   // yetki_SH_D
    DeleteMovement  // yetki_SH_S
};

bool stockRight(StockRight right);

// Replaces the answer of stockRight() (empty: every right granted); gives back the previous one.
using RightCheck = std::function<bool(StockRight)>;
RightCheck setRightCheck(RightCheck check);

} // namespace stock
