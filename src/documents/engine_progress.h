#pragma once

// The progress window of a load or a save of a document: shown as the run starts, hidden when it
// ends (also on failure). Without a progress window (a test, a tool) every call does nothing.

#include <QString>

namespace documents {

class EngineProgress {
public:
    EngineProgress(const QString& label, int maximum);
    ~EngineProgress();
    EngineProgress(const EngineProgress&) = delete;
    EngineProgress& operator=(const EngineProgress&) = delete;

    void step(int by = 1);
    // A short load stays visible a moment.
    void hideAfter(int milliseconds);

private:
    bool hideLater_ = false;
};

} // namespace documents
