/*
 * Holds the instalment rules' single shared context, created on first use.
 */
#include "instalments/rule_context.h"

namespace instalments {

InstalmentRuleContext& ruleContext()
{
    static InstalmentRuleContext context;
    return context;
}

} // namespace instalments
