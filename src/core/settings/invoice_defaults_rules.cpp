#include "core/settings/invoice_defaults_rules.h"

#include "db/table.h"

namespace core {

namespace {

std::function<void(db::Table&)>& screenCheck()
{
    static std::function<void(db::Table&)> check;
    return check;
}

db::Field& field(const db::Table& t, const char* name) { return t.fieldByName(QLatin1String(name)); }

void dtyAyarAfterOpen(db::Table& t)
{
    if (!t.isEmpty())
        return;
    t.insert();
    for (const char* name : {"LOGICAL9", "LOGICAL10", "LOGICAL11", "LOGICAL12"})
        field(t, name).setAsBoolean(true);
    field(t, "C_BUL_DEFAULTINDEXI").setAsInteger(1);
    field(t, "S_BUL_DEFAULTINDEXI").setAsInteger(1);
    t.post();
}

void dtyAyarBeforePost(db::Table& t)
{
    if (screenCheck())
        screenCheck()(t);
    if (field(t, "SHORT1").isNull())
        field(t, "SHORT1").setAsInteger(1);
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

} // namespace core
