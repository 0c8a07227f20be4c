/*
 * Carries values between two datasets by matching field names, compares them the same way, and
 * empties or refreshes tables. Copying works on the current row of each dataset and neither moves
 * nor posts it, so callers position the source and open the target for writing first. Comparing
 * pairs the fields anew on each call and assigns nothing.
 */
#include "documents/buffer_copy.h"

#include "db/field.h"
#include "db/table.h"

namespace documents {

FieldCopy::FieldCopy(const db::DataSet& from, db::DataSet& to, QSet<QString> skip)
    : from_(from), to_(to), skip_(std::move(skip))
{
    findPairs();
}

void FieldCopy::findPairs()
{
    pairs_.clear();
    for (int i = 0; i < to_.fieldCount(); ++i) {
        db::Field& target = to_.field(i);
        if (target.kind() != db::FieldKind::Data || target.type() == db::FieldType::AutoInc
            || skip_.contains(target.name()))
            continue;
        // Only the target's type is tested for AutoInc, so a source's own key is still copied into
        // a plain field of that name.
        const db::Field* source = from_.findField(target.name());
        if (!source || source->kind() != db::FieldKind::Data)
            continue;
        pairs_.emplace_back(source, &target);
    }
    // The pairs hold raw field pointers; these counts let copy() notice remade fields before it
    // follows a stale one.
    fromFields_ = from_.fieldsGeneration();
    toFields_ = to_.fieldsGeneration();
}

void FieldCopy::copy()
{
    if (from_.fieldsGeneration() != fromFields_ || to_.fieldsGeneration() != toFields_)
        findPairs();
    for (const auto& [source, target] : pairs_) {
        const QVariant value = source->value();
        // Blank and zero stay distinct: a null target given 0 is assigned, while a null target
        // given an invalid value is skipped.
        if (target->isNull() ? !value.isValid() : (value.isValid() && target->value() == value))
            continue;
        target->setValue(value);
    }
}

void copyFields(const db::DataSet& from, db::DataSet& to, const QSet<QString>& skip)
{
    FieldCopy(from, to, skip).copy();
}

std::vector<std::pair<const db::Field*, const db::Field*>> comparedFields(const db::DataSet& a, const db::DataSet& b,
                                                                          const QSet<QString>& skip)
{
    std::vector<std::pair<const db::Field*, const db::Field*>> pairs;
    for (int i = 0; i < a.fieldCount(); ++i) {
        const db::Field& f = a.field(i);
        if (f.kind() != db::FieldKind::Data || skip.contains(f.name()))
            continue;
        const db::Field* other = b.findField(f.name());
        if (!other || other->kind() != db::FieldKind::Data || other->type() == db::FieldType::AutoInc)
            continue;
        pairs.emplace_back(&f, other);
    }
    return pairs;
}

bool sameValues(const db::DataSet& a, const db::DataSet& b, const QSet<QString>& skip)
{
    // Nullness is compared before values, so a blank against 0 counts as a difference.
    for (const auto& [f, other] : comparedFields(a, b, skip))
        if (f->isNull() != other->isNull() || (!f->isNull() && f->value() != other->value()))
            return false;
    return true;
}

void emptyBuffer(db::Table& buffer)
{
    if (!buffer.isActive())
        return;
    if (buffer.isEditing())
        buffer.cancel();
    buffer.emptyTable();
}

void refreshIfOpen(db::Table& view)
{
    if (view.isActive() && !view.isEditing())
        view.refresh();
}

} // namespace documents
