/*
 * Totals the rows a view lists into a subtotal table, one row per currency symbol, with a debit
 * and credit balance when the plan asks for one. computeSubtotals gets the sums from a single SQL
 * query in groupedRows, puts the own-currency row in front, then refills the target table. Sums
 * are matched by position throughout, so the order of plan.sums must stay the same from query to
 * written field.
 */
#include "ui/report_subtotals.h"

#include <algorithm>

#include "db/database.h"
#include "db/query.h"
#include "db/sql_names.h"
#include "db/table.h"
#include "db/table_refill.h"

namespace ui {

namespace {

struct Row {
    QString symbol;
    std::vector<double> sums;
};

// One GROUP BY over the listed rows: the symbol (constant in own-currency mode) and each sum.
std::vector<Row> groupedRows(db::Table& listed, const SubtotalSpec& plan, bool ownCurrency)
{
    const db::SqlCondition where = listed.listedCondition();
    QStringList columns;
    QVariantList binds;
    // A NULL direction counts as 0, so its row goes to the sums with whenDirection false instead
    // of dropping out of both sides.
    const QString direction =
        QStringLiteral("(COALESCE(") + db::quotedName(plan.directionField) + QStringLiteral(", 0) <> 0)");
    for (const SubtotalSpec::Sum& s : plan.sums) {
        const QString source = ownCurrency && !s.ownCurrency.isEmpty() ? s.ownCurrency : s.original;
        // TOTAL yields 0.0 where SUM would yield NULL, as when a symbol has no row in this
        // direction.
        columns << QStringLiteral("TOTAL(CASE WHEN %1 = %2 THEN %3 END)")
                       .arg(direction, s.whenDirection ? QStringLiteral("1") : QStringLiteral("0"),
                            db::quotedName(source));
    }
    const QString symbol =
        ownCurrency ? QStringLiteral("?") : QStringLiteral("COALESCE(%1, '')").arg(db::quotedName(plan.symbolField));
    // The symbol's placeholder stands before those of the WHERE clause, so its value must be bound
    // first.
    if (ownCurrency)
        binds << plan.ownSymbol;
    // MIN(rowid) puts the symbols in the order of their earliest listed record. With no listed
    // rows the grouping returns no row at all.
    const QString sql = QStringLiteral("SELECT %1 AS S, %2 FROM %3 WHERE %4 GROUP BY 1 ORDER BY MIN(rowid)")
                            .arg(symbol, columns.join(QStringLiteral(", ")), db::quotedTableName(listed), where.sql);
    db::Query q(listed.database(), sql);
    for (const QVariant& v : binds + where.binds)
        q.addBindValue(v);
    q.open();
    std::vector<Row> rows;
    for (q.first(); !q.eof(); q.next()) {
        Row r;
        r.symbol = q.field(0).asString();
        // Column 0 is the symbol, so sum i is read from column i + 1.
        for (int i = 0; i < int(plan.sums.size()); ++i)
            r.sums.push_back(q.field(i + 1).asFloat());
        rows.push_back(std::move(r));
    }
    q.close();
    return rows;
}

} // namespace

// The amount is never negative for ordinary numbers; the word tells the side: debit 100 and credit
// 250 give 150 and "ALACAK".
BalanceWord balanceOf(double debit, double credit)
{
    if (credit >= debit && debit >= credit)
        return {0, QStringLiteral("SIFIR")};
    if (credit > debit)
        return {credit - debit, QStringLiteral("ALACAK")};
    return {debit - credit, QStringLiteral("BORÇ")};
}

void computeSubtotals(db::Table& listed, db::Table& subtotals, const SubtotalSpec& plan, bool ownCurrency)
{
    std::vector<Row> rows;
    if (listed.isActive())
        rows = groupedRows(listed, plan, ownCurrency);
    // The own-currency row first, also when it stays zero.
    auto own = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.symbol == plan.ownSymbol; });
    // The rotation keeps the other symbols in order: A, B, own becomes own, A, B.
    if (own == rows.end())
        rows.insert(rows.begin(), Row{plan.ownSymbol, std::vector<double>(plan.sums.size(), 0.0)});
    else
        std::rotate(rows.begin(), own, own + 1);

    db::openEmptied(subtotals);
    for (const Row& r : rows) {
        subtotals.append();
        subtotals.fieldByName(plan.keyField).setValue(r.symbol);
        double debit = 0;
        double credit = 0;
        for (std::size_t i = 0; i < plan.sums.size(); ++i) {
            subtotals.fieldByName(plan.sums[i].target).setValue(r.sums[i]);
            // Debit and credit are picked by target field name; a side that no sum writes to stays
            // 0.
            if (plan.balance && plan.sums[i].target == plan.balance->debit)
                debit = r.sums[i];
            if (plan.balance && plan.sums[i].target == plan.balance->credit)
                credit = r.sums[i];
        }
        if (plan.balance) {
            const BalanceWord b = balanceOf(debit, credit);
            subtotals.fieldByName(plan.balance->balance).setValue(b.amount);
            subtotals.fieldByName(plan.balance->word).setValue(b.word);
        }
        subtotals.post();
    }
    subtotals.first();
}

} // namespace ui
