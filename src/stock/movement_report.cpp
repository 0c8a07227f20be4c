/*
 * Computes the figures the stock movement report shows beside its rows: a running balance per
 * variant and movement, the subtotals and the account filter value. The balance run goes through
 * the variant rows first and carries their total into the listed movements. The subtotal row takes
 * that carried total from its caller, so the balance has to be computed before it. Both read the
 * movements with the view's own filter, which keeps their figures in step with the list.
 */
#include "stock/movement_report.h"

#include <limits>

#include "db/database.h"
#include "db/query.h"
#include "db/sql_names.h"
#include "db/table.h"
#include "db/table_refill.h"
#include "stock/field_names.h"
#include "ui/report_sheet.h"

namespace stock {

void RunningBalance::clear()
{
    movements_.clear();
    variants_.clear();
    carried_ = {};
}

void RunningBalance::compute(db::Table& movements, db::Table& variantRows)
{
    // Starts from nothing, so no value of an earlier run survives. If the movements view is
    // closed, the variant totals are still filled and only the movement part stays empty.
    clear();
    Quantities q;
    if (variantRows.isActive()) {
        ui::forEachListedRow(variantRows, [&] {
            q.first += variantRows.fieldByName("DEV_MIKTAR").asFloat();
            q.second += variantRows.fieldByName("BIRIM2_DEV_MIKTAR").asFloat();
            // Stores the total so far, not the row's own quantity: rows of 10 and 5 store 10 and
            // 15.
            variants_.insert(variantRows.fieldByName("AUTO_SH_AYRINTINO").asInteger(), q);
        });
    }
    // Taken before any movement is added, so it holds the variants' total alone.
    carried_ = q;
    if (!movements.isActive())
        return;
    // The view's order matters as much as its filter, because each stored value depends on the
    // rows before it.
    const db::SqlCondition where = movements.filterCondition();
    db::Query walk(movements.database(),
                   QStringLiteral("SELECT AUTO_STOKHAREKETNO, COALESCE(TUTAR_TUR, 0), COALESCE(MIKTAR, 0), "
                                  "COALESCE(BIRIM2_MIKTARI, 0) FROM %1 WHERE %2 ORDER BY %3")
                       .arg(db::quotedTableName(movements), where.sql, movements.orderClause()));
    for (const QVariant& v : where.binds)
        walk.addBindValue(v);
    walk.open();
    movements_.reserve(movements.recordCount());
    for (walk.first(); !walk.eof(); walk.next()) {
        // Any nonzero direction subtracts, and a null one counts as an entry. From a carried 15,
        // an exit of 3 stores 12 and a following entry of 4 stores 16.
        const double sign = walk.field(1).asInteger() != 0 ? -1.0 : 1.0;
        q.first += sign * walk.field(2).asFloat();
        q.second += sign * walk.field(3).asFloat();
        movements_.insert(walk.field(0).asInteger(), q);
    }
    walk.close();
}

std::optional<Quantities> RunningBalance::afterMovement(qint64 key) const
{
    const auto it = movements_.constFind(key);
    // An unknown key gives nullopt, which the caller can tell from a balance of 0.
    return it == movements_.cend() ? std::nullopt : std::optional<Quantities>(*it);
}

std::optional<Quantities> RunningBalance::afterVariant(qint64 key) const
{
    const auto it = variants_.constFind(key);
    return it == variants_.cend() ? std::nullopt : std::optional<Quantities>(*it);
}

ui::SubtotalSpec movementSubtotalSpec(const QString& ownSymbol)
{
    ui::SubtotalSpec plan;
    plan.symbolField = QStringLiteral("H_PARASIMGE");
    plan.ownSymbol = ownSymbol;
    plan.directionField = QStringLiteral("TUTAR_TUR");
    const QString miktar = QStringLiteral("MIKTAR");
    const QString birim2 = QStringLiteral("BIRIM2_MIKTARI");
    // Each entry names the target, the field summed per recorded currency, the field summed in own
    // currency, and whether it takes exits (true) or entries. Quantities have no currency, so they
    // name the same field twice.
    plan.sums = {
        {QStringLiteral("TOPCIKAN"), miktar, miktar, true},
        {QStringLiteral("TOPGIREN"), miktar, miktar, false},
        {QString::fromLatin1(fields::kSubtotalSecondUnitOut), birim2, birim2, true},
        {QString::fromLatin1(fields::kSubtotalSecondUnitIn), birim2, birim2, false},
        {QStringLiteral("CIKANTUTARLARTOPLAMI"), QStringLiteral("H_TUTARI"), QStringLiteral("KPB_TUTARI"), true},
        {QStringLiteral("GIRENTUTARLARTOPLAMI"), QStringLiteral("H_TUTARI"), QStringLiteral("KPB_TUTARI"), false},
    };
    return plan;
}

void carriedOverSubtotals(db::Table& movements, const Quantities& carried, db::Table& subtotals,
                          const QString& ownSymbol)
{
    double in = 0, out = 0, in2 = 0, out2 = 0;
    if (movements.isActive()) {
        const db::SqlCondition where = movements.filterCondition();
        // A CASE without ELSE gives null for the other direction, and TOTAL skips nulls and
        // returns 0 where SUM would return null. An aggregate without GROUP BY yields exactly one
        // row even for an empty list, so the fields are read without an end test.
        db::Query sums(movements.database(),
                       QStringLiteral("SELECT TOTAL(CASE WHEN COALESCE(TUTAR_TUR, 0) = 0 THEN MIKTAR END), "
                                      "TOTAL(CASE WHEN COALESCE(TUTAR_TUR, 0) <> 0 THEN MIKTAR END), "
                                      "TOTAL(CASE WHEN COALESCE(TUTAR_TUR, 0) = 0 THEN BIRIM2_MIKTARI END), "
                                      "TOTAL(CASE WHEN COALESCE(TUTAR_TUR, 0) <> 0 THEN BIRIM2_MIKTARI END) "
                                      "FROM %1 WHERE %2")
                           .arg(db::quotedTableName(movements), where.sql));
        for (const QVariant& v : where.binds)
            sums.addBindValue(v);
        sums.open();
        in = sums.field(0).asFloat();
        out = sums.field(1).asFloat();
        in2 = sums.field(2).asFloat();
        out2 = sums.field(3).asFloat();
        sums.close();
    }
    // The table is emptied first, so that the appended row is the only one.
    db::openEmptied(subtotals);
    subtotals.append();
    subtotals.fieldByName("HESAP").setValue(ownSymbol);
    // The carried quantity goes to the entry side even when it is negative. Entries less exits
    // then equal the last running balance: carried 15, in 4 and out 3 give 19 and 3, which leaves
    // 16.
    subtotals.fieldByName("TOPGIREN").setValue(carried.first + in);
    subtotals.fieldByName("TOPCIKAN").setValue(out);
    subtotals.fieldByName(fields::kSubtotalSecondUnitIn).setValue(carried.second + in2);
    subtotals.fieldByName(fields::kSubtotalSecondUnitOut).setValue(out2);
    subtotals.fieldByName("GIRENTUTARLARTOPLAMI").setValue(0.0);
    subtotals.fieldByName("CIKANTUTARLARTOPLAMI").setValue(0.0);
    subtotals.post();
    subtotals.first();
}

std::optional<qint64> accountCriterion(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    // " 42 " gives 42 and 0 is accepted; an empty text, "4a", -1 and 2147483648 give nullopt. The
    // value is parsed as 64 bits so that a number just above the key range is recognised and not
    // wrapped.
    if (!ok || n < 0 || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return n;
}

} // namespace stock
