/*
 * Keeps the program options as one value in the application state. The switch setters read that
 * whole value, change their part and store it back, so the decimals, captions and batch choices
 * stay as loaded.
 */
#include "core/settings/program_options.h"

namespace core {

ProgramOptions programOptions()
{
    return platform::appState().value(program_options);
}

void setProgramOptions(const ProgramOptions& options)
{
    platform::appState().setValue(program_options, options);
}

ProgramSwitches programSwitches()
{
    return programOptions().switches;
}

void setProgramSwitches(const ProgramSwitches& switches)
{
    ProgramOptions options = programOptions();
    options.switches = switches;
    setProgramOptions(options);
}

void setProgramSwitch(bool ProgramSwitches::*member, bool on)
{
    ProgramSwitches switches = programSwitches();
    switches.*member = on;
    setProgramSwitches(switches);
}

} // namespace core
