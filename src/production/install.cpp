/*
 * Installs the posting rules and then the table rules on the first data module only.
 */
#include "core/data/data_modules.h"
#include "production/engine.h"
#include "production/posting.h"
#include "production/table_rules.h"

namespace production {

void installProductionRules(core::TData& data, core::TData2&)
{
    installPostingRules(data);
    installTableRules(data);
}

} // namespace production
