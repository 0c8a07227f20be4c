#pragma once

// The invoice's own meaning of the generic fields of its tables (fatura, f_tmp: the header;
// f_hrkt, fh_tmp: the lines), as the engine, the rules and the postings read them.

namespace invoices::fields {

// ---- header ----------------------------------------------------------------------------------
inline constexpr char kSavedBy[] = "ALPHA1";             // the user who saved the invoice first
inline constexpr char kChangedBy[] = "ALPHA2";           // the user who saved it last
inline constexpr char kItemList[] = "ALPHA8";            // the lines' items, the movements' note
inline constexpr char kWithholdingRate[] = "ALPHA6";     // the withholding rate as typed ("5/10")
inline constexpr char kDiscountOnGross[] = "LOGICAL1";   // the invoice discount is taken before VAT
inline constexpr char kWithholding[] = "LOGICAL2";       // VAT withholding applies
inline constexpr char kPostsToAccount[] = "LOGICAL3";    // a return posts to the account
inline constexpr char kPostsToStock[] = "LOGICAL4";      // a return posts to stock
inline constexpr char kAmountInWords[] = "NUMBER4";      // the own total, shown in words
inline constexpr char kOwnNetSubtotal[] = "NUMBER5";     // the own subtotal after discounts
inline constexpr char kForeignNetSubtotal[] = "NUMBER7"; // the foreign subtotal after discounts
inline constexpr char kWithheld[] = "NUMBER8";           // the VAT withheld

// ---- line ------------------------------------------------------------------------------------
inline constexpr char kLineReturn[] = "LOGICAL1";     // a returned item (its stock movement's LOGICAL2)
inline constexpr char kLineOrder[] = "LOGICAL5";      // a line of an invoice in the order state
inline constexpr char kLineCashPercent[] = "NUMBER5"; // the share of the line paid in cash (100)
inline constexpr char kLineSavedBy[] = "ALPHA1";      // "Kaydı Ekleyen": the user who added the line
inline constexpr char kLineChangedBy[] = "ALPHA2";    // "Kaydı Düzenleyen": the user who changed it last

// ---- header: the VAT buckets and the batch invoice ----------------------------------------------
inline constexpr char kVatRate1[] = "ALPHA3";       // the VAT rate of bucket 1
inline constexpr char kVatRate2[] = "ALPHA4";       // ... of bucket 2
inline constexpr char kVatRate3[] = "ALPHA5";       // ... of bucket 3
inline constexpr char kVat1[] = "NUMBER1";          // the VAT amount of bucket 1
inline constexpr char kVat2[] = "NUMBER2";          // ... of bucket 2
inline constexpr char kVat3[] = "NUMBER3";          // ... of bucket 3
inline constexpr char kMadeByBatch[] = "LOGICAL5";  // made by the batch invoice
inline constexpr char kBatchWaybills[] = "ALPHA10"; // the note the batch invoice gives: its waybill numbers

// ---- report rows: the invoice list's subtotals (rf_tmp) -------------------------------------------
inline constexpr char kListSalesVat[] = "NUMBER1";    // "Satış KDV'leri Kpb.Toplamı"
inline constexpr char kListPurchaseVat[] = "NUMBER2"; // "Alış KDV'leri Kpb.Toplamı"
inline constexpr char kListCashShare[] = "NUMBER3";   // "Nakit % Kpb. Alt Toplamı"
inline constexpr char kListCreditShare[] = "NUMBER4"; // "Vadeli % Kpb. Alt Toplamı"

// ---- report rows: the profit and loss subtotals (rfh_tmp) ------------------------------------------
inline constexpr char kProfitAmount[] = "NUMBER1"; // "Kar - Zarar Tutarları Toplamı" (never negative)
inline constexpr char kProfitWord[] = "ALPHA1";    // "Kar / Zarar"

} // namespace invoices::fields
