#pragma once

// The balances list's own rules, without widgets: which accounts pass its balance-state and
// dormancy tests, the per-currency totals of the listed accounts' balances, and the small-balance
// reset (one offsetting movement per small balance).

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "accounts/cash_book.h"
#include "db/filter.h"

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace accounts {

enum class BalanceState { Any, Debtors, Creditors, Zero };

struct Dormancy {
    enum class Side { AnyMovement, Debit, Credit };
    Side side = Side::AnyMovement;
    int days = 0;
    bool longerThan = true; // "Günden Fazla Zaman Geçenler"; false: "Gün Geçmemiş Olanlar"
    QDate today = QDate::currentDate();
    QDate cutOff() const { return today.addDays(-days); }
};

// The accounts the balance state and the dormancy accept, found by two queries when the list is
// filtered; `accepts` is then a look-up per card.
class BalancesListCheck {
public:
    BalancesListCheck() = default;
    static BalancesListCheck build(BalanceState state, const std::optional<Dormancy>& dormancy);
    bool active() const { return stateSet_.has_value() || dormancySet_.has_value(); }
    bool accepts(qint64 accountNo) const;
    // The same test as SQL on the column holding the account number ("1" when inactive).
    db::SqlCondition condition(const QString& accountColumn) const;

private:
    std::optional<QSet<qint64>> stateSet_;
    std::optional<QSet<qint64>> dormancySet_;
    std::vector<db::SqlCondition> conditions_; // "IN (SELECT …)" and its values, one per set
};

// Totals per currency of the listed accounts' balances (debit balances, credit balances), the own
// currency first: the accounts `cari` lists by its filter that `check` accepts.
std::vector<CashGroup> balanceTotals(db::Table& cari, const BalancesListCheck& check, const QString& ownSymbol);

// One balance row of a listed account: its balance (never negative) and word ("BORÇ", "ALACAK",
// "SIFIR"); debit() and credit() give the balance on its side and 0 on the other.
struct ListedBalance {
    double amount = 0;
    QString word;

    double debit() const;
    double credit() const;
};
// The balance rows of the listed accounts (as balanceTotals reads them), by account number and
// currency symbol.
using ListedBalances = QHash<qint64, QHash<QString, ListedBalance>>;
ListedBalances listedBalances(db::Table& cari, const BalancesListCheck& check);

// The small-balance reset: balances up to `limit` (and not "SIFIR") of the chosen sides.
struct SmallBalanceReset {
    bool debtors = true;
    bool creditors = false;
    double limit = 0.01;
    QString note;
    QString kind;
};
struct SmallBalance {
    qint64 accountNo = 0;
    QString symbol;
    double amount = 0;
    bool debit = true; // a debit balance (offset by a credit movement)
};
std::vector<SmallBalance> findSmallBalances(const std::vector<qint64>& accounts, const SmallBalanceReset& reset);
// Writes one offsetting movement per balance through the movement rules, all in one transaction;
// `allowed` is asked right before the write (the administrator check) and a refusal writes nothing.
// True when written.
bool writeSmallBalanceReset(core::TData& data, const std::vector<SmallBalance>& balances,
                            const SmallBalanceReset& reset, const std::function<bool()>& allowed);

} // namespace accounts
