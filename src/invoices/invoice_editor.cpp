/*
 * Ties the shared document editor to the invoice description and tells whether a new invoice is
 * still empty.
 */
#include "invoices/invoice_editor.h"

#include "core/data/data_modules.h"
#include "core/helpers/empty_new_document.h"
#include "invoices/invoice_document.h"

namespace invoices {

InvoiceEditor::InvoiceEditor(core::TData& data) : DocumentEditor(data, invoiceDocument())
{
}

bool InvoiceEditor::holdsEmptyNewInvoice() const
{
    // A saved invoice under edit never counts as empty, whatever its buffers hold.
    if (mode() != documents::DocumentMode::New)
        return false;
    return core::holdsNothingYet(data_.f_tmp(), {{"CARINO"}, {"TICUNV", "ADI", "SOYADI"}}, data_.fh_tmp());
}

} // namespace invoices
