/*
 * Holds the process's one rule context, created on first use.
 */
#include "invoices/rule_context.h"

namespace invoices {

InvoiceRuleContext& ruleContext()
{
    static InvoiceRuleContext context;
    return context;
}

} // namespace invoices
