#pragma once

// The bulk overwrite of chosen card fields (Ts_topf_F) over the listed cards: what the form's
// apply boxes chose, the checks before the walk, and the walk itself, which changes each card of
// the list's snapshot through Data.stok and its rules (edit, set, post), one transaction per
// batch, and gives the card its stock code as a barcode when asked.

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "stock/stock_list.h"

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace stock {

struct CardOverwrite {
    // The applied fields and their values, in the form's order (a blank date or text is null).
    std::vector<std::pair<QString, QVariant>> fields;
    // "Stok Kodunu Barkod Numarası Olarak Ata".
    bool codeAsBarcode = false;

    bool applies(const QString& field) const;
    QVariant value(const QString& field) const;
};

// The refusal before the walk ("Uyarı"), or an empty text: nothing chosen; foreign prices switched
// on without a symbol applied in the same run; a symbol that no currency card carries.
QString overwriteRefusal(const CardOverwrite& overwrite);

// Writes the fields on every card of `keys` (AUTO_STOKNO, the list's snapshot) through `stok`.
// Stops at the first card whose post (or barcode insert) the rules refuse; the cards before it
// keep their new values.
BulkResult overwriteCards(core::TData& data, db::Table& stok, const std::vector<QVariant>& keys,
                          const CardOverwrite& overwrite);

} // namespace stock
