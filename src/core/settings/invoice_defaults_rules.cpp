#include "core/settings/invoice_defaults_rules.h"

#include "core/rule_context.h"
#include "core/settings/settings_globals.h"
#include "db/errors.h"
#include "db/table.h"
#include "ui/messages.h"

namespace core {

namespace {

std::function<void(db::Table&)>& screenCheck()
{
    static std::function<void(db::Table&)> check;
    return check;
}

constexpr InvoiceDefaultsFields kSales{"LOGICAL9", "NUMBER1",  "ALPHA1", "ALPHA3",   "LOGICAL1", "LOGICAL7",
                                       "NUMBER3",  "LOGICAL3", "ALPHA5", "LOGICAL5", "LOGICAL11"};
constexpr InvoiceDefaultsFields kPurchase{"LOGICAL10", "NUMBER2",  "ALPHA2", "ALPHA4",   "LOGICAL2", "LOGICAL8",
                                          "NUMBER4",   "LOGICAL4", "ALPHA6", "LOGICAL6", "LOGICAL12"};

void dtyAyarAfterOpen(db::Table& t)
{
    if (!t.isEmpty())
        return;
    t.insert();
    for (const char* name : {"LOGICAL9", "LOGICAL10", "LOGICAL11", "LOGICAL12"})
        t.fieldByName(name).setAsBoolean(true);
    t.fieldByName("C_BUL_DEFAULTINDEXI").setAsInteger(1);
    t.fieldByName("S_BUL_DEFAULTINDEXI").setAsInteger(1);
    t.post();
}

void dtyAyarBeforePost(db::Table& t)
{
    if (ruleContext().invoiceDefaults && screenCheck())
        screenCheck()(t);
    if (t.fieldByName("SHORT1").isNull())
        t.fieldByName("SHORT1").setAsInteger(1);
}

} // namespace

void installInvoiceDefaultsRules(db::Table& dty_ayar)
{
    dty_ayar.afterOpen = dtyAyarAfterOpen;
    dty_ayar.beforePost = dtyAyarBeforePost;
}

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
    return dueOn && days > 0 ? invoiceDate.addDays(days) : QDate();
}

} // namespace core
