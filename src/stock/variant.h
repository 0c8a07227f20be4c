#pragma once

// The variant of a movement or balance row: the stock number with five texts (depot, batch,
// colour, colour code, size). Texts are compared exactly, everywhere: the sum of the movements and
// the balance row use the same rule, so "Depo1" and "DEPO1" are two variants.

#include <QString>

#include "accounts/depot_names.h"

namespace db {
class DataSet;
}

namespace stock {

struct Variant {
    QString depono = {};
    QString partino = {};
    QString renk = {};
    QString renkkodu = {};
    QString bedenno = {};
    bool operator==(const Variant&) const = default;
};

// The five texts of the current record of a movement or balance view.
Variant variantOf(const db::DataSet& dataSet);
void writeVariant(db::DataSet& dataSet, const Variant& variant);

// A scrap depot name: begins with "F-" or "FR-", or its first four characters are exactly "FİRE",
// "Fire" or "fire" ("FIRE" with a dotless capital I is an ordinary depot); also for a name as
// stored (its UTF-8 bytes). One rule with the depot name lists.
using accounts::fire_deposu_mu;
using accounts::isScrapDepotName;

// The SQL condition that matches the five texts exactly, for a table alias-free statement; bind
// the five texts with bindVariant (an empty text is bound as a blank field, which the table store
// writes for empty texts).
QString variantCondition();
QVariantList variantValues(const Variant& variant);

} // namespace stock
