#pragma once

// The rules of the stock movement report (Trs_hrk_F) that need no window: the carried-over running
// balance, its subtotal row, the currency subtotals' shape and the account criterion.
//
// The running balance is computed for display only: it starts from the carried-over quantities of
// the card's variant rows that pass the variant criteria (in their order) and adds every listed
// movement, in the order the list shows them (in adds, out subtracts). Nothing is written to the
// movements or the variant rows; the screen's grids ask for the values by row key.

#include <QHash>
#include <QString>
#include <optional>

#include "stock/variant.h"
#include "ui/report_subtotals.h"

namespace db {
class Table;
}

namespace stock {

struct Quantities {
    double first = 0;  // in the card's unit
    double second = 0; // in the second unit
};

class RunningBalance {
public:
    // Walks the variant rows (as the view lists them) and then the listed movements (one query in
    // the view's own order and filter).
    void compute(db::Table& movements, db::Table& variantRows);
    void clear();

    // After the movement with this AUTO_STOKHAREKETNO; nullopt for a movement the run did not see.
    std::optional<Quantities> afterMovement(qint64 key) const;
    // Carried over up to and including the variant row with this AUTO_SH_AYRINTINO.
    std::optional<Quantities> afterVariant(qint64 key) const;
    // The carried-over total of the variant rows.
    Quantities carriedOver() const { return carried_; }
    bool isEmpty() const { return movements_.isEmpty() && variants_.isEmpty(); }

private:
    QHash<qint64, Quantities> movements_;
    QHash<qint64, Quantities> variants_;
    Quantities carried_;
};

// What the variant picker's movement buttons open the report on: the picker's stock and, for
// "Sadece Seçili &Grubun Hareketleri", its selected variant (an empty text leaves its criterion as
// it is; "Stoğa Ait &Tüm Hareketler" gives all five empty).
struct PickerMovements {
    qint64 stockNo = 0; // 0: the stock criterion as it is
    Variant variant = {};
};

// How the report is opened. All movements by default ("Stok Hareket Raporu"); `oneStock`: one
// stock's movements ("Stok Eski Hareketleri"), listed at every activation from what the opener
// handed over: the picker's stock and variant, else the transferred stock (Data.stok_2, at the first
// activation; later it is the stock chosen), else the open stock card's (Data.stok), else the stock
// chosen in the finder.
struct MovementReportOpening {
    bool oneStock = false;
    // The stock card's "Fire Hareketlerini Göster": the scrap choice starts on "Sadece Fireliler",
    // and a later click on it does not refilter.
    bool scrap = false;
    // The variant picker's movement buttons (with oneStock).
    std::optional<PickerMovements> fromPicker = {};
    // "Stok Virmanı Yap" after a completed transfer (with oneStock).
    bool afterTransfer = false;
    // "Stok Eski Hareketleri": the stock (AUTO_STOKNO) chosen in the finder before the report
    // opened (with oneStock). The report's own stock finders answer in its place: their choice, or
    // none when one closed without a choice.
    std::optional<qint64> chosenStock = std::nullopt;
};

// The subtotal table's shape for the movements (per currency as recorded, or all in own currency).
ui::SubtotalSpec movementSubtotalSpec(const QString& ownSymbol);

// The carried-over view's single subtotal row (own currency): carried over plus the listed in
// movements, the listed out movements, both units; amounts 0.
void carriedOverSubtotals(db::Table& movements, const Quantities& carried, db::Table& subtotals,
                          const QString& ownSymbol);

// The account criterion as an account number; nullopt when it is no whole number of the account
// keys' range (a number too large is refused, not converted).
std::optional<qint64> accountCriterion(const QString& text);

} // namespace stock
