/*
 * Compares what was ordered with what was delivered, using two grouped queries over the same
 * production table. The order groups become the rows; the delivery groups are then matched to them
 * in memory by subcontractor, product and order number. The sorted result can be written to a work
 * table, which is emptied first and refilled in the same order, or the work table can just be
 * emptied.
 */
#include "production/order_completion.h"

#include <QHash>
#include <algorithm>

#include "core/helpers/rounding.h"
#include "db/query.h"
#include "db/sql_names.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db/turkish.h"

namespace production {

namespace {

// The groups of one side (orders or deliveries) with the names of their account and card.
QString groupSql(bool orders)
{
    // An empty subcontractor is in-house work like 0, an empty order number is "". A delivery is a
    // record in a state other than the order word: a record with no state is neither.
    return QStringLiteral(
               "SELECT g.F, g.S, g.E, g.Q, g.W, g.C, c.AUTO_CARINO IS NOT NULL, c.TICARIUNVANI, c.ADI, c.SOYADI, "
               "s.AUTO_STOKNO IS NOT NULL, s.CINSI, s.BIRIMI, s.KALAN_MIKTAR "
               "FROM (SELECT COALESCE(FASONCU_AUTO_NO, 0) AS F, COALESCE(UR_STOKAUTONO, 0) AS S, "
               "COALESCE(UR_EVRAKNO, '') AS E, TOTAL(UR_STOKMIKTARI) AS Q, TOTAL(UR_STOKFIRESI) AS W, "
               "COUNT(*) AS C, MIN(rowid) AS R FROM uretim WHERE %1 AND COALESCE(UR_TURU, 0) <> 0 "
               "GROUP BY 1, 2, 3) g "
               "LEFT JOIN cari c ON c.AUTO_CARINO = g.F LEFT JOIN stok s ON s.AUTO_STOKNO = g.S "
               "ORDER BY g.F, g.R")
        .arg(orders ? QStringLiteral("HESAP = ?") : QStringLiteral("HESAP <> ? AND HESAP <> ''"));
}

// Seventeen digits keep two different doubles from becoming the same text, and the separator keeps
// the parts apart: 1 and 23 would otherwise give the same key as 12 and 3.
QString key(double subcontractor, double stock, const QString& orderNo)
{
    return QString::number(subcontractor, 'g', 17) + QLatin1Char('\x1f') + QString::number(stock, 'g', 17)
        + QLatin1Char('\x1f') + orderNo;
}

} // namespace

std::vector<OrderCompletionRow> orderCompletionRows(const db::Database& company, const QString& orderWord)
{
    std::vector<OrderCompletionRow> rows;
    QHash<QString, std::size_t> bySubcontractor; // (subcontractor, stock, order no) -> row
    // Filled from the last row to the first, since inserting an existing key replaces its value;
    // the index left at the end is that of the earliest row.
    QHash<QString, std::size_t> firstOfOrder;    // (0, stock, order no) -> first row

    db::Query orders(company, groupSql(true));
    orders.addBindValue(orderWord);
    orders.open();
    for (orders.first(); !orders.eof(); orders.next()) {
        OrderCompletionRow r;
        r.subcontractor = orders.field(0).asFloat();
        r.stock = orders.field(1).asFloat();
        r.orderNo = orders.field(2).asString();
        r.ordered = orders.field(3).asFloat();
        r.orders = orders.field(5).asInteger();
        // Tells whether the account was found by the join. Without it the name stays empty instead
        // of becoming two spaces.
        if (orders.field(6).asBoolean())
            r.subcontractorName = orders.field(7).asString() + QLatin1Char(' ') + orders.field(8).asString()
                + QLatin1Char(' ') + orders.field(9).asString();
        if (orders.field(10).asBoolean()) {
            r.stockName = orders.field(11).asString();
            r.unit = orders.field(12).asString();
            r.onHand = orders.field(13).asFloat();
        }
        // Holds for an order that no delivery matches; a match below replaces it.
        r.outstanding = r.ordered;
        // The size before the push is the index the new row is about to get.
        bySubcontractor.insert(key(r.subcontractor, r.stock, r.orderNo), rows.size());
        rows.push_back(r);
    }
    orders.close();
    // The first order row of each product and order number, in the orders' order.
    for (std::size_t i = rows.size(); i-- > 0;)
        firstOfOrder.insert(key(0, rows[i].stock, rows[i].orderNo), i);

    db::Query deliveries(company, groupSql(false));
    // The same word is bound to the opposite test, so no record counts both as an order and as a
    // delivery.
    deliveries.addBindValue(orderWord);
    deliveries.open();
    for (deliveries.first(); !deliveries.eof(); deliveries.next()) {
        const double subcontractor = deliveries.field(0).asFloat();
        const double stock = deliveries.field(1).asFloat();
        const QString orderNo = deliveries.field(2).asString();
        // A subcontractor's delivery must match an order placed with that same subcontractor. An
        // in-house delivery goes to the first order of its product and order number, whoever that
        // order was placed with.
        const auto& index = subcontractor > 0 ? bySubcontractor : firstOfOrder;
        const auto found = index.constFind(key(subcontractor > 0 ? subcontractor : 0, stock, orderNo));
        if (found == index.constEnd())
            continue; // a delivery without an order
        OrderCompletionRow& r = rows[*found];
        r.received = deliveries.field(3).asFloat();
        r.scrap = deliveries.field(4).asFloat();
        r.deliveries = deliveries.field(5).asInteger();
        r.outstanding = r.ordered - r.received;
        // 30 received of 40 ordered gives 75, and 1 of 3 gives 33.33. Receiving 50 of 40 gives
        // 125, with -10 outstanding. An ordered quantity of 0 would divide by zero, so it gives 0.
        r.percent = r.ordered != 0 ? core::roundHalfEven(r.received * 100 / r.ordered, 2) : 0;
    }
    deliveries.close();

    // Sorts by account name, then product name, then order number; rows equal in all three keep
    // the query's order. Both indexes hold row positions, so the sort has to wait until the last
    // delivery is matched.
    std::stable_sort(rows.begin(), rows.end(), [](const OrderCompletionRow& a, const OrderCompletionRow& b) {
        if (const int c = db::turkish::compare(a.subcontractorName, b.subcontractorName))
            return c < 0;
        if (const int c = db::turkish::compare(a.stockName, b.stockName))
            return c < 0;
        return db::turkish::compare(a.orderNo, b.orderNo) < 0;
    });
    return rows;
}

void writeOrderCompletion(db::Table& table_2, const std::vector<OrderCompletionRow>& rows)
{
    if (!table_2.isActive())
        table_2.open();
    const db::Database company = table_2.database();
    const QString name = db::quotedTableName(table_2);
    {
        // Emptying and refilling share one transaction, and the commit is reached only after the
        // last insert has run.
        db::Transaction transaction(company);
        db::Query(company, QStringLiteral("DELETE FROM %1").arg(name)).exec();
        // The rows go in in the report's order, which the work table keeps.
        const QString insert =
            QStringLiteral("INSERT INTO %1 (NUMBER1, NUMBER2, ALPHA32, ALPHA34, ALPHA35, ALPHA33, NUMBER3, NUMBER4, "
                           "NUMBER5, NUMBER6, NUMBER7, NUMBER8, NUMBER9, NUMBER10, NUMBER19) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)")
                .arg(name);
        db::Query q(company, insert);
        for (const OrderCompletionRow& r : rows) {
            // Values are bound by position, so the previous row's must go first. The 14 values
            // fill 15 columns because NUMBER5 is a fixed 0 in the statement.
            q.clearBindings();
            for (const QVariant& v :
                 {QVariant(r.subcontractor), QVariant(r.stock), QVariant(r.orderNo), QVariant(r.subcontractorName),
                  QVariant(r.stockName), QVariant(r.unit), QVariant(r.ordered), QVariant(r.orders),
                  QVariant(r.received), QVariant(r.deliveries), QVariant(r.outstanding), QVariant(r.onHand),
                  QVariant(r.scrap), QVariant(r.percent)})
                q.addBindValue(v);
            q.exec();
        }
        transaction.commit();
    }
    // The rows were written by SQL and not through the table, so it has to read them again to show
    // them.
    table_2.refresh();
}

void emptyOrderCompletion(db::Table& table_2)
{
    // The table is opened first because it is refreshed after the delete.
    if (!table_2.isActive())
        table_2.open();
    db::Query(table_2.database(), QStringLiteral("DELETE FROM %1").arg(db::quotedTableName(table_2))).exec();
    table_2.refresh();
}

} // namespace production
