#include "invoices/forms/invoice_start.h"

namespace invoices {

StartKind startKind(const StartInputs& in)
{
    if (in.automaticTransfer || in.inBuffers)
        return StartKind::None;
    const bool building = in.sales ? in.batchBuild : in.orderBuild;
    if ((!in.anyInvoice || building) && in.addRight)
        return StartKind::Insert;
    // The automatic new invoice of the settings: without the add right the insert's own check
    // refuses it and says so.
    if (in.invoiceToShow < 1 && in.ownSettings && in.newFromMenu)
        return StartKind::Insert;
    return StartKind::None;
}

} // namespace invoices
