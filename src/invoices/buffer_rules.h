#pragma once

// The rules of the invoice being edited in the buffers: the header buffer f_tmp (state word,
// group, account, entry type, currency and rates, VAT mode, footer discount, standard VAT,
// withholding) and the line buffer fh_tmp (defaults of a new line, the line arithmetic, name-list
// checks, stamps and the variant check), and the footer recomputation they end in. All of them
// stand aside while the buffer engine loads or saves (fatura_tamponu_islemde).

#include <QString>

#include "invoices/line_arithmetic.h"
#include "invoices/recalculation.h"

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace invoices {

void installBufferRules(core::TData& data);

// fatura_altini_hesapla: the whole footer of f_tmp from the lines of fh_tmp; a line requester
// (the running owner, unless told otherwise) also counts the line being typed.
void fatura_altini_hesapla(core::TData& data);
void recomputeFooter(core::TData& data, Requester who);

// The line rule on the current line of fh_tmp, as if `changed` had just been typed: the line's
// amounts, its price in the other currency, and (as owner) the footer.
void recalculateLine(core::TData& data, LineInput changed);

// The current line of fh_tmp given these prices and priced again under the header's currency and
// rates, as a change of the header's currency prices every line: a line kept in the document's
// currency is led by its foreign price (when not 0), any other by its own price; its amounts and
// (as owner) the footer follow. The line clipboard prices each pasted line so.
void repriceCurrentLine(core::TData& data, double ownPrice, double foreignPrice);

// fatura_giris_turune_gore_numara_atamasi: the numbers of the header reached through fatura_S
// for its entry type (only while the sales screen is open, no batch invoice is built, the engine
// is idle and the header is being edited).
void fatura_giris_turune_gore_numara_atamasi(core::TData& data, const QString& entryType);

// The header reached through fatura_S: the header buffer while an invoice is edited, else the
// saved header.
db::Table& headerOfSource(core::TData& data);

// The line buffer's current line put into edit (with the program's permit of the edit).
void editCurrentLine(core::TData& data);
// The header buffer put into edit (with the program's permit of the edit).
void editHeaderBuffer(core::TData& data);

} // namespace invoices
