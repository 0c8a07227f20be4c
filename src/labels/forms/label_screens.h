#pragma once

// The menu commands that open this subsystem's screens, installed on the main form by the program's
// composition.

class Tmenu_F;

namespace labels {

// Stok > "Çoklu Barkod Yazdır": the print list's labels through the range dialog.
void installLabelScreens(Tmenu_F& menu);

} // namespace labels
