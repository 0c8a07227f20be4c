#pragma once

// The line clipboard: invoice lines (and production part rows) copied from one document and pasted
// into another, or one line cloned. A copy is an XML document — root named by the clipboard name,
// one "row_fhrkt" ("row_uhrkt") element per row, one child per data field named by the field name in
// lower case holding the value's text — kept in memory for the program's run under the clipboard
// name, so the sales and the purchase screen share "xml_satis_faturasi_pano".
//
// A paste reads every field but the document's keys and links (AUTO_FHTMPNO, AUTO_FHNO, FATNO,
// CARINO; for production rows AUTO_URHTMPNO, AUTO_UHNO, URNO, CARINO) in field order, each through
// the field's change rules: a Boolean only from a non-empty text, DVZ_FIYATI only from a text that
// is neither empty nor "0", anything else from the text (empty clears it); a text its field refuses
// (no number where a number belongs) leaves no half-filled row behind. The lines work on the
// rows shown through f_hrkt_S (u_hrkt_S); a paste or clone on a saved invoice opens it for editing
// first.
//
// A copy that fails says so and leaves no content behind, so a later paste never pastes an older
// copy; the paste checks the content before it touches the lines and asks once before it replaces
// them.

#include <QString>

namespace core {
class TData;
}

namespace invoices {

// The clipboard names the screens use.
inline const QString kInvoiceContentClipboard = QStringLiteral("xml_satis_faturasi_pano");
inline const QString kSalesLineClipboard = QStringLiteral("xml_satis_f_hrkt_pano");
inline const QString kPurchaseLineClipboard = QStringLiteral("xml_alis_f_hrkt_pano");
inline const QString kProductionLineClipboard = QStringLiteral("xml_satis_u_hrkt_pano");

bool fatura_satirlarini_xmle_kopyala(core::TData& data, const QString& name);
void fatura_satirlarini_xmlden_yapistir(core::TData& data, const QString& name);
bool fatura_satirini_xmle_kopyala(core::TData& data, const QString& name);
void fatura_satirini_xmlden_klonla(core::TData& data, const QString& name);
bool uretim_satirini_xmle_kopyala(core::TData& data, const QString& name);
void uretim_satirini_xmlden_klonla(core::TData& data, const QString& name);

// The screens' commands: "Fatura İçeriğini Kopyala", "Fatura İçeriğini Yapıştır" (then the last
// prices when the paste option is on) and the clone button "Aktif Satırı Clonla".
bool copyInvoiceContent(core::TData& data);
void pasteInvoiceContent(core::TData& data);
void cloneCurrentLine(core::TData& data, const QString& name);

// The text of a copy kept under `name` (empty when there is none), for tests.
QByteArray clipboardContent(const QString& name);

} // namespace invoices
