#pragma once

// The profit and loss of saved sales lines: a line's own sale price against the purchase price its
// stock card holds now.
//
// Per line (lineProfit), only for a sales line with a quantity other than 0 whose stock card
// exists, with k_line = (line VAT % + 100) / 100 and k_card = (card purchase VAT % + 100) / 100:
//   purchase price: the card's price with VAT (as it is when the card's prices include VAT, else
//     × k_card), then × (100 − purchase discount %) / 100 when there is a discount;
//   sale price: the line total ÷ quantity (× k_line when the line's price excludes VAT), then
//     × (100 − the invoice's footer discount %) / 100 when there is one;
//   which prices and which currency:
//     foreign:   the card holds foreign prices, the line is held in the currency and the card's
//                currency is the line's currency (exact): the card's foreign purchase price, the
//                line's foreign total, the card's currency;
//     converted: otherwise, when the card holds foreign prices in a named currency: its foreign
//                purchase price × that currency's selling rate of now (0 without a rate), the
//                line's own-currency total, the own currency;
//     own:       otherwise the card's own-currency purchase price, the line's own-currency total,
//                the own currency;
//   without VAT (company option LOGICAL16): purchase ÷ k_card, sale ÷ k_line;
//   profit = (sale − purchase) × quantity, negative for a loss.
//
// ProfitCalculator serves one run of the report: it reads each stock card once and each
// currency's rate of now once, until reset() (a new listing). It fills the calculated fields of a
// line view (ALIS_MALIYET, ALIS_M_PARABIRIMI, SATIS_MALIYET, SATIS_M_PARABIRIMI, KARTUTARI,
// KARPARABIRIMI; the footer discount from the view's lookup FAT_ALTI_ISK_YUZDE) and sums the
// listed lines of a view per profit currency (profitSubtotals) in one pass over the rows.

#include <QDate>
#include <QHash>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "db/database.h"

namespace core {
class TData;
}

namespace db {
class Table;
}

namespace invoices {

// The purchase data of a stock card.
struct ProfitCard {
    bool foreignPrices = false;    // DOVIZFIYATLARINI_KULLAN
    QString currency = {};         // DOVIZ_PARASIMGE
    bool pricesIncludeVat = false; // FIYATLARA_KDV_DHL_HRC
    double foreignPurchase = 0;    // DOVIZ_ALIS
    double ownPurchase = 0;        // KPB_ALIS
    double purchaseVat = 0;        // A_KDV
    double purchaseDiscount = 0;   // A_ISK
};

// What a saved line gives the calculation.
struct ProfitLine {
    bool sale = true;              // FAT_TURU
    double quantity = 0;           // MIKTAR
    double vat = 0;                // KDV_YUZDE
    bool priceIncludesVat = false; // KDV_DHL_HRC
    bool heldInCurrency = false;   // HESAP
    QString currency = {};         // DVZ_SMG
    double ownTotal = 0;           // KPB_STR_TOP
    double foreignTotal = 0;       // DVZ_STR_TOP
    double footerDiscount = 0;     // FAT_ALTI_ISK_YUZDE of the line's invoice
};

struct LineProfit {
    double purchase = 0;   // ALIS_MALIYET, per unit
    double sale = 0;       // SATIS_MALIYET, per unit
    double profit = 0;     // KARTUTARI
    QString currency = {}; // of all three
};

struct ProfitSettings {
    QString ownSymbol;       // KPBSIMGE
    bool withoutVat = false; // LOGICAL16
};

// The profit of one line; nullopt for a line that has none (a purchase line, quantity 0, no card).
// `sellingRate` gives the selling rate of now of a currency (0 when it has none).
std::optional<LineProfit> lineProfit(const ProfitLine& line, const std::optional<ProfitCard>& card,
                                     const ProfitSettings& settings,
                                     const std::function<double(const QString&)>& sellingRate);

// A row of the subtotals (rfh_tmp) of one profit currency.
struct ProfitSubtotal {
    QString hesap = {};
    double alis = 0;   // ALIS_TUTARLARI_TOPLAMI: purchase cost of the sold quantities
    double satis = 0;  // SATIS_TUTARLARI_TOPLAMI: their sale value
    double amount = 0; // NUMBER1: |satis − alis|
    QString word = {}; // ALPHA1: "KAR", "ZARAR" or "SIFIR"
};

// The word and amount of a row from its two totals (differences of rounding noise count as even).
void settleProfitRow(ProfitSubtotal& row);

class ProfitCalculator {
public:
    // The company's own symbol and VAT option; the moment of "now" is taken here and at every reset().
    explicit ProfitCalculator(core::TData& data);

    const ProfitSettings& settings() const { return settings_; }
    // Forgets the cards and rates read so far and takes a new moment.
    void reset();

    std::optional<ProfitCard> card(qint64 stokno);
    // Reads every stock card at once (a listing of many lines); card() then reads nothing more.
    void readAllCards();
    double sellingRate(const QString& symbol);
    std::optional<LineProfit> profitOf(const ProfitLine& line, qint64 stokno);

    // The calculated fields of the current line of a view (in its CalcFields state).
    void fillCalcFields(db::Table& line);

    // The listed lines of `listed` (its filter) summed per profit currency: the own currency first,
    // then the others in the order of their first line (in the table's order); lines without a
    // profit currency (purchase lines, quantity 0, no card) give one row with an empty symbol that
    // adds nothing. One pass over the lines; the cards and the footer discounts are read once.
    std::vector<ProfitSubtotal> profitSubtotals(db::Table& listed);

private:
    db::Database database_;
    QString stockTable_;
    QString invoiceTable_;
    ProfitSettings settings_;
    QDate date_;
    QTime time_;
    std::unordered_map<qint64, std::optional<ProfitCard>> cards_;
    bool allCards_ = false;
    QHash<QString, double> rates_;
};

// Writes the rows into rfh_tmp (emptied first; the counter-value columns stay 0) and leaves it on
// its first row.
void writeProfitSubtotals(db::Table& rfh_tmp, const std::vector<ProfitSubtotal>& rows);

} // namespace invoices
