/*
 * Builds the shared context on first request and returns it by reference.
 */
#include "stock/rule_context.h"

namespace stock {

StockRuleContext& ruleContext()
{
    static StockRuleContext context;
    return context;
}

} // namespace stock
