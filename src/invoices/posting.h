#pragma once

// The posting of saved invoices: what a write of a `fatura` row posts (the invoice's account
// movement and, for a paid invoice, its counter-movement, the recount of its lines' stock, the
// open screen's controls and the document counters after a sale) and of an `f_hrkt` row (its
// stock movement as the state word allows, the stock card's purchase price from purchase
// invoices): calls the save engine makes after each write (the invoice's KindPostings) and so does
// any other writer of the saved tables. The rules of the two tables complete a header before it is
// stored and remove everything an invoice wrote when it is deleted. The movements are written
// through the account and stock movement views with their own rules, which recompute the
// balances.

#include <QSet>
#include <QString>
#include <QStringList>

namespace core {
class TData;
}
namespace db {
class Table;
}
namespace documents {
struct PostingContext;
}

namespace invoices {

void installPostingRules(core::TData& data);

// The postings of a written saved header (standing on it in `invoice.header`) and of a written
// saved line of it.
void postInvoice(const documents::PostingContext& invoice);
void postInvoiceLine(const documents::PostingContext& invoice, const db::Table& line);
// The same postings for a writer of the saved tables outside the engine whose writes each stand
// alone (a transfer merge writing an invoice of a transfer file as it is): `header` is the saved
// header just written, or the one `line` was written under.
void postWrittenInvoice(core::TData& data, const db::Table& header);
void postWrittenInvoiceLine(core::TData& data, const db::Table& header, const db::Table& line);

// The stock part of a line delete (the line's stock movement removed); the line delete rule
// runs it after its rights and hand-off checks.
void deleteLineStockMovement(core::TData& data, db::Table& line);

// What a save could not post, said once: an invoice whose account card or a line whose stock card
// no longer exists posts everything else and is reported. The outermost scope shows the notes
// when it ends normally; a scope left by an exception drops them (nothing was kept).
class PostingNotesScope {
public:
    PostingNotesScope();
    ~PostingNotesScope();
    PostingNotesScope(const PostingNotesScope&) = delete;
    PostingNotesScope& operator=(const PostingNotesScope&) = delete;

private:
    int uncaught_;
};
void notePosting(const QString& note);
// The notes collected so far in the running scope (for tests).
QStringList pendingPostingNotes();

// The header fields the line rules below copy into a saved line or its stock movement, or decide
// the line's postings by. A line rule that reads another header field must add it here: the save
// leaves a line that is as it was alone while these are as they were.
const QSet<QString>& headerFieldsReadByLines();

// The header completion before a post (e-document address and identifiers, currency fields of a
// document not priced in a currency, amount in words, state key): exposed for the save engine.
void completeHeader(core::TData& data, db::Table& header);

// The grand total in words as the header keeps it (YAZIYLA_GENTOP): `amountText` is the total as
// "0.00;-0.00" shows it.
QString grandTotalInWords(const QString& amountText, const QString& ownSymbol, const QString& smallUnit);
// The e-document address line (E_ADRES) of the address parts.
QString eDocumentAddress(const db::Table& header);

} // namespace invoices
