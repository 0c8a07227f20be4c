#pragma once

// Where the rules of the tables are attached to their views when the data modules are created.
// Each subsystem that owns tables adds one call here to its own installer
// (for example stock::installStockRules(data, data2)), so that the program and every test fixture
// get the same rules.

namespace core {

class TData;
class TData2;

void installTableRules(TData& data, TData2& data2);

} // namespace core
