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
inline constexpr char kCardPostedOn[] = "DATE1";    // the moment of the card's latest post (never moved
inline constexpr char kCardPostedAt[] = "TIME1";    // backwards); the branch transfer selects cards by it
// A spare text of the card that the stock finder lists as its " Barkodu" column.
inline constexpr char kCardBarcodeText[] = "ALPHA4";

// ---- stock movement (s_hrkt) -------------------------------------------------------------------
inline constexpr char kMovementSavedBy[] = "ALPHA1";
inline constexpr char kMovementChangedBy[] = "ALPHA2";
// "Evrak Tahsil Edilmiştir." (the document is collected), as the movement screen shows it; a new
// movement starts with it off.
inline constexpr char kMovementCollected[] = "LOGICAL1";
// Set by the invoice posting from its line's return flag: the row stays out of the average price.
inline constexpr char kMovementReturn[] = "LOGICAL2";
// "Fire Mi": the waste's movement of a production (not the product's).
inline constexpr char kMovementWaste[] = "LOGICAL5";
// The movement report's running balance after each movement, written only by that report's
// carried-over view: "D.Toplam" and, in the second unit, "D2.Toplam".
inline constexpr char kMovementRunningTotal[] = "NUMBER6";
inline constexpr char kMovementRunningTotal2[] = "NUMBER5";

// ---- variant rows (sh_bky) ---------------------------------------------------------------------
inline constexpr char kVariantCustomerOrders[] = "NUMBER4"; // "SİPARİŞ MİK. -MÜŞTERİ": open sales orders
inline constexpr char kVariantSupplierOrders[] = "NUMBER5"; // "SİPARİŞ MİK. -TEDARİKÇİ": open purchase orders
// The cumulative carried-over quantity up to this variant row, written by the movement report's
// carried-over view: "D.Toplam" and, in the second unit, "D2.Toplam".
inline constexpr char kVariantCarriedTotal[] = "NUMBER3";
inline constexpr char kVariantCarriedTotal2[] = "NUMBER2";

// ---- stock groups (s_grup) and wholesalers (s_toptanci) ---------------------------------------------
inline constexpr char kStockGroupWebShopId[] = "NUMBER4"; // "Opencard_ID": the group's category in the web shop
inline constexpr char kWholesalerRemark[] = "ALPHA5";     // "Açıklama"

// ---- barcode (s_barkod) ------------------------------------------------------------------------
inline constexpr char kBarcodeVariantRow[] = "NUMBER1";   // AUTO_SH_AYRINTINO of its variant row; -1: the card's own
inline constexpr char kBarcodeVariantFields[] = "ALPHA2"; // which variant fields it stands for ("BEDEN, RENK")
inline constexpr char kBarcodeDescription[] = "ALPHA3";   // "GENEL BARKOD" or the variant's description

// ---- report rows --------------------------------------------------------------------------------
// The movement report's subtotals (sh_tmp).
inline constexpr char kSubtotalSecondUnitIn[] = "NUMBER1";  // "Top.Giren Miktar-2"
inline constexpr char kSubtotalSecondUnitOut[] = "NUMBER2"; // "Top.Çıkan Miktar-2"
// The card list's in-and-out totals (sb_tmp).
inline constexpr char kTotalRemaining[] = "NUMBER1";           // in less out
inline constexpr char kTotalSecondUnitIn[] = "NUMBER2";        // in, second unit
inline constexpr char kTotalSecondUnitOut[] = "NUMBER3";       // out, second unit
inline constexpr char kTotalSecondUnitRemaining[] = "NUMBER4"; // in less out, second unit
// The grouped movement rows (sg_hrkt).
inline constexpr char kGroupUnit[] = "ALPHA5"; // the stock's unit (per stock; empty per group), shown untitled
inline constexpr char kGroupSecondUnitOut[] = "NUMBER1"; // "Çıkış 2.Birim Toplamı"
inline constexpr char kGroupSecondUnitIn[] =
    "NUMBER2"; // "Giriş 2.Birim Toplamı"; an order's line takes it as its special code
inline constexpr char kGroupInPrice[] = "NUMBER3";   // "Giriş Fiyatlandırması": the purchase price
inline constexpr char kGroupOutPrice[] = "NUMBER4";  // the price of what went out
inline constexpr char kGroupInAmount[] = "NUMBER5";  // "Giriş Fiyatlandırma Topl.": quantity in × price
inline constexpr char kGroupOutAmount[] = "NUMBER6"; // quantity out × price

// ---- label rows (the label sheets) ---------------------------------------------------------------
inline constexpr char kLabelStockNo[] = "NUMBER10";  // AUTO_STOKNO of the labelled card
inline constexpr char kLabelVariantNo[] = "NUMBER9"; // its variant row; -1: the card itself

// ---- the company as a label shows it (isyeri) ----------------------------------------------------
inline constexpr char kCompanyLabelName[] = "ALPHA4"; // the company's short name for labels

} // namespace stock::fields
