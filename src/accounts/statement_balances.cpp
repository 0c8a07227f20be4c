#include "accounts/statement_balances.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <QHash>

#include "db/filter.h"
#include "db/row_walk.h"
#include "db/sql_names.h"
#include "db/table.h"

namespace accounts {

namespace {

using Op = db::FilterTerm::Op;

// Debit and credit in hundredths.
struct Sums {
    qint64 debit = 0;
    qint64 credit = 0;
};

// The movements of one currency: the account's (from its index) and the listed ones.
struct Currency {
    QString symbol;
    qint64 count = 0;
    double allDebit = 0; // of every movement of the account
    double allCredit = 0;
    qint64 listedCount = 0;
    Sums listed;
    int listedOrder = -1; // where the walk first met it
};

Currency& currencyOf(std::vector<Currency>& currencies, const QString& symbol)
{
    for (Currency& c : currencies)
        if (c.symbol == symbol)
            return c;
    Currency added;
    added.symbol = symbol;
    currencies.push_back(std::move(added));
    return currencies.back();
}

// An amount in hundredths, when it is a whole number of them (as the movement rules write it).
std::optional<qint64> hundredths(double amount)
{
    const double scaled = amount * 100.0;
    const double whole = std::round(scaled);
    if (!(std::abs(scaled - whole) <= 1e-6) || std::abs(whole) > 1e15)
        return std::nullopt;
    return qint64(whole);
}

// A sum of many amounts in hundredths: a sum of doubles carries a residue far below a kuruş.
std::optional<qint64> sumInHundredths(double sum)
{
    const double scaled = sum * 100.0;
    const double whole = std::round(scaled);
    if (!(std::abs(scaled - whole) <= 0.05) || std::abs(whole) > 1e15)
        return std::nullopt;
    return qint64(whole);
}

double money(qint64 hundredths)
{
    return double(hundredths) / 100.0;
}

RunningBalance runningOf(const Sums& s)
{
    const qint64 difference = s.debit - s.credit;
    return {money(difference < 0 ? -difference : difference),
            difference == 0 ? QStringLiteral("S") : difference < 0 ? QStringLiteral("A") : QStringLiteral("B")};
}

const QString kDebit = QStringLiteral("(COALESCE(TUTAR_TUR, 0) <> 0)");

// The account's movements per currency, read from its covering index in its order (currency,
// then direction; grouped by the index's collation, which never calls distinct texts equal, so
// that nothing is sorted): count and sums.
void readAccountSums(db::Table& listed, double carino, std::vector<Currency>& currencies)
{
    const QString sql = QStringLiteral("SELECT H_PARABIRIMI, %1, COUNT(*), TOTAL(H_TUTAR) FROM %2 WHERE CARINO = ? "
                                       "GROUP BY H_PARABIRIMI COLLATE TR, TUTAR_TUR")
                            .arg(kDebit, db::quotedTableName(listed.tableName()));
    db::walkRows(listed.database(), sql, {carino}, [&](const db::RowReader& row) {
        // No currency and an empty one count as one, as the totals show them.
        Currency& c = currencyOf(currencies, row.text(0));
        c.count += row.integer(2);
        (row.boolean(1) ? c.allDebit : c.allCredit) += row.number(3);
    });
}

// The first movement of the account in each currency (by rowid).
QHash<QString, qint64> firstMovements(db::Table& listed, double carino)
{
    QHash<QString, qint64> first;
    db::walkRows(listed.database(),
                 QStringLiteral("SELECT H_PARABIRIMI, MIN(rowid) FROM %1 WHERE CARINO = ? GROUP BY H_PARABIRIMI COLLATE TR")
                     .arg(db::quotedTableName(listed.tableName())),
                 {carino}, [&](const db::RowReader& row) {
                     const QString symbol = row.text(0);
                     const auto found = first.constFind(symbol);
                     if (found == first.constEnd() || row.integer(1) < *found)
                         first.insert(symbol, row.integer(1));
                 });
    return first;
}

qint64 countOf(db::Table& listed, const db::Filter& filter)
{
    const db::SqlCondition where = listed.conditionOf(filter);
    qint64 count = 0;
    db::walkRows(listed.database(),
                 QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                     .arg(db::quotedTableName(listed.tableName()), where.sql),
                 where.binds, [&](const db::RowReader& row) { count = row.integer(0); });
    return count;
}

} // namespace

std::optional<StatementBalances> balancesFromMoment(db::Table& listed, double carino, const QDate& start,
                                                    const std::optional<QTime>& startTime, const QString& ownSymbol)
{
    if (!listed.isActive() || carino <= 0 || !start.isValid())
        return std::nullopt;
    const QString day = start.toString(QStringLiteral("dd.MM.yyyy"));
    const db::FilterTerm account{QStringLiteral("CARINO"), Op::Equal, carino};

    // Carried over: before the day, and on it before the start time. Listed: the rest.
    qint64 carriedCount = countOf(listed, db::Filter::allOf({account, {QStringLiteral("ISL_TRH"), Op::Less, day}}));
    db::Filter from = db::Filter::allOf({account, {QStringLiteral("ISL_TRH"), Op::GreaterOrEqual, day}});
    if (startTime) {
        const QString time = startTime->toString(QStringLiteral("HH:mm:ss"));
        carriedCount += countOf(listed, db::Filter::allOf({account,
                                                            {QStringLiteral("ISL_TRH"), Op::Equal, day},
                                                            {QStringLiteral("ISL_SAAT"), Op::Less, time}}));
        from = db::Filter::conjunction(
            {db::Filter::allOf({account}),
             db::Filter::disjunction({db::Filter::allOf({{QStringLiteral("ISL_TRH"), Op::Greater, day}}),
                                      db::Filter::allOf({{QStringLiteral("ISL_TRH"), Op::Equal, day},
                                                         {QStringLiteral("ISL_SAAT"), Op::GreaterOrEqual, time}})})});
    }
    std::vector<Currency> currencies;
    readAccountSums(listed, carino, currencies);
    qint64 accountCount = 0;
    for (const Currency& c : currencies)
        accountCount += c.count;
    // The listing must hold every movement that is not carried over: none without a date, no
    // other criterion. (Its count is known by now: the screen shows it.)
    const qint64 expected = accountCount - carriedCount;
    if (listed.recordCount() != expected)
        return std::nullopt;

    std::vector<Sums> opening;
    std::vector<QString> openingSymbols;
    for (const CurrencyTotal& t : openingBalances(carino)) {
        const auto debit = hundredths(t.debit);
        const auto credit = hundredths(t.credit);
        if (!debit || !credit)
            return std::nullopt;
        openingSymbols.push_back(t.symbol);
        opening.push_back({*debit, *credit});
    }

    // The one ordered walk of the listing: each listed movement's sums so far in its currency.
    // A row outside the account's movements from the start moment means the listing is not that
    // (its criteria were changed since it was listed): the caller computes it the usual way.
    struct Entry {
        qint64 key;
        int currency;
        Sums sums;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(expected));
    const db::SqlCondition where = listed.filterCondition();
    const db::SqlCondition inside = listed.conditionOf(from);
    const QString sql =
        QStringLiteral("SELECT AUTO_CHAREKETNO, COALESCE(H_PARABIRIMI, ''), %1, COALESCE(H_TUTAR, 0), (%2) "
                       "FROM %3 WHERE %4 ORDER BY %5")
            .arg(kDebit, inside.sql, db::quotedTableName(listed.tableName()), where.sql, listed.orderClause());
    bool fits = true;
    QByteArray current;
    int index = -1;
    int met = 0;
    db::walkRows(listed.database(), sql, inside.binds + where.binds, [&](const db::RowReader& row) {
        if (!fits)
            return;
        const std::optional<qint64> amount = hundredths(row.number(3));
        if (!amount || !row.boolean(4)) {
            fits = false;
            return;
        }
        if (const QByteArrayView symbol = row.utf8(1); index < 0 || symbol != QByteArrayView(current)) {
            current = symbol.toByteArray();
            const QString name = QString::fromUtf8(current);
            const auto found = std::find_if(currencies.begin(), currencies.end(),
                                            [&](const Currency& c) { return c.symbol == name; });
            if (found == currencies.end()) {
                fits = false;
                return;
            }
            index = int(found - currencies.begin());
            if (found->listedOrder < 0)
                found->listedOrder = met++;
        }
        Currency& c = currencies[size_t(index)];
        ++c.listedCount;
        (row.boolean(2) ? c.listed.debit : c.listed.credit) += *amount;
        entries.push_back({row.integer(0), index, c.listed});
    });
    if (!fits || qint64(entries.size()) != expected)
        return std::nullopt;

    StatementBalances out;
    out.running.reserve(qsizetype(entries.size()));

    // The carry-over rows in carryOverTotals' order: the own currency, the opening balances, then
    // the currencies of the carried movements by their first movement.
    std::vector<QString> order{ownSymbol};
    auto addOnce = [&order](const QString& symbol) {
        if (std::find(order.begin(), order.end(), symbol) == order.end())
            order.push_back(symbol);
    };
    for (const QString& symbol : openingSymbols)
        addOnce(symbol);
    std::vector<const Currency*> carriedOnly;
    for (const Currency& c : currencies)
        if (c.count > c.listedCount && std::find(order.begin(), order.end(), c.symbol) == order.end())
            carriedOnly.push_back(&c);
    if (carriedOnly.size() > 1) {
        // carryOverTotals orders those of the start day after those of the days before.
        if (startTime)
            return std::nullopt;
        // Their first carried movement is their first movement only when that one is not listed.
        const QHash<QString, qint64> first = firstMovements(listed, carino);
        const auto listedKey = [&entries](qint64 key) {
            return std::any_of(entries.begin(), entries.end(), [key](const Entry& e) { return e.key == key; });
        };
        for (const Currency* c : carriedOnly)
            if (listedKey(first.value(c->symbol)))
                return std::nullopt;
        std::sort(carriedOnly.begin(), carriedOnly.end(), [&first](const Currency* a, const Currency* b) {
            return first.value(a->symbol) < first.value(b->symbol);
        });
    }
    for (const Currency* c : carriedOnly)
        order.push_back(c->symbol);

    // The carried movements per currency in hundredths: the account's sums less the listed ones.
    std::vector<Sums> carriedMoves(currencies.size());
    for (size_t i = 0; i < currencies.size(); ++i) {
        const Currency& c = currencies[i];
        const std::optional<qint64> debit = sumInHundredths(c.allDebit - money(c.listed.debit));
        const std::optional<qint64> credit = sumInHundredths(c.allCredit - money(c.listed.credit));
        if (!debit || !credit)
            return std::nullopt; // amounts finer than a kuruş among the carried ones
        carriedMoves[i] = {*debit, *credit};
    }
    // The carry-over of a currency: its opening balance and its carried movements.
    auto carriedOf = [&](const QString& symbol) {
        Sums s;
        for (size_t i = 0; i < openingSymbols.size(); ++i)
            if (openingSymbols[i] == symbol) {
                s = opening[i];
                break;
            }
        for (size_t i = 0; i < currencies.size(); ++i)
            if (currencies[i].symbol == symbol) {
                s.debit += carriedMoves[i].debit;
                s.credit += carriedMoves[i].credit;
            }
        return s;
    };
    std::vector<Sums> seeds(currencies.size());
    for (size_t i = 0; i < currencies.size(); ++i)
        seeds[i] = carriedOf(currencies[i].symbol);
    for (const QString& symbol : order) {
        const Sums s = carriedOf(symbol);
        out.carried.push_back({symbol, money(s.debit), money(s.credit)});
    }

    for (const Entry& e : entries) {
        const Sums& seed = seeds[size_t(e.currency)];
        out.running.insert(e.key, runningOf({seed.debit + e.sums.debit, seed.credit + e.sums.credit}));
    }

    // The general totals: the carry-over rows, then the currencies the listing met first.
    std::vector<const Currency*> listedOnly;
    for (const Currency& c : currencies)
        if (c.listedOrder >= 0 && std::find(order.begin(), order.end(), c.symbol) == order.end())
            listedOnly.push_back(&c);
    std::sort(listedOnly.begin(), listedOnly.end(),
              [](const Currency* a, const Currency* b) { return a->listedOrder < b->listedOrder; });
    for (const Currency* c : listedOnly)
        order.push_back(c->symbol);
    for (const QString& symbol : order) {
        Sums s = carriedOf(symbol);
        for (const Currency& c : currencies)
            if (c.symbol == symbol) {
                s.debit += c.listed.debit;
                s.credit += c.listed.credit;
            }
        out.totals.push_back({symbol, money(s.debit), money(s.credit)});
    }
    return out;
}

} // namespace accounts
