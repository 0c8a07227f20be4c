#pragma once

// The range of a percentage typed as a rate (VAT, discount): 0 to 100. The invoice buffers and the
// stock card refuse a value outside it when it is assigned (the fields' OnValidate), so it never
// reaches the record and the field keeps what it held.

#include <QString>
#include <optional>

namespace db {
class Field;
}

namespace core {

// The refusal text of a percentage outside 0–100 (nullopt when it lies inside), naming the field's
// caption and the refused value: "İsk.% : 150 kabul edilmedi.\r\rİsk.%, 0 ile 100 arasında bir oran
// olmalıdır."
std::optional<QString> percentRefusal(const QString& caption, double value);

// The OnValidate of a percentage field: an assigned value outside 0–100 is told ("Uyarı") and
// refused (db::Abort).
void refusePercentOutOfRange(const db::Field& field, const QString& caption);

} // namespace core
