#pragma once

// The saved invoices in the instalment state and their plans. An invoice in that state posts its
// goods but not its amount: the amount reaches the account only through the plan made from it
// (taksit.FATURAYSA_AUTOFATNO), so the invoices still without one are the ones to find.

#include <vector>

#include "db/filter.h"

namespace core {
class TData;
}

namespace invoices {

// The numbers of the saved invoices whose state word is the instalment word ("Taksit") that have a
// plan made from them (withPlan) or have none, in number order.
std::vector<double> instalmentInvoices(core::TData& data, bool withPlan);

// The invoices of these numbers, as a filter of `fatura` (AUTO_FATNO); no number: no invoice.
db::Filter invoiceNumberFilter(const std::vector<double>& numbers);

} // namespace invoices
