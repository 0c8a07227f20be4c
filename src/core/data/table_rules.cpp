#include "core/data/table_rules.h"

#include "core/data/data_modules.h"

namespace core {

void installTableRules(TData& data, TData2& data2)
{
    // No subsystem has attached table rules yet; the installers of the owning subsystems are
    // called from here as they land.
    (void)data;
    (void)data2;
}

} // namespace core
