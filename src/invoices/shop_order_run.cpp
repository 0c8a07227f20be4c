/*
 * Holds the process's one shop order run; setting replaces all four functions, which start out
 * empty.
 */
#include "invoices/shop_order_run.h"

namespace invoices {

namespace {
ShopOrderRun& current()
{
    static ShopOrderRun run;
    return run;
}
} // namespace

void setShopOrderRun(ShopOrderRun run)
{
    current() = std::move(run);
}

const ShopOrderRun& shopOrderRun()
{
    return current();
}

} // namespace invoices
