/*
 * Holds the shared rule context, created on first use.
 */
#include "accounts/rule_context.h"

namespace accounts {

AccountRuleContext& ruleContext()
{
    static AccountRuleContext context;
    return context;
}

} // namespace accounts
