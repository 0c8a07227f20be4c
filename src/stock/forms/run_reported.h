#pragma once

// A command of a stock screen's button, key or menu item: an error it raises is reported to the
// user (a refusal has already spoken) and goes no further.

#include "ui/errors.h"

namespace stock {

using ui::runReported;

} // namespace stock
