#pragma once

// The walk of the bulk tools of the stock list over a snapshot of the listed cards' keys (taken
// before the first change), so a card that leaves the list's filter by its change is neither
// skipped nor done twice. Each card is stood on in `stok` and changed through its rules (edit,
// set, post), one transaction per batch. The walk stops at the first card a rule refuses or a
// post fails on, and at a cancel; the cards before it keep their changes.

#include <QString>
#include <QVariant>
#include <algorithm>
#include <exception>
#include <vector>

#include "db/errors.h"
#include "db/table.h"
#include "db/transaction.h"
#include "stock/stock_list.h"
#include "ui/progress.h"

namespace stock {

// Cards written per transaction in the bulk walks.
inline constexpr int kCardWalkBatch = 200;

// Walks the keys in batches, one transaction per batch, stands `stok` on each card and runs
// `change` (which returns whether it wrote the card). Stops at the first refusal or error and at
// a cancel of the progress; every card done before it keeps its change.
template <class Change>
BulkResult walkCards(db::Table& stok, const std::vector<QVariant>& keys, const QString& label, Change&& change)
{
    BulkResult result;
    result.total = int(keys.size());
    ui::ProgressRun progress(label, result.total, ui::Cancel::Offered);
    std::size_t at = 0;
    while (at < keys.size()) {
        int changedInBatch = 0;
        db::Transaction transaction(stok.database());
        // Stops the walk: the cards of the batch done so far stay (a refused or failed post wrote
        // nothing of its own).
        const auto stop = [&](const QString& error) {
            if (stok.isEditing())
                stok.cancel();
            try {
                transaction.commit();
                result.changed += changedInBatch;
            } catch (const std::exception&) {
            }
            result.error = error;
            return result;
        };
        try {
            const std::size_t end = std::min(keys.size(), at + kCardWalkBatch);
            for (std::size_t i = at; i < end; ++i) {
                if (progress.cancelRequested()) {
                    result.cancelled = true;
                    return stop(QString());
                }
                // The card may have left the list's filter only by its own change, which came
                // after its turn; so every card not yet done is still listed.
                if (stok.locate(QStringLiteral("AUTO_STOKNO"), {keys[i]}) && change(stok))
                    ++changedInBatch;
                progress.step();
            }
            transaction.commit();
            at = end;
            result.changed += changedInBatch;
        } catch (const db::Abort&) {
            result.refused = true; // the rule has said why
            return stop(QStringLiteral("İşlem durduruldu."));
        } catch (const std::exception& e) {
            return stop(QString::fromUtf8(e.what()));
        }
    }
    return result;
}

} // namespace stock
