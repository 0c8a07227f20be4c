#pragma once

// The posting of saved invoices: the rules of `fatura` and `f_hrkt` that complete a header before
// it is stored, write the invoice's account movement (and, for a paid invoice, its counter-movement)
// and each line's stock movement as the state word allows, update the stock card's purchase price
// from purchase invoices, advance the document counters after a sale, and remove everything an
// invoice wrote when it is deleted. The movements are written through the account and stock
// movement views with their own rules, which recompute the balances.

#include <QSet>
#include <QString>
#include <QStringList>

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace invoices {

void installPostingRules(core::TData& data);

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
