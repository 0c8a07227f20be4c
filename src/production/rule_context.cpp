/*
 * Holds the process's one rule context, built on first use.
 */
#include "production/rule_context.h"

namespace production {

ProductionRuleContext& ruleContext()
{
    static ProductionRuleContext context;
    return context;
}

} // namespace production
