#pragma once

// The rules of the company's invoice and search defaults `dty_ayar` (one row): the row is created
// when the table is opened empty (both side switches and both open-new switches on, both finder
// sort choices 1), and an empty SHORT1 becomes 1 at every post. While the invoice-defaults screen
// shows (core::ruleContext().invoiceDefaults), its post is refused when a side prices in a foreign currency
// without a symbol or with a symbol that is no currency card (checkCurrencyPricing, installed by
// the screen through setInvoiceDefaultsCheck).

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Table;
}

namespace core {

void installInvoiceDefaultsRules(db::Table& dty_ayar);

// The check the post runs while the invoice-defaults screen shows (it refuses with a message and
// db::Abort). Empty: nothing is checked.
void setInvoiceDefaultsCheck(std::function<void(db::Table& dty_ayar)> check);

enum class InvoiceSide { Sales, Purchase };

// The dty_ayar fields of one side of the defaults.
struct InvoiceDefaultsFields {
    const char* on;      // the side's defaults apply to its new invoices
    const char* account; // AUTO_CARINO of the default account
    const char* state;   // default state word
    const char* vat;     // "Dahil" / "Hariç"
    const char* waybill; // the waybill date takes the invoice date
    const char* due;     // the due date is the invoice date plus dueDays
    const char* dueDays;
    const char* currency;        // priced in a foreign currency
    const char* symbol;          // that currency's SIMGESI
    const char* accountCurrency; // kept in the account's foreign-currency balance
    const char* openNew;         // the invoice screen opens with a new invoice
};
const InvoiceDefaultsFields& invoiceDefaultsFields(InvoiceSide side);

// The currency checks of both sides, sales first: a side with currency pricing on needs a symbol
// ("Kullanılan Döviz Birimini Belirtmediniz.") that is the SIMGESI of a currency card in
// `currencies` ("Belirttiğiniz Döviz Simgesi Döviz Kayıtlarınızda Mevcut Değil."). Before the
// warning ("Uyarı") `reveal` brings the side into view; then the post is aborted (db::Abort).
void checkCurrencyPricing(const db::Table& dty_ayar, db::Table& currencies,
                          const std::function<void(InvoiceSide)>& reveal);

// The sample dates of the defaults screen: the waybill date is the invoice date when its box is
// checked; the due date is the invoice date plus the days (days, not months) when its box is
// checked and the days are above 0. Otherwise an empty date.
QDate sampleWaybillDate(const QDate& invoiceDate, bool sameDate);
QDate sampleDueDate(const QDate& invoiceDate, bool dueOn, int days);

} // namespace core
