/*
 * Creates the first row of the invoice defaults, completes it on each post, and supplies the
 * currency check that a screen can attach to that post. The check is held as a callback:
 * setInvoiceDefaultsCheck stores it and dtyAyarBeforePost calls it. Code that handles either side
 * goes through invoiceDefaultsFields, which maps a side to its column names.
 */
#include "core/settings/invoice_defaults_rules.h"

#include "core/rule_context.h"
#include "core/settings/invoice_side_defaults.h"
#include "core/settings/settings_globals.h"
#include "db/errors.h"
#include "db/table.h"
#include "ui/messages.h"

namespace core {

namespace {

// One shared slot, returned by reference so that the setter can replace what the post hook reads.
std::function<void(db::Table&)>& screenCheck()
{
    static std::function<void(db::Table&)> check;
    return check;
}

namespace fields = invoice_default_fields;

// The entries are matched to InvoiceDefaultsFields by position. All are plain strings, so two
// swapped names would still compile and read the wrong column; keep the order of the struct here
// and in kPurchase.
constexpr InvoiceDefaultsFields kSales{fields::kSalesOn,           fields::kSalesAccount,         fields::kSalesState,
                                       fields::kSalesVat,          fields::kSalesWaybillDate,     fields::kSalesDueDate,
                                       fields::kSalesDueDays,      fields::kSalesCurrencyPricing, fields::kSalesCurrency,
                                       fields::kSalesAccountCurrency, fields::kSalesOpenNew};
constexpr InvoiceDefaultsFields kPurchase{fields::kPurchaseOn,           fields::kPurchaseAccount,
                                          fields::kPurchaseState,        fields::kPurchaseVat,
                                          fields::kPurchaseWaybillDate,  fields::kPurchaseDueDate,
                                          fields::kPurchaseDueDays,      fields::kPurchaseCurrencyPricing,
                                          fields::kPurchaseCurrency,     fields::kPurchaseAccountCurrency,
                                          fields::kPurchaseOpenNew};

void dtyAyarAfterOpen(db::Table& t)
{
    // An existing row is left as it is; the defaults below are only for a table opened empty.
    if (!t.isEmpty())
        return;
    t.insert();
    for (const char* name : {fields::kSalesOn, fields::kPurchaseOn, fields::kSalesOpenNew, fields::kPurchaseOpenNew})
        t.fieldByName(name).setAsBoolean(true);
    t.fieldByName("C_BUL_DEFAULTINDEXI").setAsInteger(1);
    t.fieldByName("S_BUL_DEFAULTINDEXI").setAsInteger(1);
    t.post();
}

void dtyAyarBeforePost(db::Table& t)
{
    // Both conditions are needed: the flag limits the check to the screen, and calling an empty
    // function would throw. A check that throws ends the post here, before the counter is filled.
    if (ruleContext().invoiceDefaults && screenCheck())
        screenCheck()(t);
    if (t.fieldByName(fields::kNoteNumberCounter).isNull())
        t.fieldByName(fields::kNoteNumberCounter).setAsInteger(1);
}

} // namespace

void installInvoiceDefaultsRules(db::Table& dty_ayar)
{
    dty_ayar.afterOpen = dtyAyarAfterOpen;
    dty_ayar.beforePost = dtyAyarBeforePost;
}

// The check is kept until another replaces it, so its captures must stay valid that long; an empty
// function turns it off.
void setInvoiceDefaultsCheck(std::function<void(db::Table& dty_ayar)> check)
{
    screenCheck() = std::move(check);
}

const InvoiceDefaultsFields& invoiceDefaultsFields(InvoiceSide side)
{
    return side == InvoiceSide::Sales ? kSales : kPurchase;
}

void checkCurrencyPricing(const db::Table& dty_ayar, db::Table& currencies,
                          const std::function<void(InvoiceSide)>& reveal)
{
    // The throw below ends the loop, so purchases are looked at only when sales pass. A side
    // without currency pricing is skipped, whatever its symbol holds.
    for (const InvoiceSide side : {InvoiceSide::Sales, InvoiceSide::Purchase}) {
        const InvoiceDefaultsFields& f = invoiceDefaultsFields(side);
        if (!dty_ayar.fieldByName(f.currency).asBoolean())
            continue;
        const QString symbol = dty_ayar.fieldByName(f.symbol).asString();
        QString refusal;
        if (symbol.isEmpty())
            refusal = QStringLiteral("Kullanılan Döviz Birimini Belirtmediniz.");
        else if (!currencies.isActive() || !currencies.locate(QStringLiteral("SIMGESI"), {symbol}))
            refusal = QStringLiteral("Belirttiğiniz Döviz Simgesi Döviz Kayıtlarınızda Mevcut Değil.");
        if (refusal.isEmpty())
            continue;
        if (reveal)
            reveal(side);
        ui::messages().warning(QStringLiteral("Uyarı"), refusal);
        throw db::Abort();
    }
}

QDate sampleWaybillDate(const QDate& invoiceDate, bool sameDate)
{
    return sameDate ? invoiceDate : QDate();
}

QDate sampleDueDate(const QDate& invoiceDate, bool dueOn, int days)
{
    // With 30 days, an invoice of 15 January is due on 14 February. With 0 days the result is a
    // null date, even when the box is checked.
    return dueOn && days > 0 ? invoiceDate.addDays(days) : QDate();
}

} // namespace core
