#pragma once

// What the work in hand tells the instalment rules. A rule never asks which screen is open: the
// instalment screen of a side fills its field while it shows (ui::Screen::whileShown), and a test
// fills it directly.

namespace instalments {

struct InstalmentRuleContext {
    // The instalment sale, respectively purchase, screen starts plans: a new plan takes its side.
    bool salesScreen = false;
    bool purchaseScreen = false;
};

// The one context of the process (user-interface thread only).
InstalmentRuleContext& ruleContext();

} // namespace instalments
