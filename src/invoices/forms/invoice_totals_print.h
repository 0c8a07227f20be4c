#pragma once

// The totals per currency under the printed invoice list and invoice-line report: the account
// symbol and the purchase and sale totals, and as recorded (not in the own currency) also their two
// own-currency counter-values.

#include <vector>

#include "ui/report_print.h"

namespace invoices {

std::vector<ui::PrintColumn> invoiceTotalsPrintColumns(bool ownCurrency);

} // namespace invoices
