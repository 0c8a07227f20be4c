#pragma once

// Where the rules of the tables are attached to their views when the data modules are created.
// The subsystems that own tables sit above the core, so the core only runs the installer that the
// program's composition puts here (app::installSubsystems, which calls each subsystem's own
// installer, for example stock::installStockRules(data, data2)). The program and every test and
// benchmark program install the same one, so they all get the same rules.

namespace core {

class TData;
class TData2;

using TableRulesInstaller = void (*)(TData& data, TData2& data2);
void setTableRulesInstaller(TableRulesInstaller installer);

// Runs the installed installer; throws std::logic_error when none is installed (data modules
// without their rules would let every rule of the program silently lapse).
void installTableRules(TData& data, TData2& data2);

} // namespace core
