#pragma once

// The cash book: the account movements seen from the cash side. An account debit (the business
// paid) is a cash credit, an account credit (the business collected) a cash debit. Every movement
// counts except the posting rows of invoices and instalment plans. A received document marked
// collected counts as cash ("Nakit") on its due date and collection time.
//
// The pieces here are headless: the filters that pick the movements of a listing and of its
// carry-over, and the totals per kind and currency with each listed movement's running balance.
// Totals and running balances are computed for display; no movement is written.

#include <QDate>
#include <QHash>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

#include "db/filter.h"

namespace db {
class Table;
}

namespace accounts {

// The start and end of a listing (each part optional).
struct CashWindow {
    std::optional<QDate> startDate;
    std::optional<QTime> startTime;
    std::optional<QDate> endDate;
    std::optional<QTime> endTime;
};

// Every counted movement: the posting rows of invoices ("F", "Fatura") and instalment plans
// ("T", "Taksit") left out.
db::Filter cashBookCountedRows();
// Linked mode: the window tested on each movement's cash date and time (due date and collection
// time for a collected document). Empty when the window has no bound.
db::Filter cashBookLinkedWindow(const CashWindow& window);
// The movements before the start: in linked mode by cash date and time, else by transaction date
// and time. Empty without a start date.
db::Filter cashBookCarryOver(const CashWindow& window, bool linked);

// One total row: the currency symbol and the kind word ("Nakit" for a collected document).
struct CashGroup {
    QString symbol;
    QString kind;
    double debit = 0;  // cash debit total
    double credit = 0; // cash credit total
};
// The running balance of a movement within its group: amount and "B", "A" or "S".
struct CashRunning {
    double amount = 0;
    QString letter;
};

enum class CashAmounts {
    AccountCurrency, // H_TUTAR in H_PARABIRIMI
    OwnCurrency,     // KPB_TUTAR in the own currency, else DOVIZ_TUTAR in DOVIZ_SIMGE
};

struct CashBookTotals {
    std::vector<CashGroup> carryOver;   // empty without a start date
    std::vector<CashGroup> general;     // carry-over plus the listed movements; own "Nakit" first
    std::vector<CashGroup> list;        // general minus carry-over, group by group
    QHash<qint64, CashRunning> running; // by AUTO_CHAREKETNO, in the view's order
};

// The carry-over over the rows the filter picks from the view's table (the view is not changed);
// the own-currency "Nakit" row first.
std::vector<CashGroup> cashCarryOver(db::Table& view, const db::Filter& carryOver, CashAmounts amounts,
                                     const QString& ownSymbol);
// General totals, list totals and running balances over the rows the view lists, in its order.
CashBookTotals cashBookTotals(db::Table& view, std::vector<CashGroup> carryOver, CashAmounts amounts,
                              const QString& ownSymbol);
// Empties a total table and writes the groups into it (HESAP, ALPHA3, the two sums, balance and
// word); `marker` goes into ALPHA1 when not empty.
void writeCashGroups(db::Table& target, const std::vector<CashGroup>& groups, const QString& marker = {});

} // namespace accounts
