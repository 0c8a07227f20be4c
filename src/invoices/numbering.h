#pragma once

// Entry types (GIRIS_TURU) and the numbers of a sales document: the invoice number FAT_NO, the
// waybill number IRS_NO and the e-document number E_ID, offered from the counters of the company
// settings (F_VERILECEKNO, NUMBER15) and of the active company's e-document series, and advanced
// once a document that uses them is saved. Pure rules over texts and numbers; the header rules
// apply them to the buffer and the settings rows.

#include <QString>
#include <optional>

namespace invoices {

// An entry type is an electronic document when its upper-cased text contains "E - ".
bool e_islem_mi(const QString& entryType);

// The e-document series of an electronic entry type: "E_FATURA" for "E - Fatura" and
// "E - Fatura İnt. Satışı", "E_ARSIV", "E_ARSIV_INT", "E_IRSALIYE", "E_MUSTAHSIL"; empty for any
// other type.
QString eDocumentSeries(const QString& entryType);

struct DocumentNumbers {
    QString fatNo; // FAT_NO
    QString irsNo; // IRS_NO
    QString eId;   // E_ID
    bool operator==(const DocumentNumbers&) const = default;
};

// The counters as texts ("" for an empty counter, which offers nothing).
struct NumberCounters {
    QString nextInvoice; // F_VERILECEKNO
    QString nextWaybill; // NUMBER15
    // The series of the entry type (electronic types only).
    bool eSeriesAutomatic = false;
    QString eSeriesNext; // <series>_VERILECEKNO
};

// The numbers after the entry type changed to `entryType`. `sent` is true when the document was
// already sent as an e-document (E_SONUCU not empty): it is offered no e-document number.
DocumentNumbers assignNumbers(const QString& entryType, const DocumentNumbers& current, const NumberCounters& counters,
                              bool sent);

// A document number read as a whole number; nothing when it is not one (such a number never
// stops a save, it only cannot move a counter).
std::optional<qint64> wholeNumber(const QString& number);

// Whether saving a sales document of this non-electronic entry type uses up the invoice number: a
// type whose text contains "Fatura", and also no type at all — a new sales document is offered the
// next invoice number before any type is chosen (the batch invoice never chooses one), so saving it
// under that number must move the counter on, or the next document is offered the same number.
bool entryTypeUsesInvoiceNumber(const QString& entryType);

// The next invoice number after a saved invoice numbered `fatNo`: the number + 1 when the counter
// is above 0 and the number is not lower than it; nothing when the counter stays.
std::optional<double> advancedInvoiceCounter(const QString& fatNo, std::optional<double> counter);
// The next waybill number after a saved waybill numbered `irsNo` (an empty counter stays).
std::optional<double> advancedWaybillCounter(const QString& irsNo, std::optional<double> counter);
// Whether the e-document series' running number moves after a saved document with `eId`: the
// series is automatic, its running number is not empty and `eId` is not lower than the series'
// next number in text order.
bool eSeriesAdvances(const QString& eId, bool automatic, bool runningNumberSet, const QString& seriesNext);

} // namespace invoices
