#pragma once

// Program-wide flags of the branch and web-shop transfer. The screen's date range
// (transfer_baslangic_tarihi, transfer_bitis_tarihi) is core's; the stock, account and invoice
// rules and the invoice screens learn that a transfer runs from core::ruleContext().branchTransfer
// (core/rule_context.h); the sales invoice screen makes a shop file's invoices when the transfer
// opens it for them (documents::Purpose::Automatic).

#include "core/settings/settings_globals.h"
#include "invoices/invoice_flags.h"
#include "platform/app_state.h"

namespace transfer {

using core::transfer_baslangic_tarihi;
using core::transfer_bitis_tarihi;

} // namespace transfer
