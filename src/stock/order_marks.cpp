/*
 * Writes, collects and clears order marks on stock cards: markForOrder edits the current row
 * through the table, while clearOrderMarks updates by key, so a card marked after
 * cardsMarkedForOrder gathered its keys stays marked.
 */
#include "stock/order_marks.h"

#include "core/data/data_modules.h"
#include "db/row_walk.h"
#include "db/table.h"
#include "db/transaction.h"
#include "stock/field_names.h"

namespace stock {

void markForOrder(db::Table& stok, double quantity)
{
    if (!stok.isActive() || stok.isEmpty())
        return;
    const bool marked = quantity > 0;
    stok.edit();
    try {
        stok.fieldByName(fields::kMarkedForOrder).setAsBoolean(marked);
        stok.fieldByName(fields::kOrderQuantity).setAsFloat(marked ? quantity : 0.0);
        stok.post();
    } catch (...) {
        // The pending edit is dropped before the error travels on, so the row isn't left half
        // changed.
        if (stok.isEditing())
            stok.cancel();
        throw;
    }
}

std::vector<QVariant> cardsMarkedForOrder(db::Table& stok)
{
    std::vector<QVariant> keys;
    if (!stok.isActive() || stok.isEmpty())
        return keys;
    const db::Bookmark at = stok.bookmark();
    stok.disableControls();
    try {
        for (stok.first(); !stok.eof(); stok.next())
            if (stok.fieldByName(fields::kMarkedForOrder).asBoolean())
                keys.push_back(stok.fieldByName("AUTO_STOKNO").value());
    } catch (...) {
        stok.enableControls();
        throw;
    }
    // The walk ends past the last row, so the caller's row is restored before the controls come
    // back on.
    if (stok.bookmarkValid(at))
        stok.gotoBookmark(at);
    stok.enableControls();
    return keys;
}

void clearOrderMarks(core::TData& data, const std::vector<QVariant>& keys)
{
    if (keys.empty())
        return;
    db::Table& stok = data.stok();
    {
        db::Transaction transaction(stok.database());
        for (const QVariant& key : keys)
            db::runStatement(stok.database(), QStringLiteral("UPDATE stok SET LOGICAL1 = 0 WHERE AUTO_STOKNO = ?"),
                             {key});
        transaction.commit();
    }
    // The statements bypass the open table, so its rows are read again to show the cleared marks.
    if (stok.isActive())
        stok.refresh();
}

} // namespace stock
