#pragma once

// The rules of the production tables other than the postings (rights, redirection into the
// buffers, buffer defaults, checks and field rules, totals); installed by installProductionRules.
// The few entries below let the engine and the pickers write fields the way the rules do.

#include <functional>

namespace core {
class TData;
}
namespace documents {
struct KindGuards;
}

namespace production {

// The document guards (documents/edit_guards.h) with what the production gives them, and the
// production's own rules.
void installTableRules(core::TData& data);

// What the production gives the document guards: its rights, its questions, the side of a header.
const documents::KindGuards& productionGuards();

// Sets the current part row's own (or foreign) price and computes the row as a typed price would,
// without claiming the recalculation.
void setPartPrice(core::TData& data, bool foreign, double price);
// Runs `write` with the row (or header) field rules standing aside: the fields it sets are inputs
// copied in, not user changes.
void writeRowFields(core::TData& data, const std::function<void()>& write);
void writeHeaderFields(core::TData& data, const std::function<void()>& write);

} // namespace production
