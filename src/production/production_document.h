#pragma once

// The production as the document engine and editor see it: u_tmp/uh_tmp edited, uretim/u_hrkt
// saved, shown through uretim_S and u_hrkt_S, with the production rules' flags.

#include "documents/document_kind.h"

namespace production {

const documents::DocumentDescription& productionDocument();

} // namespace production
