/*
 * Copies one side of the invoice defaults row into a plain value, using the column names that
 * invoiceDefaultsFields gives for that side. The result is a snapshot, so later edits of the row
 * do not reach it.
 */
#include "core/settings/invoice_side_defaults.h"

#include "db/field.h"
#include "db/table.h"

namespace core {

InvoiceSideDefaults invoiceSideDefaults(db::Table& dty_ayar, InvoiceSide side)
{
    InvoiceSideDefaults d;
    // Without a row there is nothing to read, so the struct's own initial values are returned.
    if (!dty_ayar.isActive() || dty_ayar.isEmpty())
        return d;
    const InvoiceDefaultsFields& f = invoiceDefaultsFields(side);
    d.on = dty_ayar.fieldByName(f.on).asBoolean();
    d.account = dty_ayar.fieldByName(f.account).asFloat();
    d.state = dty_ayar.fieldByName(f.state).asString();
    d.vat = dty_ayar.fieldByName(f.vat).asString();
    d.waybillDate = dty_ayar.fieldByName(f.waybill).asBoolean();
    d.dueDate = dty_ayar.fieldByName(f.due).asBoolean();
    d.dueDays = dty_ayar.fieldByName(f.dueDays).asInteger();
    d.currencyPricing = dty_ayar.fieldByName(f.currency).asBoolean();
    d.currency = dty_ayar.fieldByName(f.symbol).asString();
    d.accountCurrency = dty_ayar.fieldByName(f.accountCurrency).asBoolean();
    d.openNew = dty_ayar.fieldByName(f.openNew).asBoolean();
    return d;
}

// InvoiceSide is a scoped enum and does not convert to bool, so the two overloads cannot be
// confused.
InvoiceSideDefaults invoiceSideDefaults(db::Table& dty_ayar, bool sales)
{
    return invoiceSideDefaults(dty_ayar, sales ? InvoiceSide::Sales : InvoiceSide::Purchase);
}

} // namespace core
