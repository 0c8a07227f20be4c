#pragma once

// The small view the stock card form registers while it shows, through which the card rules reach
// the form (they never touch its widgets themselves). The rules call it only while stok_karti_ekrani
// is set and a view is registered.

#include <QString>

namespace stock {

class StockCardView {
public:
    virtual ~StockCardView();
    // A new card was inserted: an empty photo with the new card's photo settings, the first page
    // shown and the name focused.
    virtual void cardInserted() = 0;
    // The card was posted: button states, currency controls and the production button renewed.
    virtual void cardPosted() = 0;
    // An edit or insert was cancelled: button states and the photo renewed.
    virtual void cardCancelled() = 0;
    // A card was deleted: button states renewed.
    virtual void cardDeleted() = 0;
    // Another card became current: currency controls, production button and photo renewed.
    virtual void cardScrolled() = 0;
    // LOGICAL3 ("Hammadde"/"Üretim") changed: the production button follows it.
    virtual void productionChanged() = 0;
    // A refused post about the card's currency: the price page shown and the symbol box focused.
    virtual void focusCurrencySymbol() = 0;
    // A name was added to the code table behind a card field (TURU, BIRIMI, BIRIM2, GRUBU,
    // KALITE, TOPTANCISI): its drop-down takes it.
    virtual void codeNameAdded(const QString& field, const QString& name) = 0;
};

// The form registers itself while it shows (nullptr when it goes).
void setStockCardView(StockCardView* view);
// The registered view while stok_karti_ekrani is set, else nullptr.
StockCardView* stockCardView();

} // namespace stock
