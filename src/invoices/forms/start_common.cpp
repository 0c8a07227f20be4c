/*
 * Gathers the facts from which an invoice screen decides how to start, and afterwards moves
 * `fatura` to the invoice its opener asked for.
 */
#include "invoices/forms/start_common.h"

#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "core/rule_context.h"
#include "core/settings/invoice_side_defaults.h"
#include "core/settings/settings_globals.h"
#include "db/table.h"
#include "invoices/company_settings.h"
#include "invoices/forms/invoice_start.h"

namespace invoices {

// The caller must have set in.sales beforehand: it is read here to choose the side's defaults and
// to limit automatic transfer to sales.
void readStartInputs(core::TData& data, documents::Purpose purpose, double invoiceToShow, StartInputs& in)
{
    using documents::Purpose;
    in.anyInvoice = !data.fatura().isEmpty();
    in.addRight = core::hasRight(QStringLiteral("F_E"));
    in.batchBuild = purpose == Purpose::Batch;
    in.orderBuild = purpose == Purpose::Order;
    // Compares addresses: true while the screen's data source is attached to the buffer table
    // f_tmp.
    in.inBuffers = data.source(QStringLiteral("fatura_S")).dataSet() == &data.f_tmp();
    in.automaticTransfer = in.sales && (core::ruleContext().branchTransfer || purpose == Purpose::ShopOrder);
    in.invoiceToShow = invoiceToShow;
    const core::InvoiceSideDefaults defaults = core::invoiceSideDefaults(data.dty_ayar(), in.sales);
    in.ownSettings = defaults.on;
    in.newFromMenu = defaults.openNew;
}

void showRequestedInvoice(core::TData& data, double invoiceToShow)
{
    if (invoiceToShow > 0)
        data.fatura().locate(QStringLiteral("AUTO_FATNO"), {invoiceToShow});
}

} // namespace invoices
