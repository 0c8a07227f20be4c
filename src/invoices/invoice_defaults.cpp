#include "invoices/invoice_defaults.h"

#include "core/data/data_modules.h"
#include "core/helpers/rate_of_the_moment.h"
#include "core/settings/state_words_global.h"
#include "db/table.h"
#include "invoices/invoice_flags.h"

namespace invoices {

namespace {

db::Field& F(const db::Table& t, const char* name)
{
    return t.fieldByName(QLatin1String(name));
}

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
    if (!d || !F(*d, side.on).asBoolean())
        return;
    const platform::FlagGuard applying(fatura_varsayilanlari_uygulaniyor);
    // 1. The account.
    if (const double account = F(*d, side.account).asFloat(); account > 0) {
        if (invoice.putAccount)
            invoice.putAccount(account);
        else
            F(header, "CARINO").setAsFloat(account);
    }
    // 2. The state word; orders and quotes take no invoice number.
    const QString state = F(*d, side.state).asString();
    if (!state.isEmpty() && !invoice.stateGiven) {
        F(header, "HESAP").setAsString(state);
        const core::StateWords& words = core::hesap_kelimeleri();
        if (state == words.word(4) || state == words.word(3))
            F(header, "FAT_NO").clear();
    }
    // 3. VAT inclusion.
    if (!F(*d, side.vat).asString().isEmpty())
        F(header, "KDV_DHL_HRC").setAsString(F(*d, side.vat).asString());
    const QDate date = F(header, "FAT_TAR").asDate();
    // 4. The waybill date.
    if (F(*d, side.waybill).asBoolean())
        F(header, "IRS_TAR").setAsDate(date);
    // 5. Currency pricing with the rates of the invoice's moment.
    if (F(*d, side.currency).asBoolean()) {
        const QString symbol = F(*d, side.symbol).asString();
        F(header, "DVZ_FYTLNDRMS").setAsBoolean(true);
        F(header, "DVZ_SMG").setAsString(symbol);
        const core::ExchangeRates rates =
            core::rateOfTheMoment(header.database().handle(), symbol, date, F(header, "FAT_SAAT").asTime());
        F(header, "ALIS_KURU").setAsFloat(rates.buying);
        F(header, "SATIS_KURU").setAsFloat(rates.selling);
        if (F(*d, side.accountCurrency).asBoolean())
            F(header, "C_HESAP").setAsBoolean(true);
    }
    // 6. The due date: days added to the date.
    const qint64 days = F(*d, side.dueDays).asInteger();
    if (F(*d, side.due).asBoolean() && days > 0 && date.isValid())
        F(header, "VADE_TAR").setAsDate(date.addDays(days));
}

bool opensWithNewInvoice(core::TData& data, bool sales)
{
    const db::Table* d = defaultsRow(data);
    return d && F(*d, (sales ? kSales : kPurchase).openNew).asBoolean();
}

} // namespace invoices
