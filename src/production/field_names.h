#pragma once

// The production's own meaning of the generic fields of its tables (uretim, u_tmp: the header;
// u_hrkt, uh_tmp: the part rows) and of those it writes elsewhere, as the engine, the rules and the
// postings read them.

namespace production::fields {

// ---- header ----------------------------------------------------------------------------------
inline constexpr char kSavedBy[] = "ALPHA1";          // the user who saved the production first
inline constexpr char kChangedBy[] = "ALPHA2";        // the user who saved it last
inline constexpr char kMovementNote[] = "ALPHA8";     // the note its stock movements carry (ACIKLAMA)
inline constexpr char kWasteExcluded[] = "LOGICAL10"; // "Fire Hariç": unit cost over the whole quantity
// A copy of the company setting "Fatura Altı İskonto Yapılırken Ürün İskontosunu Dikkate Alma" taken
// when the production is made; no production rule reads it.
inline constexpr char kDiscountOnGross[] = "LOGICAL1";
inline constexpr char kNote[] = "MEMO1"; // the production's note

// ---- part row --------------------------------------------------------------------------------
inline constexpr char kRowSavedBy[] = "ALPHA1";   // the user who added the row
inline constexpr char kRowChangedBy[] = "ALPHA2"; // the user who changed it last
inline constexpr char kRowOrder[] = "LOGICAL5";   // a row of a production in the order state

// ---- bill of materials (ur_plan) ---------------------------------------------------------------
inline constexpr char kPlanUnitPrice[] = "NUMBER1"; // the part's own-currency purchase price with VAT
inline constexpr char kPlanAmount[] = "NUMBER2";    // that price × KULLANILACAK_MIKTAR

// ---- the production list's subtotal rows (ru_tmp) ----------------------------------------------
inline constexpr char kListSplitVat[] = "NUMBER1";      // the own-currency VAT of the splits
inline constexpr char kListProductionVat[] = "NUMBER2"; // the own-currency VAT of the productions

// ---- the order delivery results (table_2): one row per subcontractor, product and order ----------
inline constexpr char kCompletionSubcontractor[] = "NUMBER1";     // AUTO_CARINO of the subcontractor
inline constexpr char kCompletionStock[] = "NUMBER2";             // AUTO_STOKNO of the product
inline constexpr char kCompletionOrderNo[] = "ALPHA32";           // "SİPARİŞ NO"
inline constexpr char kCompletionUnit[] = "ALPHA33";              // "BIRIMI"
inline constexpr char kCompletionSubcontractorName[] = "ALPHA34"; // "FASONCU BİLGİSİ"
inline constexpr char kCompletionStockName[] = "ALPHA35";         // "STOK CİNSİ"
inline constexpr char kCompletionOrdered[] = "NUMBER3";           // "SİPARİŞ MİKTAR TOPLAMI"
inline constexpr char kCompletionOrders[] = "NUMBER4";            // "SİPARİŞ SAYISI"
inline constexpr char kCompletionReceived[] = "NUMBER6";          // "GELEN MİKTAR TOPLAMI"
inline constexpr char kCompletionDeliveries[] = "NUMBER7";        // "GELEN PARTİ"
inline constexpr char kCompletionOutstanding[] = "NUMBER8";       // "TEDARİKÇİDE KALAN"
inline constexpr char kCompletionOnHand[] = "NUMBER9";            // "İŞYERİMİZDE KALAN"
inline constexpr char kCompletionScrap[] = "NUMBER10";            // "FİRE TOPLAMI"
inline constexpr char kCompletionPercent[] = "NUMBER19";          // "GELEN (%)"

// ---- the stock movements it writes (s_hrkt) ---------------------------------------------------
inline constexpr char kWasteMovement[] = "LOGICAL5"; // the waste's movement (not the product's)

// ---- the invoice defaults it reads (dty_ayar) --------------------------------------------------
inline constexpr char kDefaultCurrencyOn[] = "LOGICAL3";        // new productions are priced in a currency
inline constexpr char kDefaultCurrency[] = "ALPHA5";            // that currency's symbol
inline constexpr char kDefaultAccountInCurrency[] = "LOGICAL5"; // their C_HESAP is on
inline constexpr char kDefaultVatModeOn[] = "LOGICAL9";         // new productions take the VAT mode below
inline constexpr char kDefaultVatMode[] = "ALPHA3";             // "Dahil" / "Hariç"

} // namespace production::fields
