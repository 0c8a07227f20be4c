/*
 * Holds the process's single rule context, created on first use.
 */
#include "core/rule_context.h"

namespace core {

CoreRuleContext& ruleContext()
{
    static CoreRuleContext context;
    return context;
}

} // namespace core
