#pragma once

// The defaults of dty_ayar that a new sales or purchase invoice takes (core::InvoiceSideDefaults),
// when its side's switch is on: the default account, the state word (not for a
// return or a state given by the caller; an order or quote word then also clears the invoice
// number), the VAT inclusion, the waybill date from the invoice date, currency pricing with the
// rates of the invoice's moment (0 for a symbol that is no currency) and the account-currency
// posting, and the due date as the invoice date plus the days. The invoice forms call it when
// they fill a new invoice's header buffer (in edit or insert state, FAT_TAR and FAT_SAAT set).

#include <functional>

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace invoices {

struct NewInvoice {
    bool sales = true;
    bool stateGiven = false; // a return, or the caller gives the state word
    // Puts the default account on the invoice (the whole account, not only its key); without it
    // only CARINO is set.
    std::function<void(double carino)> putAccount = {};
};

void applyInvoiceDefaults(core::TData& data, db::Table& header, const NewInvoice& invoice);

// The side's open-new switch: the invoice screen opened from the menu starts a new invoice.
bool opensWithNewInvoice(core::TData& data, bool sales);

} // namespace invoices
