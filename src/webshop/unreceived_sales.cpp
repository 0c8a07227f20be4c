/*
 * Adds up, per product and per product with its size, what the shop's stock-taking orders hold
 * that no invoice stands for. One condition on the order is built first and used in both queries,
 * so the two sets of totals cover the same orders.
 */
#include "webshop/unreceived_sales.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include "webshop/order_receipt.h"
#include "webshop/shop_connection.h"

namespace webshop {

UnreceivedSales readUnreceivedSales(ShopConnection& shop)
{
    UnreceivedSales sales;
    const QList<qint64> statuses = stockTakingOrderStatuses(shop);
    // IN () without a value is not valid in MySQL, and without such a status no order counts, so
    // both maps stay empty.
    if (statuses.isEmpty())
        return sales;
    QStringList marks;
    QVariantList binds;
    for (const qint64 id : statuses) {
        marks << QStringLiteral("?");
        binds << id;
    }
    // Only the question marks enter the text and the ids are bound: three statuses give IN
    // (?,?,?).
    QString open = QStringLiteral("o.order_status_id IN (%1)").arg(marks.join(QLatin1Char(',')));
    // Naming a column the table lacks would make both queries fail, so its presence is checked
    // first.
    if (shopHasColumn(shop, QStringLiteral("oc_order"), QStringLiteral("VK_FATURANO")))
        open += QStringLiteral(" AND (o.VK_FATURANO IS NULL OR o.VK_FATURANO = '')");

    QSqlQuery products = shop.run(QStringLiteral("SELECT op.product_id, SUM(op.quantity) FROM oc_order_product op "
                                                 "JOIN oc_order o ON o.order_id = op.order_id WHERE %1 "
                                                 "GROUP BY op.product_id")
                                      .arg(open),
                                  binds);
    while (products.next())
        sales.byProduct.insert(products.value(0).toLongLong(), products.value(1).toLongLong());

    // A size is the option value chosen on the order line; OpenCart takes the line's quantity off
    // that product option value.
    QSqlQuery sizes = shop.run(QStringLiteral("SELECT op.product_id, pov.option_value_id, SUM(op.quantity) "
                                              "FROM oc_order_product op JOIN oc_order o ON o.order_id = op.order_id "
                                              "JOIN oc_order_option oo ON oo.order_product_id = op.order_product_id "
                                              "JOIN oc_product_option_value pov ON pov.product_option_value_id = "
                                              "oo.product_option_value_id WHERE %1 "
                                              "GROUP BY op.product_id, pov.option_value_id")
                                   .arg(open),
                               binds);
    // An order line with two chosen option values is joined twice: 3 pieces count as 3 under each,
    // so a product's sizes can add up to more than byProduct.
    while (sizes.next())
        sales.bySize.insert(qMakePair(sizes.value(0).toLongLong(), sizes.value(1).toLongLong()),
                            sizes.value(2).toLongLong());
    return sales;
}

} // namespace webshop
