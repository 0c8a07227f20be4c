/*
 * Sums account movements into debit and credit per currency with one grouped statement per
 * selection, and walks the rows in order only where a balance after each one is needed. Both paths
 * take their symbol and amount expressions from the same helper, so they count a movement alike.
 * The rows are chosen by an SQL condition with bound values, taken from the listed table's filter
 * or from a filter built on c_hrkt. Totals are a small vector that later steps extend in place:
 * what the carry-over returns can seed the running walk, which turns it into the general totals.
 */
#include "accounts/movement_totals.h"

#include "accounts/field_names.h"
#include "accounts/store.h"
#include "db/database.h"
#include "db/filter.h"
#include "db/query.h"
#include "db/row_walk.h"
#include "db/sql_names.h"
#include "db/table.h"
#include "db/table_refill.h"
#include "db/transaction.h"
#include "ui/report_subtotals.h"

namespace accounts {

namespace {

// A NULL TUTAR_TUR counts as 0, so the test gives 0 or 1 and NOT puts such a row on the credit
// side.
const QString kDebit = QStringLiteral("(COALESCE(TUTAR_TUR, 0) <> 0)");

// The symbol and the amount a movement counts with, as SQL over c_hrkt's columns. In own-currency
// mode the symbol is NULL for a movement that counts nowhere; the own symbol is the one bound value.
struct Counting {
    QString symbol;
    QString amount;
    QVariantList binds;
};

Counting counting(const QString& ownSymbol, bool inOwnCurrency)
{
    if (!inOwnCurrency)
        return {QStringLiteral("COALESCE(H_PARABIRIMI, '')"), QStringLiteral("COALESCE(H_TUTAR, 0)"), {}};
    // KPB_TUTAR is tested first: a row with KPB_TUTAR 100 and DOVIZ_TUTAR 30 counts 100 under the
    // own symbol, and its 30 is left out. The symbol CASE has no ELSE, so a row with neither above
    // 0 gets NULL as its symbol and 0 as its amount.
    return {QStringLiteral("CASE WHEN KPB_TUTAR > 0 THEN ? WHEN DOVIZ_TUTAR > 0 THEN COALESCE(DOVIZ_SIMGE, '') END"),
            QStringLiteral("CASE WHEN KPB_TUTAR > 0 THEN KPB_TUTAR WHEN DOVIZ_TUTAR > 0 THEN DOVIZ_TUTAR ELSE 0 END"),
            {ownSymbol}};
}

// Adds the grouped totals of the rows that `where` selects to `into`.
void addGrouped(CurrencyTotals& into, const db::Database& database, const QString& tableName,
                const db::SqlCondition& where, const QString& ownSymbol, bool inOwnCurrency)
{
    const Counting c = counting(ownSymbol, inOwnCurrency);
    // TOTAL gives 0.0 where SUM would give NULL, so a group without debits still adds a plain
    // number. GROUP BY 1 refers to the symbol column by position, which avoids repeating its
    // placeholder and binding the value twice.
    const QString sql =
        QStringLiteral("SELECT %1 AS S, TOTAL(CASE WHEN %2 THEN %3 END), TOTAL(CASE WHEN NOT %2 THEN %3 END) "
                       "FROM %4 WHERE %5 GROUP BY 1 ORDER BY MIN(rowid)")
            .arg(c.symbol, kDebit, c.amount, db::quotedTableName(tableName), where.sql);
    db::Query q(database, sql);
    // Values are bound by position. The symbol's placeholder stands in the SELECT list, ahead of
    // those in WHERE, so its value has to come first.
    for (const QVariant& v : c.binds + where.binds)
        q.addBindValue(v);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        if (q.field(0).isNull())
            continue; // counts nowhere
        CurrencyTotal& t = totalOf(into, q.field(0).asString());
        t.debit += q.field(1).asFloat();
        t.credit += q.field(2).asFloat();
    }
    q.close();
}

// The rows of c_hrkt that the terms select, as an SQL condition with bound values.
db::SqlCondition movementCondition(const std::vector<db::FilterTerm>& terms)
{
    // Opened only to turn the terms into SQL: the condition is read while the filter is on, and no
    // row is visited here.
    db::Table movements(companyDatabase(), QStringLiteral("c_hrkt.DB"));
    movements.open();
    movements.setFilter(db::Filter::allOf(terms));
    movements.setFiltered(true);
    db::SqlCondition condition = movements.filterCondition();
    movements.close();
    return condition;
}

} // namespace

// The reference points into the vector, and appending another symbol can move the elements, so do
// not hold it across a call that may add one.
CurrencyTotal& totalOf(CurrencyTotals& totals, const QString& symbol)
{
    for (CurrencyTotal& t : totals)
        if (t.symbol == symbol)
            return t;
    totals.push_back({symbol, 0, 0});
    return totals.back();
}

CurrencyTotals listedMovementTotals(db::Table& listed, const QString& ownSymbol, bool inOwnCurrency)
{
    CurrencyTotals totals{{ownSymbol, 0, 0}};
    if (listed.isActive())
        addGrouped(totals, listed.database(), listed.tableName(), listed.filterCondition(), ownSymbol, inOwnCurrency);
    return totals;
}

CurrencyTotals openingBalances(double carino)
{
    CurrencyTotals totals;
    db::Query q(companyDatabase(),
                QStringLiteral("SELECT COALESCE(PARASIMGE, ''), COALESCE(DEVIR_BORC, 0), COALESCE(DEVIR_ALACAK, 0) "
                               "FROM bakiye WHERE CARINO = ? ORDER BY rowid"));
    q.addBindValue(carino);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        CurrencyTotal& t = totalOf(totals, q.field(0).asString());
        // Assigned, not added: when two rows share a symbol, the one with the higher rowid stands.
        t.debit = q.field(1).asFloat();
        t.credit = q.field(2).asFloat();
    }
    q.close();
    return totals;
}

// The movements come from two selections that cannot overlap, the days before the start and the
// start day up to its time, so none is added twice. With carino 0 there are no opening balances
// and no account term.
CurrencyTotals carryOverTotals(double carino, const QDate& start, const std::optional<QTime>& startTime,
                               const QString& ownSymbol, bool inOwnCurrency)
{
    CurrencyTotals totals{{ownSymbol, 0, 0}};
    if (carino > 0)
        for (const CurrencyTotal& opening : openingBalances(carino)) {
            CurrencyTotal& t = totalOf(totals, opening.symbol);
            t.debit = opening.debit;
            t.credit = opening.credit;
        }
    const QString day = start.toString(QStringLiteral("dd.MM.yyyy"));
    std::vector<db::FilterTerm> account;
    if (carino > 0)
        account.push_back({QStringLiteral("CARINO"), db::FilterTerm::Op::Equal, carino});
    std::vector<db::FilterTerm> before = account;
    before.push_back({QStringLiteral("ISL_TRH"), db::FilterTerm::Op::Less, day});
    const db::Database database = companyDatabase();
    addGrouped(totals, database, QStringLiteral("c_hrkt"), movementCondition(before), ownSymbol, inOwnCurrency);
    if (startTime) {
        std::vector<db::FilterTerm> sameDay = account;
        sameDay.push_back({QStringLiteral("ISL_TRH"), db::FilterTerm::Op::Equal, day});
        sameDay.push_back(
            {QStringLiteral("ISL_SAAT"), db::FilterTerm::Op::Less, startTime->toString(QStringLiteral("HH:mm:ss"))});
        addGrouped(totals, database, QStringLiteral("c_hrkt"), movementCondition(sameDay), ownSymbol, inOwnCurrency);
    }
    return totals;
}

void writeTotals(db::Table& target, const CurrencyTotals& totals, const QString& marker)
{
    // The emptying and the rows written together, one commit.
    db::Transaction together(target.database());
    db::openEmptied(target);
    for (const CurrencyTotal& t : totals) {
        const ui::BalanceWord balance = ui::balanceOf(t.debit, t.credit);
        target.append();
        target.fieldByName("HESAP").setValue(t.symbol);
        target.fieldByName("TOPLAMBORC").setValue(t.debit);
        target.fieldByName("TOPLAMALACAK").setValue(t.credit);
        target.fieldByName("TOPLAMBAKIYE").setValue(balance.amount);
        target.fieldByName("BAKIYETUR").setValue(balance.word);
        // Without a marker the field is not touched, so the target needs it only for marked rows.
        if (!marker.isEmpty())
            target.fieldByName(fields::kReportMarker).setValue(marker);
        target.post();
    }
    together.commit();
    target.first();
}

// Equal sums, both zero included, give "S"; debit 100 against credit 30 gives "B", and the reverse
// "A".
QString runningWord(double debit, double credit)
{
    if (credit >= debit && debit >= credit)
        return QStringLiteral("S");
    return credit > debit ? QStringLiteral("A") : QStringLiteral("B");
}

RunningBalances runningBalances(db::Table& listed, CurrencyTotals& totals, const QString& ownSymbol, bool inOwnCurrency)
{
    RunningBalances balances;
    if (!listed.isActive())
        return balances;
    // Guarantees at least one row, because back() below is undefined on an empty vector.
    totalOf(totals, ownSymbol);
    const Counting c = counting(ownSymbol, inOwnCurrency);
    const db::SqlCondition where = listed.filterCondition();
    // Columns 0 to 3 are the key, the symbol, the debit test and the amount. The order clause is
    // the listing's own, since each balance depends on the rows before it.
    const QString sql =
        QStringLiteral("SELECT AUTO_CHAREKETNO, %1, %2, %3 FROM %4 WHERE %5 ORDER BY %6")
            .arg(c.symbol, kDebit, c.amount, db::quotedTableName(listed.tableName()), where.sql, listed.orderClause());
    if (listed.isCountKnown())
        balances.reserve(listed.recordCount());
    // The row touched last: the last carry-over row, else the own-currency row. The rows are
    // walked once and not kept.
    QByteArray current = totals.back().symbol.toUtf8();
    CurrencyTotal* touched = &totals.back();
    db::walkRows(listed.database(), sql, c.binds + where.binds, [&](const db::RowReader& row) {
        if (!row.isNull(1)) {
            // Taken again only when the currency changes (the reference stays valid until then).
            if (const QByteArrayView symbol = row.utf8(1); symbol != QByteArrayView(current)) {
                current = symbol.toByteArray();
                touched = &totalOf(totals, QString::fromUtf8(current));
            }
            (row.number(2) != 0 ? touched->debit : touched->credit) += row.number(3);
        }
        // Stored after the row is added. A seed of 100 debit followed by a credit of 30 leaves 100
        // against 30, so that movement gets the balance of those two and "B".
        balances.insert(row.integer(0), {ui::balanceOf(touched->debit, touched->credit).amount,
                                         runningWord(touched->debit, touched->credit)});
    });
    return balances;
}

} // namespace accounts
