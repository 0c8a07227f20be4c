/*
 * Walks the columns once and changes them in place, choosing the pick list by field name, so the
 * order of the columns does not matter.
 */
#include "stock/forms/variant_pick_lists.h"

namespace stock {

void setVariantPickLists(std::vector<ui::GridColumn>& columns, const VariantNames& names)
{
    for (ui::GridColumn& c : columns) {
        if (c.field == QLatin1String("DEPONO"))
            c.pickList = names.depots;
        else if (c.field == QLatin1String("RENK"))
            c.pickList = names.colours;
        else if (c.field == QLatin1String("BEDENNO"))
            c.pickList = names.sizes;
    }
}

} // namespace stock
