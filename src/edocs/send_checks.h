#pragma once

// The checks of the sales invoice's e-document command, run before the e-document screen is
// created: the first that fails refuses the command with its message (warning icon). The invoice
// is read as stored (the screen refuses the command while the invoice is being edited).

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace db {
class Database;
}

namespace edocs {

struct SendRefusal {
    QString title;
    QString text;
    int line = -1;                 // the line to make current (0-based), -1 none
    bool showSpecialPanel = false; // slide the header to "ÖZEL" (internet-sale fields)
};

// The checks on the invoice's content, in the command's order, before it asks to save: lines, their
// e-unit codes (`units`, with the lines' unit names `unitNames`), tax number, title or first and last
// name, the internet-sale fields. `header` holds VNUMARA, TICUNV, SAHIS_FIRMA, ADI, SOYADI,
// GIRIS_TURU, E_INTSATIS_ODEMETARIHI, E_INTSATIS_ODEMETIPI and E_INTSATIS_WEBADRES as texts (as
// the screen shows them). nullopt when they pass.
std::optional<SendRefusal> contentRefusal(const QVariantMap& header, const QStringList& units,
                                          const QStringList& unitNames);

// nullopt when the invoice `fatno` may go to the e-document screen: the content checks on the
// stored invoice, the seller (the active company of `root`: sellerRefusal), then its UUID, not
// cancelled, no withholding, then its amounts as the e-document would state them (amountsRefusal,
// and what computeDocumentAmounts refuses). `cancelledWord` is the company's state word of a
// cancelled document (key 6).
std::optional<SendRefusal> sendRefusal(const db::Database& company, const db::Database& root, double fatno,
                                       const QString& cancelledWord);

// The Turkish text that refuses a seller UBL-TR cannot name, nullopt when it may go: every
// e-invoice carries the seller's block (AccountingSupplierParty) with its tax or identity number,
// the company's "Vergi No / TC Kimlik No" (E_VERGINO) of its "E - Bilgiler". The builder refuses
// such an invoice before it writes anything, and sendRefusal before the e-document screen opens.
std::optional<QString> sellerRefusal(const QString& sellerTaxNumber);

struct DocumentAmounts;

// The Turkish text that refuses amounts GİB would reject, nullopt when they may go: a VAT rate
// above 0 whose VAT comes to 0,00 at the kuruş (its subtotal would state TaxAmount 0 without an
// exemption reason, which GİB's rules refuse). The builder refuses such an invoice before it
// writes anything, and sendRefusal before the e-document screen opens.
std::optional<QString> amountsRefusal(const DocumentAmounts& amounts);

// The invoice's fields the e-document screen shows and uses.
struct InvoiceEDocFields {
    double fatno = 0;
    QString taxNumber; // VNUMARA
    QString entryType; // GIRIS_TURU
    QString uuid;      // E_UUID
    QString result;    // E_SONUCU
    bool found = false;
};
InvoiceEDocFields readInvoiceEDocFields(const db::Database& company, double fatno);

} // namespace edocs
