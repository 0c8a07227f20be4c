#pragma once

// The invoice as the document engine and editor see it: f_tmp/fh_tmp edited, fatura/f_hrkt saved,
// shown through fatura_S and f_hrkt_S, with the invoice rules' flags.

#include "documents/document_kind.h"

namespace invoices {

const documents::DocumentDescription& invoiceDocument();

} // namespace invoices
