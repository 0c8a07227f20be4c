/*
 * Answers stock rights through one replaceable check: while none is installed, stockRight asks
 * core::hasRight by name, and requireStockRight refuses under that same name.
 */
#include "stock/permissions.h"

#include <utility>

#include "core/rights/rights.h"
#include "core/rights/rights_table.h"

namespace stock {

namespace {
RightCheck& installed()
{
    static RightCheck check;
    return check;
}
} // namespace

QString rightName(StockRight right)
{
    switch (right) {
    case StockRight::AddCard: return QStringLiteral("S_E");
    case StockRight::EditCard: return QStringLiteral("S_D");
    case StockRight::DeleteCard: return QStringLiteral("S_S");
    case StockRight::AddMovement: return QStringLiteral("SH_E");
    case StockRight::EditMovement: return QStringLiteral("SH_D");
    case StockRight::DeleteMovement: return QStringLiteral("SH_S");
    }
    // Reached only by a value outside the enumerators.
    return QString();
}

bool stockRight(StockRight right)
{
    const RightCheck& check = installed();
    return check ? check(right) : core::hasRight(rightName(right));
}

void requireStockRight(StockRight right)
{
    if (!stockRight(right))
        core::refuseRight(rightName(right));
}

RightCheck setRightCheck(RightCheck check)
{
    // Hands back the old check so the caller can restore it later; installing an empty one returns
    // the decision to core::hasRight.
    return std::exchange(installed(), std::move(check));
}

} // namespace stock
