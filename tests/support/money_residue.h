#pragma once

// The money columns a save writes, scanned for float residue: every amount stored must be the
// value the user sees, at two decimals (value == value rounded to hundredths).

#include <QString>
#include <QStringList>

#include "db/database.h"

namespace testsupport {

struct MoneyColumns {
    QString table;
    QStringList columns;
};

// "table.COLUMN = 393.48750000000007 (row r)" for every stored value of the columns that is not
// a whole number of hundredths; empty when none is. A column the table lacks is reported too.
QStringList moneyResidue(const db::Database& database, const std::vector<MoneyColumns>& tables);

// The money columns of an invoice's books and postings: the header's totals, the lines' amounts,
// the account and stock movements and the balance rows.
std::vector<MoneyColumns> invoiceMoneyColumns();

} // namespace testsupport
