#pragma once

// "Barkoda Aktar" of the stock list: the listed cards (or their variant rows) written into the
// barcode label print list `bar_bilgi`, one row per card (NUMBER9 = -1) or per variant (NUMBER9 =
// AUTO_SH_AYRINTINO), found again by NUMBER10;NUMBER9 and refreshed, so the list holds each card or
// variant at most once. The label group "BC_YAZDIR" must be open.

#include <QString>
#include <QVariant>
#include <vector>

#include "stock/stock_list.h"

namespace core {
class TData;
}
namespace db {
class DataSet;
class Table;
} // namespace db

namespace stock {

// The company's texts on every label.
struct LabelCompany {
    QString name;      // ALPHA4 of the active company when not empty, else ADI
    QString web;       // WEB
    QString ownSymbol; // the own currency's symbol
};
LabelCompany labelCompany(core::TData& data);

// The prices of the card on which `card` stands as a label writes them: each as the stock card
// shows it, in the display format its field of `shownAs` (a view of the stock table, which takes
// it from the company's decimals) gives it ("249,90"; a zero or empty price "0,00"). `card`
// carries the fields (the stock table or a query); the price is the stored one.
//   labelSalePrice: sale price `level` (1..4) and a blank and its currency (the foreign price and
//   `DOVIZ_PARASIMGE` on a card priced in a currency, else the own price and `ownSymbol`).
//   labelPurchasePrice: the purchase price (DOVIZ_ALIS or KPB_ALIS by the same rule), no symbol.
QString labelPrice(const db::DataSet& card, const QString& field, const db::DataSet& shownAs);
QString labelSalePrice(const db::DataSet& card, int level, const QString& ownSymbol, const db::DataSet& shownAs);
QString labelPurchasePrice(const db::DataSet& card, const db::DataSet& shownAs);

// The most copies of one label row (BASKI_ADEDI); a stock's remaining quantity above it gives it.
inline constexpr int kMaxLabelCopies = 100000;

// Writes the rows for every card of `keys` (AUTO_STOKNO, the list's snapshot), standing `stok` on
// each card in turn: one card row each, or with `variants` one row per variant row of the card (a
// card without variant rows gives none).
BulkResult transferToLabels(core::TData& data, db::Table& stok, const std::vector<QVariant>& keys, bool variants);

} // namespace stock
