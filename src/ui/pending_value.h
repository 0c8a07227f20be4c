#pragma once

// A widget holding a typed value that is not yet in its field (a data-aware control between the
// first keystroke and the moment focus leaves it). Before any command that posts, moves or closes
// (navigator buttons, keys bound on a screen, the close protocol, a grid's row change) the
// pending values are written, so that the command sees what the user typed.

namespace ui {

class PendingValue {
public:
    PendingValue();
    virtual ~PendingValue();
    PendingValue(const PendingValue&) = delete;
    PendingValue& operator=(const PendingValue&) = delete;

    virtual bool hasPendingValue() const = 0;
    // Writes the value; false when the field refused it (the error has been reported and the
    // control keeps the typed text).
    virtual bool commitValue() = 0;
};

// Writes every pending value of every live control; false when one was refused.
bool commitPendingValues();

} // namespace ui
