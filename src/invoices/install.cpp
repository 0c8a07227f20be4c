/*
 * Installs the record, buffer, posting and edit-guard rules, in that order, on the first data
 * module; the second is not used.
 */
#include "invoices/install.h"

#include "invoices/buffer_rules.h"
#include "invoices/edit_guards.h"
#include "invoices/posting.h"
#include "invoices/record_rules.h"

namespace invoices {

void installInvoiceRules(core::TData& data, core::TData2&)
{
    installRecordRules(data);
    installBufferRules(data);
    installPostingRules(data);
    installEditGuards(data);
}

} // namespace invoices
