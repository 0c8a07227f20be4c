#pragma once

// The part of the show sequence both invoice screens share once the start was decided: the invoice
// an opener asked for, then the hand-off code reset.

#include "documents/document_session.h"

namespace core {
class TData;
}

namespace invoices {

struct StartInputs;

// Fills what the screen knows of the program's state, and what it was opened for, into the start
// inputs of its side.
void readStartInputs(core::TData& data, documents::Purpose purpose, StartInputs& in);
// Locates gosterilecek_fatno (then clears it) and resets acilacak_form_no.
void showRequestedInvoice(core::TData& data);

} // namespace invoices
