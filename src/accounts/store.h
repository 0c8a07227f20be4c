#pragma once

// Small helpers the account rules share: the company settings they read, the currency table
// look-up and one-value queries with bound values on the company database.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "core/helpers/money_rounding.h"
#include "db/database.h"
#include "db/write_permit.h"
#include "platform/app_state.h"

namespace db {
class Table;
}

namespace accounts {

// The company database (the folder of the open account tables).
db::Database companyDatabase();

// The first column of the first row of `sql` with `values` bound in order (invalid when no row).
QVariant scalar(const QString& sql, const QVariantList& values = {});
// Runs a changing statement with bound values; gives the rows affected.
qint64 execute(const QString& sql, const QVariantList& values = {});

// The own-currency symbol KPBSIMGE of the company settings.
QString ownCurrencySymbol();
// The decimals the company keeps its amounts at (core::moneyDecimals), and those of an amount in
// the currency `symbol` (the own currency's for the own symbol, the foreign ones' for another).
core::MoneyDecimals moneyDecimals();
int decimalsOfCurrency(const QString& symbol);

// Whether `symbol` is the SIMGESI of a currency card: exact and case-sensitive, an empty symbol
// is never known.
bool isKnownCurrency(const QString& symbol);

// Shows a message box of a rule: an information icon for "Bilgi", else a warning icon.
void tell(const QString& title, const QString& text);
// The refusal of a rule: tells the message and throws db::Abort (the operation stops silently).
[[noreturn]] void refuse(const QString& title, const QString& text);
// Refuses unless the user holds `right` or the program holds its permit for the operation on the
// table (db::WritePermit, around its own writes): "YETKİNİZ YOK!" with the text of the program's
// table of rights (core/rights/rights_table.h).
void requireRight(const QString& right, const db::Table& table, db::Write operation);
void requireRight(const QString& right);

// The display text of a Boolean field's stored value, as shown before the edit.
QString textOf(const db::Table& table, const QString& field, const QVariant& value);

} // namespace accounts
