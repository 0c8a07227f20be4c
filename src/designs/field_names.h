#pragma once

// The designs' own meaning of the generic fields of their tables (f_dzyn: a print design; its
// objects: the boxes placed on it), as the store, the renderer and the layout read them.

namespace designs::fields {

// ---- design (f_dzyn) ---------------------------------------------------------------------------
inline constexpr char kTopMargin[] = "NUMBER1";   // millimetres
inline constexpr char kLeftMargin[] = "NUMBER2";  // millimetres
inline constexpr char kPaperSize[] = "ALPHA7";    // "A4", "A5", "Custom" ...
inline constexpr char kOrientation[] = "ALPHA8";  // "Dikey" / "Yatay"
inline constexpr char kOutputBin[] = "ALPHA9";    // "Auto" ...
inline constexpr char kLayoutFile[] = "ALPHA10";  // the file name of its saved layout
inline constexpr char kUsesLayoutFile[] = "LOGICAL25"; // printed from its saved layout file
// "Sayfa Sonu Çubuğu, Sayfa Sonunda Olsun": cleared with the others; nothing reads it
inline constexpr char kUnusedBandSwitch[] = "LOGICAL26";
inline constexpr char kPageEndBar[] = "LOGICAL27";         // a page-end bar on every page
inline constexpr char kGroupEndBarAtFoot[] = "LOGICAL28";  // the group-end bar at the foot of the page
inline constexpr char kGroupEndBar[] = "LOGICAL29";        // a group-end bar after the lines
inline constexpr char kSummaryFollowsLines[] = "LOGICAL30"; // the bottom band follows the lines (not at the page's foot)
inline constexpr char kChangedOn[] = "DATE1";               // the moment of the design's last change
inline constexpr char kChangedAt[] = "TIME1";
inline constexpr char kLayoutFileMadeOn[] = "DATE2"; // "Son Güncelleme": the moment its layout file was last made
inline constexpr char kLayoutFileMadeAt[] = "TIME2";

// ---- design object ------------------------------------------------------------------------------
inline constexpr char kFrameLeft[] = "LOGICAL1";
inline constexpr char kFrameTop[] = "LOGICAL2";
inline constexpr char kFrameBottom[] = "LOGICAL3";
inline constexpr char kFrameRight[] = "LOGICAL4";
inline constexpr char kThickFrame[] = "LOGICAL5"; // the frame is 2 px wide

// ---- the invoice as a printed design reads it (fatura, f_hrkt) -----------------------------------
inline constexpr char kInvoiceWithheld[] = "NUMBER8"; // the VAT withheld ("Tevkifat Tutarı")
inline constexpr char kLineReturn[] = "LOGICAL1";     // a returned item

} // namespace designs::fields
