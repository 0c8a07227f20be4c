#pragma once

// What a stock list asks the purchase invoice screen for when it makes a purchase order.

#include <QtGlobal>

namespace stock {

struct PurchaseOrder {
    // The supplier (AUTO_CARINO) the order is made for.
    qint64 account = 0;
    // The lines come from the grouped movement report's rows per stock (sg_hrkt: quantity, second
    // unit and unit price of each row); otherwise from the cards marked for ordering (their order
    // quantity).
    bool fromGroupedRows = false;
};

} // namespace stock
