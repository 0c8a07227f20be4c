/*
 * Runs SQL with bound values on the company database, reads currency settings and turns a broken
 * rule into a message and an abort. The database is taken from the movements table at each call,
 * so the queries follow that table. isKnownCurrency rests on scalar, and refuse on tell.
 */
#include "accounts/store.h"

#include "core/data/data_modules.h"
#include "core/settings/company_settings.h"
#include "core/rights/rights.h"
#include "core/rights/rights_table.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "ui/messages.h"

namespace accounts {

db::Database companyDatabase()
{
    return core::Data().c_hrkt().database();
}

QVariant scalar(const QString& sql, const QVariantList& values)
{
    db::Query query(companyDatabase(), sql);
    for (const QVariant& v : values)
        query.addBindValue(v);
    query.open();
    if (query.isEmpty() || query.fieldCount() == 0)
        return {};
    return query.field(0).value();
}

qint64 execute(const QString& sql, const QVariantList& values)
{
    db::Query query(companyDatabase(), sql);
    for (const QVariant& v : values)
        query.addBindValue(v);
    return query.exec();
}

QString ownCurrencySymbol()
{
    db::Table& settings = core::Data().i_ayar();
    // A closed or empty settings table has no record to read, so the symbol is empty, which
    // isKnownCurrency rejects.
    if (!settings.isActive() || settings.isEmpty())
        return {};
    return settings.fieldByName("KPBSIMGE").asString();
}

core::MoneyDecimals moneyDecimals()
{
    return core::moneyDecimals(core::Data().i_ayar());
}

int decimalsOfCurrency(const QString& symbol)
{
    return core::decimalsOfCurrency(core::Data().i_ayar(), symbol);
}

bool isKnownCurrency(const QString& symbol)
{
    if (symbol.isEmpty())
        return false;
    // The query selects a constant, so a valid result means just that a row matched.
    return scalar(QStringLiteral("SELECT 1 FROM dvz_brm WHERE SIMGESI = ? COLLATE BINARY LIMIT 1"), {symbol}).isValid();
}

void tell(const QString& title, const QString& text)
{
    const ui::Icon icon = title == QStringLiteral("Bilgi") ? ui::Icon::Information : ui::Icon::Warning;
    ui::messages().show({.title = title, .text = text, .icon = icon});
}

void refuse(const QString& title, const QString& text)
{
    tell(title, text);
    // Thrown after the message, so callers need no box of their own.
    throw db::Abort();
}

void requireRight(const QString& right, const db::Table& table, db::Write operation)
{
    // The permit is asked first; the user's right counts only without one.
    if (!table.permits(operation))
        core::requireRight(right);
}

void requireRight(const QString& right)
{
    core::requireRight(right);
}

QString textOf(const db::Table& table, const QString& field, const QVariant& value)
{
    return table.fieldByName(field).displayTextOf(value);
}

} // namespace accounts
