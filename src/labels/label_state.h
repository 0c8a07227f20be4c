#pragma once

// Program-wide values of the label screens.

#include "platform/app_state.h"
#include "stock/stock_state.h"

namespace labels {

// bar_bilgi, while its filtering is on, shows the selected rows (SECILDI) only.
KV_FLAG(sadece_secilenler);

} // namespace labels
