#pragma once

// What the branch and web-shop transfer reads of the program-wide state. The stock, account and
// invoice rules and the invoice screens learn that a transfer runs, and the days it sends, from
// core::ruleContext().branchTransfer, transferFrom and transferTo (core/rule_context.h); the sales
// invoice screen makes a shop file's invoices when the transfer opens it for them
// (documents::Purpose::Automatic).

#include "core/settings/settings_globals.h"
#include "invoices/invoice_flags.h"
#include "platform/app_state.h"

