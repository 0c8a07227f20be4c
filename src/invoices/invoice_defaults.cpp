/*
 * Fills a new invoice's header from the stored defaults of its side, sales or purchase. The
 * settings are read once, and if the side is switched on, the steps write the header fields in a
 * fixed order while a program-wide flag is up. Nothing is posted here; the caller keeps the header
 * in edit or insert state.
 */
#include "invoices/invoice_defaults.h"

#include "core/data/data_modules.h"
#include "core/helpers/rate_of_the_moment.h"
#include "core/settings/invoice_side_defaults.h"
#include "core/settings/state_words_global.h"
#include "db/table.h"
#include "invoices/invoice_flags.h"

namespace invoices {

void applyInvoiceDefaults(core::TData& data, db::Table& header, const NewInvoice& invoice)
{
    const core::InvoiceSideDefaults d = core::invoiceSideDefaults(data.dty_ayar(), invoice.sales);
    if (!d.on)
        return;
    // Raised only after the switch is checked, and lowered on every way out, so code that reacts
    // to the field writes below can tell them from the user's.
    const platform::FlagGuard applying(fatura_varsayilanlari_uygulaniyor);
    // 1. The account.
    if (const double account = d.account; account > 0) {
        if (invoice.putAccount)
            invoice.putAccount(account);
        else
            header.fieldByName("CARINO").setAsFloat(account);
    }
    // 2. The state word; orders and quotes take no invoice number.
    const QString& state = d.state;
    if (!state.isEmpty() && !invoice.stateGiven) {
        header.fieldByName("HESAP").setAsString(state);
        const core::StateWords& words = core::hesap_kelimeleri();
        // The number is cleared only when the default state was applied; a state given by the
        // caller leaves FAT_NO alone.
        if (state == words.word(4) || state == words.word(3))
            header.fieldByName("FAT_NO").clear();
    }
    // 3. VAT inclusion.
    if (!d.vat.isEmpty())
        header.fieldByName("KDV_DHL_HRC").setAsString(d.vat);
    // Read once, so the waybill date, the rates and the due date all start from the same day.
    const QDate date = header.fieldByName("FAT_TAR").asDate();
    // 4. The waybill date.
    if (d.waybillDate)
        header.fieldByName("IRS_TAR").setAsDate(date);
    // 5. Currency pricing with the rates of the invoice's moment.
    if (d.currencyPricing) {
        const QString& symbol = d.currency;
        header.fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
        header.fieldByName("DVZ_SMG").setAsString(symbol);
        const core::ExchangeRates rates =
            core::rateOfTheMoment(header.database().handle(), symbol, date, header.fieldByName("FAT_SAAT").asTime());
        header.fieldByName("ALIS_KURU").setAsFloat(rates.buying);
        header.fieldByName("SATIS_KURU").setAsFloat(rates.selling);
        if (d.accountCurrency)
            header.fieldByName("C_HESAP").setAsBoolean(true);
    }
    // 6. The due date: days added to the date.
    const qint64 days = d.dueDays;
    // Zero or negative days, or an invalid invoice date, leave VADE_TAR as it was. With 30 days,
    // an invoice of the 1st of a 31-day month falls due on the 31st.
    if (d.dueDate && days > 0 && date.isValid())
        header.fieldByName("VADE_TAR").setAsDate(date.addDays(days));
}

bool opensWithNewInvoice(core::TData& data, bool sales)
{
    return core::invoiceSideDefaults(data.dty_ayar(), sales).openNew;
}

} // namespace invoices
