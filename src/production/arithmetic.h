#pragma once

// The arithmetic of a production, computed from its inputs in explicit calls: one part row from
// its inputs (by the input that changed), the totals of the production from its rows and header,
// the two rates held equal to the rate the company's documents use, and the prices the postings
// derive (a part's movement price, the product card's purchase price, a part's price taken from
// its card). The totals are kept at the company's decimals of their currency and a price turned at
// a rate at core::kPriceDecimals; the unit costs and the other prices keep their precision. Every
// division by a quantity, by the net quantity or by a rate that is 0 gives 0.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "documents/line_arithmetic.h"
#include "documents/state_words.h"

namespace production {

using documents::afterDiscount;
using documents::safeDivide;

// ---- one part row ----------------------------------------------------------------------------

// A part row is a document line (documents/line_arithmetic.h): the production's currency is its
// DVZ_SIMGE with the rates DVZ_ALIS_KURU and DVZ_SATIS_KURU.
using RowInput = documents::LineInput;
using RowInputs = documents::LineInputs;
using ProductionCurrency = documents::DocumentCurrency;
using RowValues = documents::LineValues;

inline RowValues computeRow(const RowInputs& inputs, const ProductionCurrency& currency, RowInput changed)
{
    return documents::computeLine(inputs, currency, changed);
}

// ---- totals ----------------------------------------------------------------------------------

// One part row as the totals read it.
struct TotalsRow {
    double ownGross = 0.0;     // KPB_TUTARI
    double foreignGross = 0.0; // DVZ_TUTARI
    double discount = 0.0;     // ISK_YUZDE
    double vat = 0.0;          // KDV_YUZDE
    double ownNet = 0.0;       // KPB_STR_TOP
    double foreignNet = 0.0;   // DVZ_STR_TOP
    double quantity = 0.0;     // MIKTAR
};

// The row being typed: its current values, and its stored version when it is an edit of a
// posted row (which it replaces in the sums).
struct EditedRow {
    TotalsRow current;
    std::optional<TotalsRow> stored;
};

struct TotalsHeader {
    bool vatIncluded = true;         // KDV_DHL_HRC is "Dahil" (a to z upper-cased)
    double produced = 0.0;           // UR_STOKMIKTARI, waste included
    double waste = 0.0;              // UR_STOKFIRESI
    bool wasteExcluded = false;      // LOGICAL10 "Fire Hariç": unit cost over the whole quantity
    bool labourInCost = false;       // MALIYETE_ISCILIK_DAHIL
    double ownLabourPrice = 0.0;     // KPB_ISCILIK_FIYAT
    double foreignLabourPrice = 0.0; // DVZ_ISCILIK_FIYAT
    core::MoneyDecimals decimals;    // the amounts are kept at these (core::moneyDecimals)
};

struct Totals {
    double ownGross = 0.0, foreignGross = 0.0;       // UR_KPB_ARATOPLAM, UR_DVZ_ARATOPLAM
    double ownDiscount = 0.0, foreignDiscount = 0.0; // the row discounts
    double ownVat = 0.0, foreignVat = 0.0;           // UR_KPB_KDVTUTAR, UR_DVZ_KDVTUTAR
    double ownLabour = 0.0, foreignLabour = 0.0;     // KPB_ISCILIK_TUTAR, DVZ_ISCILIK_TUTAR
    double ownCost = 0.0, foreignCost = 0.0;         // UR_KPB_GENELMALIYET, UR_DVZ_GENELMALIYET
    double ownUnitCost = 0.0, foreignUnitCost = 0.0; // UR_KPB_BIRIMMALIYET, UR_DVZ_BIRIMMALIYET
    double partQuantity = 0.0;                       // Σ MIKTAR
    int rowCount = 0;                                // rows counted (the typed new row too)
};

// The cost includes VAT in both modes (VAT inside a "Dahil" total, on top of a net one); labour is
// paid on the whole produced quantity and enters the cost when asked; the unit cost divides by
// the produced quantity ("Fire Hariç") or by the quantity less the waste ("Fire Dahil"), 0 when
// that divisor is 0.
Totals computeTotals(const std::vector<TotalsRow>& rows, const std::optional<EditedRow>& edited,
                     const TotalsHeader& header);

// The stored part rows summed for one VAT mode, in their order: what computeTotals adds the
// edited row to. A rule that keeps the rows while they stay keeps their sums too, and a field
// typed into one row then costs the same whatever the number of rows.
struct PartSums {
    bool vatIncluded = true;
    int rowCount = 0;
    double ownGross = 0, foreignGross = 0;
    double ownDiscount = 0, foreignDiscount = 0;
    double ownVat = 0, foreignVat = 0;
    double quantity = 0;
};
PartSums sumPartRows(const std::vector<TotalsRow>& rows, bool vatIncluded);
// `row` added after the rows `sums` holds: the sums then are exactly sumPartRows of the rows with
// `row` appended.
void addPartRow(PartSums& sums, const TotalsRow& row);
// The same totals as above from the rows' sums (`stored.vatIncluded` is the header's mode).
Totals computeTotals(const PartSums& stored, const std::optional<EditedRow>& edited, const TotalsHeader& header);

// ---- rates -----------------------------------------------------------------------------------

// The rate the company's documents use (i_ayar FATURADA_DOVIZ_KURU): "ALIS", "SATIS" or anything
// else (the rates stay as typed).
enum class RateChoice { Buying, Selling, AsTyped };
RateChoice rateChoiceOf(const QString& setting);

struct Rates {
    double buying = 0.0;
    double selling = 0.0;
};
// The two rates after one was typed: both become the chosen one ("ALIS" the buying, "SATIS" the
// selling), whichever was typed; AsTyped leaves them.
Rates equaliseRates(Rates typed, RateChoice choice);
// Whether a change of this rate reprices the rows: only the rate the setting names.
bool rateReprices(bool buyingChanged, RateChoice choice);

// The labour price in the other currency: own = foreign × buying, foreign = own ÷ selling, at
// core::kPriceDecimals.
double ownFromForeign(double foreign, double buying);
double foreignFromOwn(double own, double selling);

// ---- prices of the postings and the pickers --------------------------------------------------

// A part movement's unit price: the row total after discount per piece (the total itself when the
// quantity is not above 0), with VAT added when the production's prices exclude it.
double partMovementPrice(double rowNet, double quantity, double vat, bool pricesExcludeVat);

// The product card's purchase price from the production's unit cost (which includes VAT): the
// cost itself for a card whose prices include VAT, else the cost ÷ (purchase VAT + 100) / 100.
double cardPurchasePrice(double unitCost, bool cardIncludesVat, double purchaseVat);

// A card price brought to the production's VAT mode: ÷ f for a card with VAT into a production
// without, × f for a card without VAT into a production with, f = (VAT + 100) / 100.
double vatAdjusted(double price, bool cardIncludesVat, bool productionIncludesVat, double vat);

using documents::currencyFactor;

// ---- state words -----------------------------------------------------------------------------

// Keys of the document state words (fatstate.ini).
using documents::StateKey;
using enum documents::StateKey;

// What a typed state word becomes on the production buffer: compared upper-cased (a to z only)
// with the closed, instalment, cancelled, order, quote and open words in this order, the first
// match as the file spells it; anything else (the return word too) the completed word.
QString chooseStateWord(const QString& typed, const std::function<QString(int)>& word);

// HESAP_PRM: the key of `stored` by exact comparison with the words of keys 1, 2, 3, 4, 5, 6, 66,
// 7 in this order; "0" when none is equal.
QString stateKey(const QString& stored, const std::function<QString(int)>& word);

// What a saved production has after its save, by its state word (compared upper-cased).
struct Postings {
    bool stock = false;  // product, waste and part movements (and the card's purchase price)
    bool labour = false; // the subcontractor's labour movement (when there is a subcontractor)
};
Postings postingsFor(const QString& stored, const std::function<QString(int)>& word);

// Whether the state word is the order word, upper-cased (the partial-production command).
bool isOrderWord(const QString& stored, const std::function<QString(int)>& word);

// ---- names -----------------------------------------------------------------------------------

// The subcontractor's name as the production keeps it: the trade name, followed by " - ", the
// first name, a blank and the surname when either is not empty; cut to 60 characters.
QString subcontractorName(const QString& tradeName, const QString& firstName, const QString& surname);

// The message when a scrap depot is named without a scrap prefix.
QString scrapDepotNameText();

} // namespace production
