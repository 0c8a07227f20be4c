#pragma once

// The rights the stock rules test. All of them are read through stockRight(), which asks the
// program's one rights check (core::hasRight) by the right's name; a test may install its own answer.

#include <QString>
#include <functional>

namespace stock {

enum class StockRight {
    AddCard,       // yetki_S_E
    EditCard,      // yetki_S_D
    DeleteCard,    // yetki_S_S
    AddMovement,   // yetki_SH_E
    EditMovement,  // yetki_SH_D
    DeleteMovement // yetki_SH_S
};

bool stockRight(StockRight right);
// Refuses ("YETKİNİZ YOK!" with the text of the program's table of rights, then db::Abort) unless
// stockRight(right).
void requireStockRight(StockRight right);
// The name the rights system knows the right by ("S_E", "SH_D", ...).
QString rightName(StockRight right);

// Replaces the answer of stockRight() (empty: every right granted); gives back the previous one.
using RightCheck = std::function<bool(StockRight)>;
RightCheck setRightCheck(RightCheck check);

} // namespace stock
