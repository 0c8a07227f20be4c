#pragma once

// Program-wide values of the label screens.

#include "platform/app_state.h"

namespace labels {

// The label row (AUTO_BARBILGI_NO) the label card opens on; below 1 none. Written by the commands
// that make a label row first (the main menu's single-label command calls it
// acilacak_barkod_kaydi); the card sets it back to -1 once it has used it.
KV_VALUE(qint64, gosterilecek_barkod_no);

} // namespace labels
