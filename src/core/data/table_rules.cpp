#include "core/data/table_rules.h"

#include "core/data/data_modules.h"
#include "stock/rules.h"

namespace core {

void installTableRules(TData& data, TData2& data2)
{
    stock::installStockRules(data, data2);
}

} // namespace core
