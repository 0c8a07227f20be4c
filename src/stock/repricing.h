#pragma once

// Bulk repricing of the listed stock cards: the formula with its half-even rounding to a power of
// ten, the price tags and texts of the repricing panel, and the two passes over a snapshot of the
// listed cards' keys: the preview writes the planned price (NUMBER4) of every card, finishing
// copies it into the target price.
//
// Both passes are set-based: the cards are read and written in batches (a transaction per
// 100,000 cards), a batch that fills most of its key range by one UPDATE over that range, any
// other by UPDATEs of 500 cards each. What the card's post does for such a change is done here
// for each card in the snapshot's order: the edit right (once, before the first card), the user
// stamp and the change moment, the foreign-price refusal (the walk stops at that card; the cards
// before it keep their new values) and the warnings, which go into the running
// core::RunWarnings (core/helpers/run_notices.h). The progress offers a cancel: the cards done so far
// keep their new values.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace core {
class TData;
}

namespace stock {

enum class PriceChange { Percent, Amount }; // "YUZDESEL", "RAKAMSAL"
enum class PriceDirection { Raise, Lower }; // "ARTIR", "AZALT"

// The new price: p ± p·v/100 (percent) or p ± v (amount), brought to a multiple of 10^digit with an
// exact half going to the even neighbour (by the price's decimal text, core::roundHalfEven).
double yeni_fiyatimiz(PriceChange mode, PriceDirection direction, double price, double value, int digit);

// The rounding digit of the rounding combo's items "123,1234" .. "100": -4 .. 2; no choice (-1)
// counts as the third item (-2).
int roundingDigit(int item);
// The combo's items, in order.
QStringList roundingItems();

// The prices the repricing reads and writes (own currency only), in the order of the combos.
enum class PriceTag { Purchase, Sale1, Sale2, Sale3, Sale4 };
// "KPB_ALIŞ", "KPB_SATIŞ_1" .. "KPB_SATIŞ_4".
QString priceTagText(PriceTag tag);
// KPB_ALIS, KPB_SATIS_1 .. KPB_SATIS_4.
QString priceField(PriceTag tag);
// The example's caption: "Alış Fiyatı :", "Satış Fiyatı :", "Satış Fiyatı-2:" ...
QString priceCaption(PriceTag tag);
// The planned-price column's title: "Planlanan Alış Fiyatı", "Planlanan Satış Fiyatı", ...
QString plannedColumnTitle(PriceTag tag);
// The tag of the source or target boxes: purchase (0) or sale (1) with the sale combo's item.
PriceTag priceTagOf(int kind, int saleItem);

struct Repricing {
    PriceChange mode = PriceChange::Percent;
    PriceDirection direction = PriceDirection::Raise;
    double value = 0;
    int digit = -2;
    PriceTag source = PriceTag::Sale1;
    PriceTag target = PriceTag::Sale1;
};

// The texts of the finishing step, by target.
QString finishQuestion(PriceTag target);
QString zeroQuestion(PriceTag target);
QString finishedMessage(PriceTag target, int listed);

struct RepricingResult {
    int changed = 0;        // cards written
    int total = 0;          // cards in the snapshot
    bool zeroPrice = false; // the preview planned a price of 0
    bool cancelled = false; // the user stopped the run
    bool refused = false;   // a card was refused (and the refusal shown)
    QString error;          // the refusal or error that stopped the run
    bool ok() const { return error.isEmpty(); }
};

// The preview: NUMBER4 := the formula over the source price, for every card of `keys`
// (AUTO_STOKNO, the list's snapshot). A refusal is shown as the card's post shows it; other
// errors are only returned.
RepricingResult planPrices(core::TData& data, const std::vector<QVariant>& keys, const Repricing& repricing);

// Finishing: the target price := NUMBER4 for every card of `keys`, cards planned at 0 (or blank)
// only with `copyZeros`.
RepricingResult applyPlannedPrices(core::TData& data, const std::vector<QVariant>& keys, PriceTag target,
                                   bool copyZeros);

} // namespace stock
