#pragma once

// What the stock finder (Ts_bul_F) decides without its window: the list order of the search
// criterion and the seek while typing, the choice that keeps the chosen card current in the
// unfiltered list, the settings written back at close, and the scanner entry's barcode lookup —
// the weighed-barcode split, the exact lookup in s_barkod and the values of a variant barcode.
// A scan's outcome is the lookup's result and the finder's choice its StockPick; the finder's
// other flags are in stock/stock_state.h.

#include <QString>
#include <optional>

#include "stock/variant.h"

namespace core {
class TData;
class TData2;
} // namespace core
namespace db {
class Table;
}

namespace stock {

// --- The list ---------------------------------------------------------------------------------

// The search criterion (S_BUL_DEFAULTINDEXI of dty_ayar): 0 "Stok Kodu", 1 "Adı / Cinsi",
// 2 "Grubu", 3 "Türü", 4 "Birimi". A value outside 0..4 reads as 1.
int finderCriterion(core::TData& data);
QString finderIndexName(int criterion); // i_stokkodu, i_cinsi, i_grubu, i_turu, i_birimi
QString finderFieldName(int criterion); // STOKKODU, CINSI, GRUBU, TURU, BIRIMI

// Orders stok_2 by the criterion's index.
void orderFinderList(db::Table& stok_2, int criterion);
// konumlan: goes to the first row at or after `text` in the current index order (Turkish order).
void seekFinderList(db::Table& stok_2, const QString& text);

// Whether the current card of stok_2 is what `text` asks for: with the finder's filter on, any
// card of the narrowed list; otherwise a card whose field of the current criterion begins with the
// text (Turkish case folding). An empty list matches nothing, an empty text any card.
bool finderRowMatches(db::Table& stok_2, const QString& text);
// The notice of a search text that matches no card ("STOK BULUNAMADI").
QString finderNoMatchText(const QString& text);

// TAMAM: when the finder's filter is on, the chosen card's key is kept, the filter dropped and the
// card located again in the unfiltered view; stok_bul_filtre_aktif is cleared.
void keepChoiceUnfiltered(db::Table& stok_2);

// Close: dty_ayar and i_ayar are posted when the finder's controls left them in edit.
void postFinderSettings(core::TData& data);
// Writes "Miktar Alt Gruplarını Otomatik Görüntüle" into prg_ayar.LOGICAL70 and the program's copy
// when it differs from the copy (prg_ayar is opened for the write and closed again).
void writeAutomaticVariantOption(core::TData2& data2, bool on);

// --- The scanner entry ------------------------------------------------------------------------

// The weighed-product barcode settings of i_ayar.
struct WeighedBarcodeSettings {
    bool inUse = false;      // LOGICAL8
    bool allWeighed = false; // LOGICAL9: every barcode is a weighed one, else only those with the prefix
    QString prefix;          // ALPHA6
    int productFirst = 0;    // NUMBER7 .. NUMBER8: the product part (1-based, both included)
    int productLast = 0;
    int quantityFirst = 0; // NUMBER9 .. NUMBER10: the quantity part
    int quantityLast = 0;
    double divisor = 1; // NUMBER11 (0 or blank reads as 1)
};
WeighedBarcodeSettings weighedBarcodeSettings(core::TData& data);

struct WeighedSplit {
    QString code;                 // what is looked up
    bool weighed = false;         // a weighed-product barcode
    double quantity = 0;          // its quantity (weighed and readable only)
    bool quantityReadable = true; // false: the quantity characters are no number
    QString quantityText;         // the quantity characters
};
// barkodakonumlan. All weighed: the code is the first productLast characters. Prefix mode: a text
// beginning with the prefix (case-sensitive) is weighed and its code is the prefix followed by the
// product part; any other text is looked up unchanged. The quantity is the number in the quantity
// part divided by the divisor.
WeighedSplit splitWeighedBarcode(const QString& text, const WeighedBarcodeSettings& settings);

enum class ScanOutcome {
    Found,       // stok_2 stands on the barcode's card
    Unknown,     // no such barcode (or its card is gone)
    Empty,       // nothing to look up
    BadQuantity, // a weighed barcode whose quantity characters are no number: refused
};
struct ScanResult {
    ScanOutcome outcome = ScanOutcome::Empty;
    WeighedSplit split;
    // Found only: the variant a variant barcode names (takeVariantOfBarcode); none for a plain one.
    std::optional<Variant> variant;
    // Found only: a weighed barcode's quantity, for the line the scan makes.
    std::optional<double> weighedQuantity() const;
};
// Looks the scanned text up: the text split, s_barkod_2 searched for the exact code (one indexed
// search), the variant values taken (takeVariantOfBarcode) and stok_2 located on the barcode's card.
ScanResult lookUpBarcode(core::TData& data, const QString& text);

// barkod_alt_kirim_ayikla, on the s_barkod_2 row found. A barcode that names a variant row
// (NUMBER1 > 0) of an existing card whose row still exists positions Data.stok on that card and
// Data.sh_bky on that row and gives the fields its choice (ALPHA2) names, the others empty;
// otherwise it is a plain barcode (none), also when its variant row is gone, so the caller offers
// the picker.
std::optional<Variant> takeVariantOfBarcode(core::TData& data);

// What the stock finder gives back: whether a card was chosen (the current row of Data.stok_2),
// whether its return box was ticked at TAMAM (the line it makes is a return line) and, when a scan
// chose it, the weighed barcode's quantity and the variant the barcode names. All belong to the one
// line the pick makes.
struct StockPick {
    bool chosen = false;
    bool returnLine = false;
    std::optional<double> weighedQuantity = std::nullopt;
    std::optional<Variant> variant = std::nullopt;
};

} // namespace stock
