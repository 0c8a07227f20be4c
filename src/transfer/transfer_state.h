#pragma once

// Program-wide flags of the branch and web-shop transfer. The screen's own flag and date range
// (transfer_ekrani_acik, transfer_baslangic_tarihi, transfer_bitis_tarihi) are core's; the stock,
// account and invoice rules learn that a transfer runs from core::ruleContext().branchTransfer
// (core/rule_context.h); the sales invoice screen's automatic mode is the invoice rules'
// otomatik_fatura_modu.

#include "core/settings/settings_globals.h"
#include "invoices/invoice_flags.h"
#include "platform/app_state.h"

namespace transfer {

// A web-shop send is writing the file: the accounts carry their balance text and the account
// movements their direction words.
KV_FLAG(magaza_gonderimi);

using core::transfer_baslangic_tarihi;
using core::transfer_bitis_tarihi;
using core::transfer_ekrani_acik;
using invoices::otomatik_fatura_modu;

} // namespace transfer
