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
class Field;
class Table;
}

namespace stock {

// The company's texts on every label.
struct LabelCompany {
    QString name;      // ALPHA4 of the active company when not empty, else ADI
    QString web;       // WEB
    QString ownSymbol; // the own currency's symbol
};
LabelCompany labelCompany(core::TData& data);

// A price as the label's text: the general number form with the decimal comma ("12,5").
QString labelNumber(double value);
// A price and its currency as the label's text; empty for a price not given (empty or 0), so that
// a label never shows a price the card does not have.
QString labelPrice(const db::Field& price, const QString& symbol);

// The most copies of one label row (BASKI_ADEDI); a stock's remaining quantity above it gives it.
inline constexpr int kMaxLabelCopies = 100000;

// Writes the rows for every card of `keys` (AUTO_STOKNO, the list's snapshot), standing `stok` on
// each card in turn: one card row each, or with `variants` one row per variant row of the card (a
// card without variant rows gives none).
BulkResult transferToLabels(core::TData& data, db::Table& stok, const std::vector<QVariant>& keys, bool variants);

} // namespace stock
