#pragma once

// The see-right of the menu a hand-off command belongs to: "F_G" for the invoice screens, "T_G" for
// the instalment screens, "U_G" for the production screens. The routers check it again (with
// core::checkSeeRight) before they open a screen, since a disabled top menu does not stop them.

#include <QString>

#include "core/startup/hand_off.h"

namespace core {

QString seeRightOf(MenuCommand command);

} // namespace core
