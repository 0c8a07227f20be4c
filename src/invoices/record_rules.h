#pragma once

// The small rules of the invoice records that are neither arithmetic nor posting: the format of
// the amount-in-words copy, the refreshes of an open invoice screen after a move or a cancel on
// the saved headers, the second header view, the invoice group list, and the branch transfer's
// date filter on the saved headers.

#include <QDate>
#include <QString>

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace invoices {

void installRecordRules(core::TData& data);

// The display format of the header's NUMBER4 by the own-currency decimals (NUMBER12 of i_ayar):
// 0 "0;-0", 1 "0.0;-0.0", 3 "0.000;-0.000", 4 "0.0000;-0.0000", anything else "0.00;-0.00".
QString amountCopyFormat(double decimals, bool set);

// The branch transfer shows the saved headers dated between the two days (both included); the
// filter runs as SQL. Clearing it shows every header again.
void applyTransferFilter(db::Table& fatura, const QDate& from, const QDate& to);
void clearTransferFilter(db::Table& fatura);

} // namespace invoices
