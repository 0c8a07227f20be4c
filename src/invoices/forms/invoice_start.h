#pragma once

// How an invoice screen starts when it is shown: a new invoice in the buffers, the invoice an
// opener asked for, or the first one of the side. Kept apart from the window so that each case can
// be checked on its own.

namespace invoices {

struct StartInputs {
    bool sales = true;
    bool anyInvoice = false;        // the side has at least one saved invoice
    bool addRight = false;          // F_E
    bool batchBuild = false;        // opened for a batch invoice (sales)
    bool orderBuild = false;        // opened for a purchase order (purchase)
    bool inBuffers = false;         // the header source already shows the buffers
    bool automaticTransfer = false; // the web-shop transfer or an order import runs the screen
    double invoiceToShow = 0;       // the invoice the opener asked for (AUTO_FATNO)
    bool ownSettings = false;       // dty_ayar LOGICAL9 (sales) / LOGICAL10 (purchase)
    bool newFromMenu = false;       // dty_ayar LOGICAL11 (sales) / LOGICAL12 (purchase)
};

// Both sides test the add right for the start (the purchase side as the sales side does).
enum class StartKind {
    None,   // browse the side's invoices
    Insert, // a new invoice in the buffers (the insert's rights apply)
};

StartKind startKind(const StartInputs& in);

} // namespace invoices
