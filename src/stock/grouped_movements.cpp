/*
 * Sums listed movements into a work table with a single INSERT ... SELECT and keeps that table's
 * amounts current while it is edited. groupMovements empties and refills the table in one
 * transaction, then rereads the dataset, because the SQL writes past it. firstMetKey supplies the
 * SQL value that ranks the movements; its minimum in a group decides the group's place and the
 * movement its text columns come from. The change handlers act on edits made through the dataset,
 * so the fill query works out the same products itself.
 */
#include "stock/grouped_movements.h"

#include <QString>

#include "core/data/data_modules.h"
#include "db/database.h"
#include "db/field.h"
#include "db/query.h"
#include "db/sql_names.h"
#include "db/table.h"
#include "db/transaction.h"
#include "stock/field_names.h"

namespace stock {

namespace {

// The special code as a whole number, in SQL (NULL when it is none): an optional sign, then 1 to 10
// digits of the 32-bit range.
const char* const kWholeCode =
    "CASE WHEN ((OZELKODU GLOB '[0-9]*' AND LENGTH(OZELKODU) <= 10 AND OZELKODU NOT GLOB '*[^0-9]*') "
    "        OR (OZELKODU GLOB '[+-][0-9]*' AND LENGTH(OZELKODU) <= 11 AND SUBSTR(OZELKODU, 2) NOT GLOB '*[^0-9]*')) "
    "      AND ABS(CAST(OZELKODU AS INTEGER)) <= 2147483647 THEN CAST(OZELKODU AS INTEGER) END";

// The first-met order of the groups without numbering every row: for an order of dates, times and
// record numbers (the movement report's date, due date and record number orders) one text whose
// smallest value in a group is the group's first movement. Other orders number the rows.
QString firstMetKey(const db::Table& view)
{
    // One date (the default order) or the record number: a whole number (yyyymmdd · 10¹⁰ + rowid).
    const QStringList fields = view.indexFieldNames();
    // Shortcut for a single ascending field. The date 2024-03-05 with rowid 42 becomes
    // 202403050000000042, which fits a 64-bit integer; the rowid orders movements of the same day
    // and must stay below 10¹⁰ so as not to run into the date. A NULL date counts as 0 and comes
    // first.
    if (fields.size() == 1 && !view.orderClause().contains(QLatin1String(" DESC"))) {
        if (const db::Field* f = view.findField(fields.front())) {
            if (f->type() == db::FieldType::Date)
                return QStringLiteral("CAST(REPLACE(COALESCE(\"%1\", '0'), '-', '') AS INTEGER) * 10000000000 + rowid")
                    .arg(fields.front());
            if (f->type() == db::FieldType::AutoInc)
                return QStringLiteral("rowid");
        }
    }
    QStringList parts;
    // The group takes the smallest key, which can only stand for an ascending order, so one DESC
    // anywhere leads to row numbering.
    bool composite = !view.orderClause().contains(QLatin1String(" DESC"));
    for (const QString& name : view.indexFieldNames()) {
        const db::Field* f = view.findField(name);
        const QString column = QLatin1Char('"') + name + QLatin1Char('"');
        if (!f) {
            composite = false;
        } else if (f->type() == db::FieldType::Date || f->type() == db::FieldType::Time
                   || f->type() == db::FieldType::Timestamp) {
            // The values are compared as text; a NULL becomes the empty text and sorts first, as
            // NULL does in an ascending SQLite order.
            parts << QStringLiteral("COALESCE(%1, '')").arg(column);
        } else if (f->type() == db::FieldType::AutoInc) {
            // Padded with zeros because text comparison would otherwise put 10 before 9.
            parts << QStringLiteral("printf('%020d', %1)").arg(column);
        } else {
            composite = false;
        }
    }
    // One field that is unknown or of another type is enough to end up here, whatever parts were
    // collected before it.
    if (!composite)
        return QStringLiteral("ROW_NUMBER() OVER (ORDER BY %1)").arg(view.orderClause());
    // The rowid settles ties between equal dates and times. With no order fields at all it is the
    // whole key, which gives record order.
    parts << QStringLiteral("printf('%020d', rowid)");
    return parts.join(QStringLiteral(" || char(1) || "));
}

} // namespace

int groupMovements(db::Table& movements, db::Table& grouped, Grouping grouping)
{
    const db::Database store = grouped.database();
    const QString target = db::quotedTableName(grouped);
    const bool byStock = grouping == Grouping::ByStock;
    // Covers the delete and the insert, so both take effect at the one commit below.
    db::Transaction transaction(store);
    db::Query clear(store, QStringLiteral("DELETE FROM %1").arg(target));
    clear.exec();
    // If the movement list is closed, the table is still emptied and stays so.
    if (movements.isActive()) {
        const db::SqlCondition where = movements.filterCondition();
        // One pass: the listed movements in the list's order, grouped by their key; the bare columns
        // come from the row of MIN(N), the key's first movement.
        const QString key = byStock ? QStringLiteral("COALESCE(H_PARASIMGE, ''), STOKNO")
                                    : QStringLiteral("COALESCE(H_PARASIMGE, ''), COALESCE(STOKGRUBU, '')");
        // SQLite takes the bare columns from the MIN(N) row while that is the query's only MIN or
        // MAX, so adding another would unsettle them. A NULL TUTAR_TUR counts as 0, meaning in;
        // other values mean out. TOTAL yields 0 where SUM would yield NULL. NULL and empty
        // currency symbols fall into one group, stored as NULL. Without a card the prices are
        // NULL, and so are their products. The chained arg calls fill %1 to %3, then %4 to %8,
        // then %9 to %13, so the arguments must keep that order.
        const QString sql =
            QStringLiteral(
                "INSERT INTO %1 (HESAP, STOK_NO, STOK_KODU, STOK_CINSI, STOK_GRUBU, STOK_GIREN_MIKTAR, "
                "STOK_CIKAN_MIKTAR, "
                "                STOK_GIRIS_TUTAR_TOP, STOK_CIKIS_TUTAR_TOP, NUMBER1, NUMBER2, ALPHA5, NUMBER3, "
                "NUMBER4, "
                "                NUMBER5, NUMBER6) "
                "SELECT HESAP, STOK_NO, STOK_KODU, STOK_CINSI, STOK_GRUBU, GIREN, CIKAN, GT, CT, W_OUT, W_IN, ALPHA5, "
                "P_IN, "
                "       P_OUT, GIREN * P_IN, CIKAN * P_OUT FROM ("
                "  SELECT NULLIF(H, '') AS HESAP, %4 AS STOK_NO, %5 AS STOK_KODU, %6 AS STOK_CINSI, %7 AS STOK_GRUBU, "
                "         TOTAL(CASE WHEN O = 0 THEN MIKTAR END) AS GIREN, TOTAL(CASE WHEN O <> 0 THEN MIKTAR END) AS "
                "CIKAN, "
                "         TOTAL(CASE WHEN O = 0 THEN H_TUTARI END) AS GT, TOTAL(CASE WHEN O <> 0 THEN H_TUTARI END) AS "
                "CT, "
                "         TOTAL(CASE WHEN O <> 0 THEN W END) AS W_OUT, TOTAL(CASE WHEN O = 0 THEN W END) AS W_IN, %8 "
                "AS ALPHA5, "
                "         %9 AS P_IN, %10 AS P_OUT, MIN(N) AS FIRST_N "
                "  FROM (SELECT STOKNO, STOKKODU, STOKCINSI, STOKGRUBU, BIRIM, MIKTAR, H_TUTARI, H_PARASIMGE, "
                "               COALESCE(H_PARASIMGE, '') AS H, COALESCE(TUTAR_TUR, 0) AS O, %11 AS W, "
                "               %3 AS N FROM %2 WHERE %12) "
                "  GROUP BY %13 ORDER BY FIRST_N) AS G")
                .arg(target, db::quotedTableName(movements), firstMetKey(movements))
                .arg(byStock ? QStringLiteral("STOKNO") : QStringLiteral("NULL"),
                     byStock ? QStringLiteral("STOKKODU") : QStringLiteral("NULL"),
                     byStock ? QStringLiteral("STOKCINSI") : QStringLiteral("NULL"),
                     byStock ? QStringLiteral("NULL") : QStringLiteral("STOKGRUBU"),
                     byStock ? QStringLiteral("BIRIM") : QStringLiteral("NULL"))
                .arg(byStock ? QStringLiteral("(SELECT KPB_ALIS FROM stok WHERE AUTO_STOKNO = STOKNO)")
                             : QStringLiteral("NULL"),
                     byStock ? QStringLiteral("(SELECT KPB_SATIS_1 FROM stok WHERE AUTO_STOKNO = STOKNO)")
                             : QStringLiteral("NULL"),
                     QLatin1String(kWholeCode), where.sql, key);
        db::Query fill(store, sql);
        // The filter holds the statement's only question marks, so its values are bound in their
        // own order.
        for (const QVariant& v : where.binds)
            fill.addBindValue(v);
        fill.exec();
    }
    transaction.commit();
    if (!grouped.isActive())
        grouped.open();
    grouped.refresh();
    // Leaves the cursor on the last row before the rows are counted.
    grouped.last();
    return grouped.recordCount();
}

QStringList rowsWithoutCard(db::Table& grouped)
{
    QStringList names;
    // A missing name falls back to the stock group and then to empty text. Rows with a NULL
    // STOK_NO always qualify, so after grouping by stock group each row is returned.
    db::Query q(
        grouped.database(),
        QStringLiteral("SELECT COALESCE(STOK_CINSI, STOK_GRUBU, '') FROM %1 G WHERE STOK_NO IS NULL OR NOT EXISTS "
                       "(SELECT 1 FROM stok WHERE AUTO_STOKNO = G.STOK_NO) ORDER BY AUTO_SHG_NO")
            .arg(db::quotedTableName(grouped)));
    q.open();
    for (q.first(); !q.eof(); q.next())
        names << q.field(0).asString();
    q.close();
    return names;
}

void installGroupedMovementRules(core::TData2& data2)
{
    db::Table& t = data2.sg_hrkt();
    // Gives new rows zeros instead of NULL in the quantities and movement amounts.
    t.afterInsert = [](db::Table& row) {
        for (const char* f : {"STOK_GIREN_MIKTAR", "STOK_CIKAN_MIKTAR", "STOK_GIRIS_TUTAR_TOP", "STOK_CIKIS_TUTAR_TOP"})
            row.fieldByName(QLatin1String(f)).setValue(0.0);
    };
    // Builds a handler for one quantity, price and result. The names are kept as bare pointers and
    // the table by reference, so the strings must last as long as the handlers.
    const auto total = [&t](const char* quantity, const char* price, const char* result) {
        return [&t, quantity, price, result](db::Field&) {
            // A change can arrive while the table is not being edited; the result field can be
            // written only after switching to edit state.
            if (t.state() != db::DataSetState::Edit && t.state() != db::DataSetState::Insert)
                t.edit();
            t.fieldByName(QLatin1String(result))
                .setValue(t.fieldByName(QLatin1String(quantity)).asFloat()
                          * t.fieldByName(QLatin1String(price)).asFloat());
        };
    };
    // Quantity and price of a side get the same calculation, so changing either one refreshes the
    // amount: 5 at 12.5 gives 62.5. The amounts get no handler here, so storing one starts no
    // further round.
    t.fieldByName(fields::kGroupInPrice).onChange =
        total("STOK_GIREN_MIKTAR", fields::kGroupInPrice, fields::kGroupInAmount);
    t.fieldByName("STOK_GIREN_MIKTAR").onChange =
        total("STOK_GIREN_MIKTAR", fields::kGroupInPrice, fields::kGroupInAmount);
    t.fieldByName(fields::kGroupOutPrice).onChange =
        total("STOK_CIKAN_MIKTAR", fields::kGroupOutPrice, fields::kGroupOutAmount);
    t.fieldByName("STOK_CIKAN_MIKTAR").onChange =
        total("STOK_CIKAN_MIKTAR", fields::kGroupOutPrice, fields::kGroupOutAmount);
}

} // namespace stock
