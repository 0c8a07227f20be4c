#pragma once

// The menu commands that open this subsystem's screens ("Taksit > Taksitli Satış" and
// "Taksit > Taksitli Alış"), installed on the main form by the program's composition.

class Tmenu_F;

namespace instalments {

void installInstalmentScreens(Tmenu_F& menu);

} // namespace instalments
