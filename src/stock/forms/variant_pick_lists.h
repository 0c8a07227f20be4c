#pragma once

// The lines' grid columns of a variant's texts pick from the variant names: "DEPONO" from the
// depots, "RENK" from the colours, "BEDENNO" from the sizes; other columns stay as they are.

#include <vector>

#include "stock/variant_names.h"
#include "ui/grid_column.h"

namespace stock {

void setVariantPickLists(std::vector<ui::GridColumn>& columns, const VariantNames& names);

} // namespace stock
