#pragma once

// The menu commands that open this subsystem's screens, installed on the main form by the program's
// composition.

class Tmenu_F;

namespace production {

void installProductionScreens(Tmenu_F& menu);

} // namespace production
