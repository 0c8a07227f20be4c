#pragma once

// Attaches the rules of the settings tables: `i_ayar` (company settings and automatic codes),
// `g_ayar` (program-wide settings and the administrator password) and `prg_ayar` (program options).

namespace core {

class TData;
class TData2;

void installSettingsRules(TData& data, TData2& data2);

} // namespace core
