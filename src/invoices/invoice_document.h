#pragma once

// The invoice as the document engine and editor see it: f_tmp/fh_tmp edited, fatura/f_hrkt saved,
// shown through fatura_S and f_hrkt_S, with the invoice rules' flags.

#include "documents/document_kind.h"
#include "documents/document_session.h"

namespace invoices {

const documents::DocumentDescription& invoiceDocument();

// True while the invoice open in the buffers was opened for the purpose (a batch, an order, ...).
inline bool invoiceOpenFor(documents::Purpose purpose)
{
    return documents::openFor(invoiceDocument(), purpose);
}

} // namespace invoices
