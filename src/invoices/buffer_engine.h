#pragma once

// The invoice as a kind of the document engine (documents/buffer_engine.h): one invoice is edited
// as a copy in the header buffer f_tmp and the line buffer fh_tmp, and written back as one
// document.
//
// documents::open(invoiceDocument(), …) opens the copy: a new invoice with the company's defaults
// and next numbers (DocumentMode::New; a return takes the return state word, a batch invoice its
// form's word), or the invoice current in `fatura` with its lines (Edit), on the request's side.
// The session's save, cancel and remove end the cycle: Save writes the buffers into fatura and
// f_hrkt (whose post rules write the account and stock movements), Cancel drops them, Delete
// deletes the saved invoice. While an invoice is open fatura_S and f_hrkt_S show the buffers;
// afterwards the saved tables.
//
// A save is one transaction: the header, the lines, their movements and recomputes, counters and
// the instalment plan are all written or none. A save that fails (a refused post, a missing
// invoice, an error of a rule) says so, leaves every table as it was and the buffers open with the
// user's lines, and ends with db::Abort. Every flag of the run is given back by a scope guard.

#include <QString>
#include <memory>

#include "documents/document_session.h"

namespace core {
class TData;
}

namespace documents {
class DocumentKind;
}

namespace invoices {

// The invoice's hooks for one opened invoice (the description's makeKind).
std::unique_ptr<documents::DocumentKind> makeInvoiceKind(const documents::DocumentRequest& request);

// True while the buffers hold an invoice (fatura_S shows the header buffer).
bool invoiceInBuffers(core::TData& data);

// ALPHA8 of a saved invoice from the item list ("," followed by each line's CINSI): the list
// without its leading comma, cut to 248 characters when the list is 251 or longer, and "..".
QString itemListText(const QString& list);

// The messages of a save that could not be made.
QString saveFailedText(const QString& reason);
QString missingInvoiceText();

} // namespace invoices
