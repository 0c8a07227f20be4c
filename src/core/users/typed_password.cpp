/*
 * A typed value equal to the old one does not count as typed.
 */
#include "core/users/typed_password.h"

#include "db/dataset.h"
#include "db/field.h"

namespace core {

bool passwordTyped(const db::Field& field)
{
    return field.dataSet().isEditing() && !field.isNull() && field.value() != field.oldValue();
}

} // namespace core
