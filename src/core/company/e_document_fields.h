#pragma once

// The electronic-document fields of a company row (`isyeri`): the next document number of each of
// the five document kinds and the defaults the company card's e-document page writes.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Table;
}

namespace core {

// "E_FATURA", "E_ARSIV", "E_ARSIV_INT", "E_IRSALIYE", "E_MUSTAHSIL".
const QStringList& eDocumentKinds();

// The next document number: the series-and-year prefix followed by the sequence number as plain
// text, padded on the left with "0" to `digits` characters when shorter (never cut). A null
// number gives no digits, a null or non-positive width no padding.
QString nextDocumentNumber(const QString& seriesYear, const QVariant& number, const QVariant& digits);

// Recomputes <kind>_VERILECEKNO of the current row (in edit or insert state) from its
// <kind>_SERI_YIL, <kind>_SIRANO and <kind>_BASAMAK.
void recomputeNextDocumentNumber(db::Table& isyeri, const QString& kind);

// True when the e-document page should write its defaults: no integrator code and no e-invoice
// series yet (so defaults written once, or a series the user typed, are never overwritten).
bool eDocumentDefaultsDue(const db::Table& isyeri);

// Writes the defaults into the current row (in edit or insert state): for e-invoice, e-archive and
// internet-sale e-archive the kind not in use and numbered by hand, series "---" followed by the
// given year ("---2026"), number 1, nine digits, profile "TEMELFATURA" (e-invoice) or
// "EARSIVFATURA", type code "SATIS". The integrator code, user name and password are left as they
// are (empty): the user enters them.
void writeEDocumentDefaults(db::Table& isyeri, int year);

} // namespace core
