#pragma once

// What the work in hand tells the production rules. A rule never asks which screen is open: the
// production screen fills its field while it shows (ui::Screen::whileShown) or for the length of a
// call (platform::ScopedValue), and a test fills it directly.

#include <QVariantMap>
#include <optional>

namespace production {

struct ProductionRuleContext {
    // The production screen shows: a new production opens in the buffers for it, a post checks the
    // date and the time, a partial production of an order says what to do next.
    bool productionScreen = false;
    // The screen was opened for a subcontracted production ("Fason Üretim Yaptır"): a new
    // production opens subcontracted, its labour in the cost.
    bool subcontract = false;
    // "Parçalı Üretim Yap" opens a new production: the order's values it starts from (field name
    // -> value), taken by the one open they were given for.
    std::optional<QVariantMap> partialFrom;
};

// The one context of the process (user-interface thread only).
ProductionRuleContext& ruleContext();

} // namespace production
