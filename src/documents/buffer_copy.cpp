#include "documents/buffer_copy.h"

#include "db/field.h"
#include "db/table.h"

namespace documents {

void copyFields(const db::DataSet& from, db::DataSet& to, const QSet<QString>& skip)
{
    for (int i = 0; i < to.fieldCount(); ++i) {
        db::Field& target = to.field(i);
        if (target.kind() != db::FieldKind::Data || target.type() == db::FieldType::AutoInc
            || skip.contains(target.name()))
            continue;
        const db::Field* source = from.findField(target.name());
        if (!source || source->kind() != db::FieldKind::Data)
            continue;
        const QVariant value = source->value();
        if (target.isNull() ? !value.isValid() : (value.isValid() && target.value() == value))
            continue;
        target.setValue(value);
    }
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
