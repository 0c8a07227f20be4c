#pragma once

// A dataset's controls disabled for a scope (disableControls … enableControls): its widgets hear
// of the moves once at the end, and its detail views follow it when they are read, not at every
// move, and once more at the end. For a run that moves a master over many rows (a document's lines
// over their cards, an import).

#include "db/dataset.h"

namespace db {

class ControlsHeld {
public:
    explicit ControlsHeld(DataSet& dataSet) : dataSet_(dataSet) { dataSet_.disableControls(); }
    // The end may come by an exception: an error of the views' last follow is dropped there (each
    // view reads again at its next use).
    ~ControlsHeld()
    {
        try {
            dataSet_.enableControls();
        } catch (...) {
        }
    }
    ControlsHeld(const ControlsHeld&) = delete;
    ControlsHeld& operator=(const ControlsHeld&) = delete;

private:
    DataSet& dataSet_;
};

} // namespace db
