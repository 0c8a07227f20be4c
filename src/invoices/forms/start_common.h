#pragma once

// The part of the show sequence both invoice screens share once the start was decided: the invoice
// an opener asked for.

#include "documents/document_session.h"

namespace core {
class TData;
}

namespace invoices {

struct StartInputs;

// Fills what the screen knows of the program's state, and what it was opened for (its purpose, the
// invoice it is to show), into the start inputs of its side.
void readStartInputs(core::TData& data, documents::Purpose purpose, double invoiceToShow, StartInputs& in);
// Locates the invoice the screen was asked to show, when one was (above 0).
void showRequestedInvoice(core::TData& data, double invoiceToShow);

} // namespace invoices
