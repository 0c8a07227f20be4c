#pragma once

// What the work in hand tells the invoice rules. A rule never asks which screen is open: a run
// fills its field for its length (platform::ScopedValue), and a test fills it directly.

namespace invoices {

struct InvoiceRuleContext {
    // The line grid's stock replacement runs (its ellipsis button): the line (AUTO_FHNO) whose
    // stock the pick replaces while satir_degistir is set, also where the pick waits until the
    // invoice is opened in the buffers; 0: the current line.
    double replacedLine = 0;
};

// The one context of the process (user-interface thread only).
InvoiceRuleContext& ruleContext();

} // namespace invoices
