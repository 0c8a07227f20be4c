#include "stock/field_slot.h"

namespace stock {

db::Field* slotFieldFound(FieldSlots& found, const db::DataSet& d, const char* name)
{
    db::Field* field = d.findField(QLatin1String(name));
    if (!field)
        return nullptr;
    // The view's own slot when it has one (its fields were defined again), else the older one.
    const int i = found.slot[0].view == &d ? 0 : found.slot[1].view == &d ? 1 : found.next;
    if (i == found.next)
        found.next ^= 1;
    found.slot[i] = {d.fieldsGeneration(), field, &d};
    return field;
}

db::Field& slotFieldFoundByName(FieldSlots& found, const db::DataSet& d, const char* name)
{
    if (db::Field* field = slotFieldFound(found, d, name))
        return *field;
    return d.fieldByName(QLatin1String(name));
}

} // namespace stock
