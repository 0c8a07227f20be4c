#include "stock/permissions.h"

#include <utility>

namespace stock {

namespace {
RightCheck& installed()
{
    static RightCheck check;
    return check;
}
} // namespace

bool stockRight(StockRight right)
{
    const RightCheck& check = installed();
    return check ? check(right) : true;
}

RightCheck setRightCheck(RightCheck check)
{
    return std::exchange(installed(), std::move(check));
}

} // namespace stock
