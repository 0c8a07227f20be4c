#pragma once

// Every subsystem's table rules, attached to the views of new data modules (installed into
// core::DataModules by app::installSubsystems). Each subsystem that owns tables adds its installer
// here.

namespace core {
class TData;
class TData2;
} // namespace core

namespace app {

void installAllTableRules(core::TData& data, core::TData2& data2);

} // namespace app
