#pragma once

// What the work in hand tells the invoice rules. A rule never asks which screen is open: a run
// fills its field for its length (platform::ScopedValue), and a test fills it directly.

#include <QString>
#include <optional>

namespace invoices {

struct StockLinePick;

// What the batch invoice form asks of the sales invoice it has built: the account, the list of
// the documents it sums (written into the invoice once) and the state word it chose (empty: the
// usual state).
struct BatchInvoiceRequest {
    double account = 0;
    QString waybills;
    QString stateWord;
};

struct InvoiceRuleContext {
    // The line grid's stock replacement runs (its ellipsis button): the line (AUTO_FHNO) whose
    // stock the pick replaces while satir_degistir is set, also where the pick waits until the
    // invoice is opened in the buffers; 0: the current line.
    double replacedLine = 0;
    // The quick barcode panel's text while its pick runs, for the pick that waits until the
    // invoice is opened in the buffers (that pick looks the text up without the finder's window).
    std::optional<QString> scannedBarcode;
    // Where the pick that waits until the invoice is opened in the buffers gives its outcome to
    // the screen that asked for it (none: nobody waits for it).
    StockLinePick* waitingPick = nullptr;
    // The batch invoice form builds a sales invoice: its account, waybills and state word, and
    // the batch lines are added from the batch query.
    std::optional<BatchInvoiceRequest> batch;
};

// The one context of the process (user-interface thread only).
InvoiceRuleContext& ruleContext();

} // namespace invoices
