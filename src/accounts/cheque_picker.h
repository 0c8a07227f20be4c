#pragma once

// The query behind the cheque and bond picker (Tcek_senet_sorgu_F): the cheques or bonds in hand
// over all accounts (ceksenet_sorgu_Q: received documents of the kind, not collected, whose number
// stands on no given document of the kind), its orders by criterion and the positioning on a typed
// beginning.

#include <QString>
#include <QStringList>

namespace db {
class Query;
}

namespace accounts {

// The picker's criteria in the order of C_BUL_DEFAULTINDEXI: "Adı Soyadı", "Ticari Ünvanı",
// "Evrak Numarası", "Özel Kodu".
QStringList chequeCriterionCaptions();
// The field a criterion searches (empty for a position naming none).
QString chequeCriterionField(int position);

// Opens `query` for the document word ("ÇEK" or "SENET") in the order of the criterion at
// `position` (the stored default order when the position names none).
void openChequeQuery(db::Query& query, const QString& word, int position);

// Moves `query` to its first row whose criterion field starts with `text`, Turkish case ignored;
// false (the row unchanged) when none does or the position names no criterion.
bool locateChequePrefix(db::Query& query, int position, const QString& text);

} // namespace accounts
