#pragma once

// A command of a stock screen's button, key or menu item: an error it raises is reported to the
// user (a refusal has already spoken) and goes no further.

#include <exception>

#include "ui/errors.h"

namespace stock {

template <typename Command>
void runReported(Command&& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
}

} // namespace stock
