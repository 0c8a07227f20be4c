#pragma once

// Installs every rule of the invoice tables on the views of the data module; called from
// core::installTableRules.

namespace core {
class TData;
class TData2;
} // namespace core

namespace invoices {

void installInvoiceRules(core::TData& data, core::TData2& data2);

} // namespace invoices
