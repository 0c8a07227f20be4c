#pragma once

// What the opener of the stock finder asks it for.

namespace stock {

struct FinderRequest {
    // The document the stock goes into is a return: the return box starts ticked.
    bool returnDocument = false;
};

} // namespace stock
