/*
 * Drives the window that ui::progress() returns for one run, swallowing every exception so that a
 * failing or absent window cannot stop the run it reports on.
 */
#include "documents/engine_progress.h"

#include "ui/progress.h"

namespace documents {

EngineProgress::EngineProgress(const QString& label, int maximum)
{
    try {
        ui::Progress& p = ui::progress();
        p.setLabel(label);
        p.setMaximum(maximum);
        p.setPosition(1);
        p.show();
    } catch (...) {
    }
}

EngineProgress::~EngineProgress()
{
    // The delayed hide is already under way; hiding now would cut it short.
    if (hideLater_)
        return;
    try {
        ui::progress().hide();
    } catch (...) {
    }
}

void EngineProgress::step(int by)
{
    try {
        ui::progress().step(by);
    } catch (...) {
    }
}

void EngineProgress::hideAfter(int milliseconds)
{
    hideLater_ = true;
    try {
        ui::progress().hideLater(milliseconds);
    } catch (...) {
    }
}

} // namespace documents
