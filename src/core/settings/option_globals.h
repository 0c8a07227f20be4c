#pragma once

// Program options kept in program-wide values by the loader of `prg_ayar`, read by the number
// formats of quantity fields.

#include "platform/app_state.h"

namespace core {

// Quantity decimals as the program options give them (`prg_ayar.INTEGER9`).
inline constexpr platform::Slot<int> miktar_ondalik{"miktar_ondalik"};
// Second-unit quantity decimals (`prg_ayar.INTEGER3`).
inline constexpr platform::Slot<int> birim2_miktar_ondalik{"birim2_miktar_ondalik"};

} // namespace core
