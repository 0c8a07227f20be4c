#pragma once

// The accounts' own meaning of the generic fields of their tables (cari: the account cards; c_hrkt:
// the account movements; c_grup: the name lists), as the rules, the imports and the reports read
// them.

namespace accounts::fields {

// ---- account card (cari) -----------------------------------------------------------------------
inline constexpr char kCardSavedBy[] = "ALPHA1";    // the user who added the card
inline constexpr char kCardChangedBy[] = "ALPHA2";  // the user who changed it last
inline constexpr char kIdentityNumber[] = "ALPHA3"; // "TC.Kimlik No"
inline constexpr char kBlackList[] = "LOGICAL1";    // the card is on the black list
inline constexpr char kPerformance[] = "ALPHA7";    // "Performans Notu": "Normal" / "Sorunlu"
inline constexpr char kPriceLevel[] = "NUMBER2";    // which of the stock prices its sales use (1 to 4)
inline constexpr char kPurchaseDiscount[] = "NUMBER1"; // "Alış Faturasında (%)"
inline constexpr char kCardImportBatch[] = "NUMBER5";  // the spreadsheet import batch that made it
inline constexpr char kCardChangedOn[] = "DATE1";      // the moment of the card's last change
inline constexpr char kCardChangedAt[] = "TIME1";
inline constexpr char kLastMovementDate[] = "DATE2"; // the date of its latest movement
inline constexpr char kBankAccountNumber1[] = "ALPHA4"; // "/ Hesap No" of "Banka Adı 1"
inline constexpr char kBankAccountNumber2[] = "ALPHA5"; // "/ Hesap No" of "Banka Adı 2"

// ---- account movement (c_hrkt) -----------------------------------------------------------------
inline constexpr char kMovementSavedBy[] = "ALPHA1";
inline constexpr char kMovementChangedBy[] = "ALPHA2";
inline constexpr char kCollected[] = "LOGICAL1";        // "Tahsil Edildi": the note or cheque is collected
inline constexpr char kCollectedAt[] = "TIME1";         // the time of collection, with VADE_TRH its cash moment
inline constexpr char kBankName[] = "ALPHA7";           // "Banka"
inline constexpr char kAmountCopy[] = "NUMBER4";        // the amount, as the words are made from it
inline constexpr char kAmountInWords[] = "ALPHA10";     // the amount in words
inline constexpr char kMovementImportBatch[] = "NUMBER5"; // "Toplu İşlem No"

// ---- stamps of the other account tables (balances, currencies) -----------------------------------
inline constexpr char kSavedBy[] = "ALPHA1";
inline constexpr char kChangedBy[] = "ALPHA2";

// ---- name lists (c_grup): one table, one column per list ----------------------------------------
inline constexpr char kSizeName[] = "ALPHA1";   // "Beden"
inline constexpr char kColourName[] = "ALPHA2"; // "Renk"
inline constexpr char kDepotName[] = "ALPHA3";  // "Depo" (also the waste depots)
inline constexpr char kBankListName[] = "ALPHA4"; // "Banka"
inline constexpr char kWasteDepot[] = "LOGICAL5"; // the depot is a waste depot
inline constexpr char kListWebShopId[] = "NUMBER5"; // "OpenCard ID": the size's id in the web shop

// ---- report rows the cash book and the movement totals fill ---------------------------------------
inline constexpr char kReportMarker[] = "ALPHA1"; // the run's marker
inline constexpr char kReportKind[] = "ALPHA3";   // the kind of payment of a cash-book group

} // namespace accounts::fields
