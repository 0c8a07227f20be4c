#pragma once

// Program-wide flags of the design store.

#include "platform/app_state.h"

namespace designs {

// Raised while default objects are added to a new design, a dragged object's position is stored or
// a layout file's generation stamp (DATE2/TIME2) is written: posts of designs and objects then leave the change stamp alone.
KV_FLAG(sessiz_nesne_kaydi);
// Raised while a new design is posted and the open designer adds its default objects: its layout
// file is made from the finished design afterwards, never from the bare row.
KV_FLAG(yeni_dizayn_kuruluyor);

} // namespace designs
