#pragma once

// The menu commands that open this subsystem's screens, installed on the main form by the program's
// composition.

#include "documents/document_session.h"
#include "invoices/screen_hooks.h"

class Tmenu_F;

namespace invoices {

void installInvoiceScreens(Tmenu_F& menu);

// Opens the side's invoice screen for the purpose, as the side's menu item opens it (through the
// item's refusals and rights): what the batch invoice form, the web-shop order receipt and the
// transfer open it for; standing on `invoiceToShow` (AUTO_FATNO) when above 0. The screen's result:
// the invoice its build saved (a batch's), -1 when none was (or the screen did not open). The stock
// list's order opens the purchase screen with its order through stock::setPurchaseOrderOpener.
double openInvoiceScreenFor(Tmenu_F& menu, Side side, documents::Purpose purpose, double invoiceToShow = 0);

} // namespace invoices
