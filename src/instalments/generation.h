#pragma once

// Plan generation: the re-planning ("Yeniden &Taksitlendir": the plan's rows replaced by a new
// series) and the add-on ("Ü&zerine Taksitlendir": a further series appended), with their checks
// in order, the down-payment row and its cash payment, the remainder instalment and the date
// steps; and the risk check run after the customer or the guarantor of a plan was chosen.
//
// A generation is one transaction: a row refused in the middle rolls every write of it back (the
// currency, the deleted rows and payments, the new rows), and every flag and the progress window
// are released on every path. The re-planning asks before it writes anything, so answering No
// leaves the plan and its rows as they were.

#include <QString>
#include <vector>

namespace core {
class TData;
}

namespace instalments {

// The plan field a refused check points at (the screen puts the focus on its box).
enum class GenerationFocus { None, Currency, Kind, RemainderInstalment };

struct GenerationResult {
    bool generated = false;
    GenerationFocus focus = GenerationFocus::None;
};

// On the current plan of Data.taksit (a new plan is inserted when there is none).
GenerationResult yeniden_taksitlendir(core::TData& data);
GenerationResult uzerine_taksitlendir(core::TData& data);

// What the risk check found for the current plan; `swappedPlans` are the numbers of the other
// plans in which the customer is the guarantor and the guarantor the customer (the rows
// Data.taksit_2 then lists).
struct RiskFindings {
    bool sameAccount = false;
    bool accountBlackListed = false;
    bool guarantorBlackListed = false;
    std::vector<double> swappedPlans;
    bool any() const { return sameAccount || accountBlackListed || guarantorBlackListed || !swappedPlans.empty(); }
    // The control panel's height: 120, +38 for each of the first three findings, +119 for the list.
    int panelHeight() const;
};
RiskFindings kontrol_merkezi(core::TData& data);

} // namespace instalments
