#pragma once

// What the shop has sold that the program does not know of yet: the quantities of the orders at
// which OpenCart has taken its stock down (an order at one of the shop's processing or complete
// statuses, as OpenCart's own order history subtracts and restocks) and that no invoice of the
// program stands for (oc_order.VK_FATURANO empty, or a shop without that column: it never gave an
// order to the program). Guests' orders count as well, though the order receipt never reads them.
//
// The stock send takes these off the program's quantities, so that a send leaves the shop at the
// program's stock less what is still on its way to the program, instead of offering again what
// the shop has already sold. Once the order is received, its invoice has taken the program's stock
// down and it no longer counts here.

#include <QHash>
#include <QPair>
#include <QtGlobal>

namespace webshop {

class ShopConnection;

struct UnreceivedSales {
    QHash<qint64, qint64> byProduct;              // product_id -> quantity ordered
    QHash<QPair<qint64, qint64>, qint64> bySize; // (product_id, option_value_id) -> quantity ordered

    qint64 ofProduct(qint64 productId) const { return byProduct.value(productId); }
    qint64 ofSize(qint64 productId, qint64 optionValueId) const
    {
        return bySize.value(qMakePair(productId, optionValueId));
    }
};

UnreceivedSales readUnreceivedSales(ShopConnection& shop);

} // namespace webshop
