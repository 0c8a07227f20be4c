#pragma once

// The program state the instalment rules read and keep: its flags and remembered numbers.

#include <QString>

#include "db/table.h"
#include "platform/app_state.h"

namespace instalments {

inline double remembered(platform::Slot<double> slot)
{
    return platform::appState().value(slot);
}
inline void remember(platform::Slot<double> slot, double value)
{
    platform::appState().setValue(slot, value);
}

} // namespace instalments
