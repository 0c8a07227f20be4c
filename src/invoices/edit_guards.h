#pragma once

// The guards of every insert, edit, post, cancel and delete of an invoice or an invoice line:
// the rights of each operation (not asked only while the program holds its db::WritePermit for the
// operation, as it does around its own writes),
// the rule that a saved invoice is never edited in place (a user's change of its saved lines is a
// call, documents::lineChangeAsked, that opens the whole invoice in the buffers on that line; a
// write of a saved line in place is refused unless the engine or a carry-over or transfer makes
// it), and the defaults and checks of the header buffer. Opening, saving ("KAYDET"),
// cancelling ("IPTAL") and deleting ("SIL") an invoice are calls (documents/edit_guards.h) that
// the invoice editor makes.
//
// A change of the saved lines of an invoice needs the line's right alone: the invoice opens in the
// buffers with the program's permit of the header's insert or edit for that hand-off.

namespace core {
class TData;
}
namespace documents {
struct KindGuards;
}

namespace invoices {

// The document guards (documents/edit_guards.h) with what the invoice gives them, and the
// invoice's own: its saved lines, the defaults and checks of its header buffer.
void installEditGuards(core::TData& data);

// The delete of the saved line current in f_hrkt asked for by the user (the screen's line delete
// while no invoice is open): the line delete right (a refusal throws db::Abort after telling the
// user), then the whole invoice opens in the buffers on that line, where the line is deleted by a
// second delete (true). Where the saved header is written as it is (a carry-over, a transfer) the
// line is deleted in place by its delete rule (false).
bool deleteSavedLineAsked(core::TData& data);

// What the invoice gives the document guards: its rights, its questions, the side of a header.
const documents::KindGuards& invoiceGuards();

} // namespace invoices
