#include "invoices/invoice_defaults.h"

#include "core/data/data_modules.h"
#include "core/helpers/rate_of_the_moment.h"
#include "core/settings/state_words_global.h"
#include "db/table.h"
#include "invoices/invoice_flags.h"

namespace invoices {

namespace {

// The dty_ayar fields of one side.
struct Side {
    const char* on;
    const char* account;
    const char* state;
    const char* vat;
    const char* waybill;
    const char* due;
    const char* dueDays;
    const char* currency;
    const char* symbol;
    const char* accountCurrency;
    const char* openNew;
};
constexpr Side kSales{"LOGICAL9", "NUMBER1",  "ALPHA1", "ALPHA3",   "LOGICAL1", "LOGICAL7",
                      "NUMBER3",  "LOGICAL3", "ALPHA5", "LOGICAL5", "LOGICAL11"};
constexpr Side kPurchase{"LOGICAL10", "NUMBER2",  "ALPHA2", "ALPHA4",   "LOGICAL2", "LOGICAL8",
                         "NUMBER4",   "LOGICAL4", "ALPHA6", "LOGICAL6", "LOGICAL12"};

const db::Table* defaultsRow(core::TData& data)
{
    db::Table& d = data.dty_ayar();
    return d.isActive() && !d.isEmpty() ? &d : nullptr;
}

} // namespace

void applyInvoiceDefaults(core::TData& data, db::Table& header, const NewInvoice& invoice)
{
    const db::Table* d = defaultsRow(data);
    const Side& side = invoice.sales ? kSales : kPurchase;
    if (!d || !d->fieldByName(side.on).asBoolean())
        return;
    const platform::FlagGuard applying(fatura_varsayilanlari_uygulaniyor);
    // 1. The account.
    if (const double account = d->fieldByName(side.account).asFloat(); account > 0) {
        if (invoice.putAccount)
            invoice.putAccount(account);
        else
            header.fieldByName("CARINO").setAsFloat(account);
    }
    // 2. The state word; orders and quotes take no invoice number.
    const QString state = d->fieldByName(side.state).asString();
    if (!state.isEmpty() && !invoice.stateGiven) {
        header.fieldByName("HESAP").setAsString(state);
        const core::StateWords& words = core::hesap_kelimeleri();
        if (state == words.word(4) || state == words.word(3))
            header.fieldByName("FAT_NO").clear();
    }
    // 3. VAT inclusion.
    if (!d->fieldByName(side.vat).asString().isEmpty())
        header.fieldByName("KDV_DHL_HRC").setAsString(d->fieldByName(side.vat).asString());
    const QDate date = header.fieldByName("FAT_TAR").asDate();
    // 4. The waybill date.
    if (d->fieldByName(side.waybill).asBoolean())
        header.fieldByName("IRS_TAR").setAsDate(date);
    // 5. Currency pricing with the rates of the invoice's moment.
    if (d->fieldByName(side.currency).asBoolean()) {
        const QString symbol = d->fieldByName(side.symbol).asString();
        header.fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
        header.fieldByName("DVZ_SMG").setAsString(symbol);
        const core::ExchangeRates rates =
            core::rateOfTheMoment(header.database().handle(), symbol, date, header.fieldByName("FAT_SAAT").asTime());
        header.fieldByName("ALIS_KURU").setAsFloat(rates.buying);
        header.fieldByName("SATIS_KURU").setAsFloat(rates.selling);
        if (d->fieldByName(side.accountCurrency).asBoolean())
            header.fieldByName("C_HESAP").setAsBoolean(true);
    }
    // 6. The due date: days added to the date.
    const qint64 days = d->fieldByName(side.dueDays).asInteger();
    if (d->fieldByName(side.due).asBoolean() && days > 0 && date.isValid())
        header.fieldByName("VADE_TAR").setAsDate(date.addDays(days));
}

bool opensWithNewInvoice(core::TData& data, bool sales)
{
    const db::Table* d = defaultsRow(data);
    return d && d->fieldByName((sales ? kSales : kPurchase).openNew).asBoolean();
}

} // namespace invoices
