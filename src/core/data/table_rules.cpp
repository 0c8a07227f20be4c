/*
 * Holds one installer pointer for the whole process; setting another replaces it, and one must be
 * set before installTableRules runs.
 */
#include "core/data/table_rules.h"

#include <stdexcept>

namespace core {

namespace {

TableRulesInstaller installed = nullptr;

} // namespace

void setTableRulesInstaller(TableRulesInstaller installer)
{
    installed = installer;
}

void installTableRules(TData& data, TData2& data2)
{
    if (!installed)
        throw std::logic_error("The table rules are not installed (app::installSubsystems)");
    installed(data, data2);
}

} // namespace core
