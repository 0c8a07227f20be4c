#pragma once

// The rules of the stock list (Trs_lst_F) apart from its screen: the fixed conditions of its
// quantity and expiry boxes as typed filter terms, the name case tools and the purchase-price
// refresh over the listed cards.
//
// Bulk work walks a snapshot of the listed cards' keys (taken before the first change), so a card
// that leaves the filter when it is changed is neither skipped nor done twice; the cards are
// changed through the card view with its rules, one transaction per batch.

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "db/filter.h"
#include "stock/card_filters.h"

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace stock {

// A fixed condition of the list: its filter text and its terms.
struct ListCondition {
    QString text;
    std::vector<db::FilterTerm> terms;
};

// The quantity box's condition by item (0 "KALAN_MIKTAR < 0" … 8 "USTLIMIT <> null"); items 7
// and 8 also need the record check of card_filters.h. None for -1.
std::optional<ListCondition> quantityCondition(QuantityCriterion item);
// "S.K.Tarihi Bitmiş Olanlar": SONKULTARIHI <= today (today included).
ListCondition expiredCondition(const QDate& today);

// The name case tools.
enum class NameCase { Upper, Lower, FirstLetters };
QString changeNameCase(NameCase mode, const QString& name);

// The outcome of a bulk walk over the listed cards.
struct BulkResult {
    int changed = 0;        // cards written
    int total = 0;          // cards listed
    QString error;          // empty when the walk went through
    bool cancelled = false; // the user stopped the walk
    bool refused = false;   // a rule refused a card (and showed its message)
    bool ok() const { return error.isEmpty(); }
};

// Changes CINSI of every listed card (keys: AUTO_STOKNO of the list snapshot) through `stok`.
BulkResult applyNameCase(core::TData& data, db::Table& stok, const std::vector<QVariant>& keys, NameCase mode);

// The purchase price from the newest purchase invoice line (returns left out) whose total is above
// 0: the unit price, with VAT converted between the line and the card, written to DOVIZ_ALIS
// (foreign-price card) or KPB_ALIS. A card without such a line keeps its price.
BulkResult refreshPurchasePriceFromLatest(core::TData& data, db::Table& stok, const std::vector<QVariant>& keys);
// The purchase price as the average of the card's stock entries in its price currency.
BulkResult refreshPurchasePriceFromAverage(core::TData& data, db::Table& stok, const std::vector<QVariant>& keys);

// The web-shop flag LOGICAL5 ("Sitede Gösterme") of every listed card: true hides the card.
BulkResult applyWebFlag(db::Table& stok, const std::vector<QVariant>& keys, bool hidden);

// The unit price of a purchase line for a card (step 4 of the latest-purchase refresh).
double purchaseUnitPrice(double lineTotal, double quantity, bool lineIncludesVat, double vatPercent,
                         bool cardIncludesVat);

} // namespace stock
