/*
 * Picks accounts by balance state and by time since their last movement, totals or collects their
 * balance rows, and writes movements that offset small balances. BalancesListCheck::build keeps
 * each select in two forms, as a set of accounts and as SQL. listedBalances tests rows against the
 * sets, balanceTotals puts the SQL into its query. The sets stay as they were at build, while the
 * SQL reads the tables anew on each use. findSmallBalances yields the list that
 * writeSmallBalanceReset commits as a whole.
 */
#include "accounts/balances_list.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"

namespace accounts {

namespace {

QSet<qint64> accountsOf(db::Query& q)
{
    QSet<qint64> set;
    for (q.first(); !q.eof(); q.next())
        set.insert(q.field(0).value().toLongLong());
    return set;
}

// The text starts with " AND " because it is appended to the WHERE of the last-movement subquery.
// A movement whose TUTAR_TUR is NULL counts as credit; without COALESCE the comparison with 0
// would drop it.
QString sideCondition(Dormancy::Side side)
{
    switch (side) {
    case Dormancy::Side::Debit: return QStringLiteral(" AND ch.TUTAR_TUR = 1");
    case Dormancy::Side::Credit: return QStringLiteral(" AND COALESCE(ch.TUTAR_TUR, 0) = 0");
    case Dormancy::Side::AnyMovement: break;
    }
    return {};
}

} // namespace

BalancesListCheck BalancesListCheck::build(BalanceState state, const std::optional<Dormancy>& dormancy)
{
    BalancesListCheck check;
    const db::Database database = companyDatabase();
    // The select must give exactly one column, because its text is also placed inside IN (...).
    auto accountsBy = [&](const QString& select, const QVariantList& binds) {
        db::Query q(database, select);
        for (const QVariant& v : binds)
            q.addBindValue(v);
        q.open();
        // The same accounts as a condition on an account number, for statements over every listed
        // account (the totals).
        check.conditions_.push_back({QStringLiteral("IN (") + select + QLatin1Char(')'), binds});
        return accountsOf(q);
    };
    // An account with a BORÇ row in one currency and an ALACAK row in another passes as debtor and
    // as creditor. Zero asks for neither word on its rows, so an account without balance rows
    // passes too.
    if (state != BalanceState::Any) {
        // One pass over the balance rows: which accounts have a debit and which a credit balance.
        if (state == BalanceState::Zero)
            check.stateSet_ = accountsBy(
                QStringLiteral("SELECT AUTO_CARINO FROM cari c WHERE NOT EXISTS (SELECT 1 FROM bakiye b WHERE "
                               "b.CARINO = c.AUTO_CARINO AND b.TOPLAM_BAKIYETUR IN ('BORÇ', 'ALACAK'))"),
                {});
        else
            check.stateSet_ = accountsBy(
                QStringLiteral("SELECT DISTINCT CARINO FROM bakiye WHERE TOPLAM_BAKIYETUR = ?"),
                {state == BalanceState::Debtors ? QStringLiteral("BORÇ") : QStringLiteral("ALACAK")});
    }
    if (dormancy) {
        // The last movement of the side per account, found through the account index of the
        // movements; an account without one is judged by its registration date.
        const QString last = QStringLiteral("(SELECT MAX(ch.ISL_TRH) FROM c_hrkt ch WHERE ch.CARINO = c.AUTO_CARINO%1)")
                                 .arg(sideCondition(dormancy->side));
        // Both comparisons are strict. With days = 30, longerThan accepts a last movement 31 days
        // old, the other choice one 29 days old, and one exactly 30 days old passes neither.
        const QString op = dormancy->longerThan ? QStringLiteral("<") : QStringLiteral(">");
        const QString cutOff = dormancy->cutOff().toString(Qt::ISODate);
        // The cut-off is bound twice, once for each branch of the OR. An account with neither a
        // movement nor a registration date is accepted by neither direction.
        check.dormancySet_ = accountsBy(
            QStringLiteral("SELECT AUTO_CARINO FROM (SELECT c.AUTO_CARINO, c.KAYITTARIHI, %1 AS SON "
                           "FROM cari c) WHERE (SON IS NOT NULL AND SON %2 ?) OR "
                           "(SON IS NULL AND KAYITTARIHI IS NOT NULL AND KAYITTARIHI <> '' AND KAYITTARIHI %2 ?)")
                .arg(last, op),
            {cutOff, cutOff});
    }
    return check;
}

db::SqlCondition BalancesListCheck::condition(const QString& accountColumn) const
{
    db::SqlCondition all{QStringLiteral("1"), {}};
    QStringList terms;
    for (const db::SqlCondition& c : conditions_) {
        // Terms and values are added in the same order, since the placeholders are positional.
        // Without terms the "1" stays, so a caller can always write AND in front of the result.
        terms << accountColumn + QLatin1Char(' ') + c.sql;
        all.binds += c.binds;
    }
    if (!terms.isEmpty())
        all.sql = terms.join(QStringLiteral(" AND "));
    return all;
}

bool BalancesListCheck::accepts(qint64 accountNo) const
{
    // A set that was not built lets the account pass, while one that was built but is empty
    // refuses every account. With both built, the account must be in both.
    if (dormancySet_ && !dormancySet_->contains(accountNo))
        return false;
    if (stateSet_ && !stateSet_->contains(accountNo))
        return false;
    return true;
}

namespace {

// Runs `each` on every balance row of the accounts `cari` lists by its filter that `check` accepts,
// in the rows' order: account number, currency symbol, balance, word.
void forEachListedBalance(db::Table& cari, const BalancesListCheck& check,
                          const std::function<void(qint64, const QString&, double, const QString&)>& each)
{
    if (!cari.isActive())
        return;
    const db::SqlCondition where = cari.filterCondition();
    db::Query q(cari.database(),
                QStringLiteral("SELECT b.CARINO, b.PARASIMGE, b.TOPLAM_BAKIYE, b.TOPLAM_BAKIYETUR FROM bakiye b "
                               "WHERE b.CARINO IN (SELECT AUTO_CARINO FROM cari WHERE %1) ORDER BY b.AUTO_BAKIYENO")
                    .arg(where.sql));
    for (const QVariant& v : where.binds)
        q.addBindValue(v);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const qint64 account = q.field(0).value().toLongLong();
        if (check.active() && !check.accepts(account))
            continue;
        each(account, q.field(1).asString(), q.field(2).asFloat(), q.field(3).asString());
    }
}

} // namespace

std::vector<CashGroup> balanceTotals(db::Table& cari, const BalancesListCheck& check, const QString& ownSymbol)
{
    // Placed before anything is read, so the own currency comes first and is returned with zeros
    // even when the table is closed.
    std::vector<CashGroup> totals{{ownSymbol, QString(), 0, 0}};
    if (!cari.isActive())
        return totals;
    // Summed by the store, one row per currency in the order of its first balance row: every
    // currency of a listed balance row gets its totals row, also one whose rows are all "SIFIR"
    // (they add nothing).
    const db::SqlCondition where = cari.filterCondition();
    const db::SqlCondition accepted = check.condition(QStringLiteral("b.CARINO"));
    // TOTAL gives 0.0 in SQLite where SUM would give NULL, so a currency with only debit balances
    // still has a credit figure. Both conditions go in through one arg call, so a percent sign and
    // digit inside the first is not taken for a place to fill.
    db::Query q(cari.database(),
                QStringLiteral("SELECT b.PARASIMGE, TOTAL(CASE WHEN b.TOPLAM_BAKIYETUR = ? THEN b.TOPLAM_BAKIYE END), "
                               "TOTAL(CASE WHEN b.TOPLAM_BAKIYETUR = ? THEN b.TOPLAM_BAKIYE END) FROM bakiye b "
                               "WHERE b.CARINO IN (SELECT AUTO_CARINO FROM cari WHERE %1) AND %2 "
                               "GROUP BY b.PARASIMGE ORDER BY MIN(b.AUTO_BAKIYENO)")
                    .arg(where.sql, accepted.sql));
    // Binding follows the placeholders in the text: the two CASE words, then the values of the
    // list's filter, then those of the check.
    q.addBindValue(QStringLiteral("BORÇ"));
    q.addBindValue(QStringLiteral("ALACAK"));
    for (const QVariant& v : where.binds + accepted.binds)
        q.addBindValue(v);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString symbol = q.field(0).asString();
        // The group is looked up anew for each row, because emplace_back may move the vector and
        // invalidate earlier references.
        const auto own = std::find_if(totals.begin(), totals.end(), [&](const CashGroup& g) { return g.symbol == symbol; });
        CashGroup& group = own != totals.end() ? *own : totals.emplace_back(CashGroup{symbol, QString(), 0, 0});
        group.debit += q.field(1).asFloat();
        group.credit += q.field(2).asFloat();
    }
    return totals;
}

ListedBalances listedBalances(db::Table& cari, const BalancesListCheck& check)
{
    ListedBalances balances;
    // insert replaces, so if an account had two rows in one currency, the one with the higher
    // AUTO_BAKIYENO would stay.
    forEachListedBalance(cari, check, [&](qint64 account, const QString& symbol, double amount, const QString& word) {
        balances[account].insert(symbol, {amount, word});
    });
    return balances;
}

double ListedBalance::debit() const
{
    return word == QStringLiteral("BORÇ") ? amount : 0.0;
}

double ListedBalance::credit() const
{
    return word == QStringLiteral("ALACAK") ? amount : 0.0;
}

// One query serves all the accounts, closed and rebound for each. Callers must pass an account
// number once: a repeated one has its balances found twice, and the reset would offset them twice.
std::vector<SmallBalance> findSmallBalances(const std::vector<qint64>& accounts, const SmallBalanceReset& reset)
{
    std::vector<SmallBalance> found;
    db::Query q(companyDatabase(),
                QStringLiteral("SELECT PARASIMGE, TOPLAM_BAKIYE, TOPLAM_BAKIYETUR FROM bakiye "
                               "WHERE CARINO = ? ORDER BY AUTO_BAKIYENO"));
    for (const qint64 account : accounts) {
        q.close();
        q.clearBindings();
        q.addBindValue(account);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const double amount = q.field(1).asFloat();
            const QString word = q.field(2).asString();
            // The margin keeps rounding in a double from excluding a balance equal to the limit.
            // With a limit of 0.01, an amount of 0.0100000001 passes and 0.02 does not.
            if (amount > reset.limit + 1e-9)
                continue;
            const bool debit = word == QStringLiteral("BORÇ");
            if ((debit && reset.debtors) || (word == QStringLiteral("ALACAK") && reset.creditors))
                found.push_back({account, q.field(0).asString(), amount, debit});
        }
    }
    return found;
}

bool writeSmallBalanceReset(core::TData& data, const std::vector<SmallBalance>& balances,
                            const SmallBalanceReset& reset, const std::function<bool()>& allowed)
{
    // An empty list returns before `allowed` is asked, and an unset `allowed` counts as consent.
    if (balances.empty() || (allowed && !allowed()))
        return false;
    db::Table& movements = data.c_hrkt();
    if (movements.isEditing())
        movements.cancel();
    const QString own = ownCurrencySymbol();
    db::Transaction transaction(movements.database());
    try {
        for (const SmallBalance& b : balances) {
            // No account number is set on the movement below, so cari has to stand on the right
            // account before insert. One account that cannot be found stops the run before the
            // commit.
            if (!data.cari().locate(QStringLiteral("AUTO_CARINO"), {b.accountNo}))
                throw db::Error(QStringLiteral("Cari hesap bulunamadı: %1").arg(b.accountNo));
            movements.insert();
            // A debit balance is offset by a credit movement and the other way round.
            movements.fieldByName("TUTAR_TUR").setAsBoolean(!b.debit);
            movements.fieldByName("ACIKLAMA").setAsString(reset.note);
            movements.fieldByName("ISL_TUR").setAsString(reset.kind);
            // A debit balance of 0.01 in the own currency becomes a movement with TUTAR_TUR false
            // and KPB_TUTAR 0.01; in another currency the amount goes to DOVIZ_TUTAR with its
            // symbol, and the two flags swap.
            if (b.symbol == own) {
                movements.fieldByName("ISLEM").setAsBoolean(true);
                movements.fieldByName("HESAP").setAsBoolean(false);
                movements.fieldByName("KPB_TUTAR").setAsFloat(b.amount);
            } else {
                movements.fieldByName("ISLEM").setAsBoolean(false);
                movements.fieldByName("HESAP").setAsBoolean(true);
                movements.fieldByName("DOVIZ_SIMGE").setAsString(b.symbol);
                movements.fieldByName("DOVIZ_TUTAR").setAsFloat(b.amount);
            }
            movements.post();
        }
        transaction.commit();
    } catch (...) {
        // A failure between insert and post leaves a half-filled row. It is cancelled while the
        // transaction object still exists, so the table does not stay in edit mode.
        if (movements.isEditing())
            movements.cancel();
        throw;
    }
    return true;
}

} // namespace accounts
