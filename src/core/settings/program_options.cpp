#include "core/settings/program_options.h"

namespace core {

ProgramSwitches programSwitches()
{
    return platform::appState().value(program_switches);
}

void setProgramSwitches(const ProgramSwitches& switches)
{
    platform::appState().setValue(program_switches, switches);
}

void setProgramSwitch(bool ProgramSwitches::*member, bool on)
{
    ProgramSwitches switches = programSwitches();
    switches.*member = on;
    setProgramSwitches(switches);
}

} // namespace core
