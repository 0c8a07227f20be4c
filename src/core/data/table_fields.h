#pragma once

// The meaning of the generic fields of the tables the core keeps (the companies of the data root,
// the active company, the units, the user rights) and of the invoice totals the table walk formats,
// as the core's rules read them. The settings tables have theirs beside their readers
// (core/settings).

namespace core {

// ---- companies (isyeri) and the active company (aktif) ------------------------------------------
namespace company_row_fields {
inline constexpr char kWarningLine[] = "ALPHA5";       // "Uyarı Bilgisi": the line under the company's name
inline constexpr char kActiveWarningLine[] = "ALPHA7"; // aktif's copy of the active company's line
inline constexpr char kShortName[] = "ALPHA4";         // "İşyeri Kısa Adı": the company's short name for labels
inline constexpr char kSecondNote[] = "MEMO1";         // "Not 2" of the bank accounts page
// "Sık Kullanılanlar": the nine frequently used web addresses, number 1 first (ALPHA14 is also the
// branch transfer's send folder).
inline constexpr const char* kFavouriteAddresses[] = {"ALPHA14", "ALPHA13", "ALPHA12", "ALPHA11", "ALPHA10",
                                                      "ALPHA9",  "ALPHA8",  "ALPHA7",  "ALPHA6"};
} // namespace company_row_fields

// ---- the record stamps most tables keep -------------------------------------------------------------
namespace record_stamp_fields {
inline constexpr char kSavedBy[] = "ALPHA1";   // "Kaydı Ekleyen": the user who added the record
inline constexpr char kChangedBy[] = "ALPHA2"; // "Kaydı Düzenleyen": the user who changed it last
} // namespace record_stamp_fields

// ---- units (s_birim) ----------------------------------------------------------------------------
namespace unit_fields {
inline constexpr char kUblCode[] = "ALPHA3";  // the unit's code on electronic documents ("C62")
inline constexpr char kUblLabel[] = "ALPHA4"; // the unit's name on electronic documents
} // namespace unit_fields

// ---- user rights (yetki) ------------------------------------------------------------------------
namespace right_fields {
inline constexpr char kPurchaseInvoiceMenu[] = "LOGICAL39"; // the purchase invoices' menu command
inline constexpr char kSalesInvoiceMenu[] = "LOGICAL40";    // the sales invoices' menu command
} // namespace right_fields

// ---- invoice header (fatura) totals the table walk shows with two decimals -----------------------
namespace invoice_total_fields {
inline constexpr char kVat1[] = "NUMBER1"; // the VAT amounts of the three VAT buckets
inline constexpr char kVat2[] = "NUMBER2";
inline constexpr char kVat3[] = "NUMBER3";
inline constexpr char kOwnNetSubtotal[] = "NUMBER5";     // the subtotal after discounts, own currency
inline constexpr char kForeignNetSubtotal[] = "NUMBER7"; // ... in the invoice's currency
} // namespace invoice_total_fields

} // namespace core
