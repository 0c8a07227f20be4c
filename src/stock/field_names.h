#pragma once

// The stock's own meaning of the generic fields of its tables (stok: the stock cards; s_barkod:
// the barcodes; the label rows), as the rules, the imports and the lists read them.

namespace stock::fields {

// ---- stock card (stok) -------------------------------------------------------------------------
inline constexpr char kCardSavedBy[] = "ALPHA1";    // the user who added the card
inline constexpr char kCardChangedBy[] = "ALPHA2";  // the user who changed it last
inline constexpr char kMarkedForOrder[] = "LOGICAL1"; // "Sipariş Et"
inline constexpr char kOrderQuantity[] = "NUMBER1";   // "Sipariş Adedi"
inline constexpr char kEarlyExpiryWarning[] = "LOGICAL2"; // warn before the expiry date ...
inline constexpr char kEarlyExpiryDays[] = "NUMBER2";     // ... by this many days (at least 1)
inline constexpr char kProduced[] = "LOGICAL3";     // "Hammadde" / "Üretim": the card is produced
inline constexpr char kPlannedPrice[] = "NUMBER4";  // the price the repricing plans
inline constexpr char kImportBatch[] = "NUMBER5";   // the spreadsheet import batch that made it
inline constexpr char kHiddenOnWeb[] = "LOGICAL5";  // the card is not shown in the web shop

// ---- stock movement (s_hrkt) -------------------------------------------------------------------
inline constexpr char kMovementSavedBy[] = "ALPHA1";
inline constexpr char kMovementChangedBy[] = "ALPHA2";

// ---- barcode (s_barkod) ------------------------------------------------------------------------
inline constexpr char kBarcodeVariantRow[] = "NUMBER1";   // AUTO_SH_AYRINTINO of its variant row; -1: the card's own
inline constexpr char kBarcodeVariantFields[] = "ALPHA2"; // which variant fields it stands for ("BEDEN, RENK")
inline constexpr char kBarcodeDescription[] = "ALPHA3";   // "GENEL BARKOD" or the variant's description

// ---- label rows (the label sheets) ---------------------------------------------------------------
inline constexpr char kLabelStockNo[] = "NUMBER10";  // AUTO_STOKNO of the labelled card
inline constexpr char kLabelVariantNo[] = "NUMBER9"; // its variant row; -1: the card itself

// ---- the company as a label shows it (isyeri) ----------------------------------------------------
inline constexpr char kCompanyLabelName[] = "ALPHA4"; // the company's short name for labels

} // namespace stock::fields
