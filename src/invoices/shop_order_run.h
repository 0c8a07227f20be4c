#pragma once

// The web-shop orders the sales invoice screen, opened for them (documents::Purpose::ShopOrder),
// turns into invoices: the receive screen installs the run before it opens the screen, and the
// screen's timer (1000 ms)
// converts one order per tick through its own editor, guarded against a second tick while one is
// still running. An order whose conversion fails is reported by the run and skipped: the timer goes
// on with the next one, so no order is tried again and again.

#include <functional>

namespace invoices {

class InvoiceEditor;

struct ShopOrderRun {
    std::function<bool()> atEnd;                 // past the last order
    std::function<void(InvoiceEditor&)> convert; // the current order into an invoice
    std::function<void()> next;                  // on to the next order (and the progress)
    std::function<void()> finished;              // after the last one
};

void setShopOrderRun(ShopOrderRun run);
const ShopOrderRun& shopOrderRun();

} // namespace invoices
