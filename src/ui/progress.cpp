#include "ui/progress.h"

#include <algorithm>

namespace ui {

namespace {

// Shows nothing but remembers maximum and position, so code that reads them back, as step() does,
// works the same without a window.
class NoProgress : public Progress {
public:
    void setLabel(const QString&) override { }
    void setMaximum(int m) override { maximum_ = m; }
    void setPosition(int p) override { position_ = p; }
    int maximum() const override { return maximum_; }
    int position() const override { return position_; }
    void show() override { }
    void hide() override { }
    bool isShown() const override { return false; }
    void refresh() override { }

private:
    int maximum_ = 0;
    int position_ = 0;
};

Progress*& installed()
{
    static Progress* current = nullptr;
    return current;
}

} // namespace

Progress::~Progress() = default;

void Progress::hideLater(int)
{
    hide();
}

void Progress::setCancellable(bool)
{
}

bool Progress::cancelRequested()
{
    return false;
}

// Moves relative to the target's own position: from 3, step(2) sets 5. The result is not limited
// to the maximum here.
void Progress::step(int by)
{
    setPosition(position() + by);
    refresh();
}

Progress& progress()
{
    if (Progress* p = installed())
        return *p;
    static NoProgress none;
    return none;
}

// Saves the pointer before replacing it, so nested installers must end in reverse order.
ProgressInstaller::ProgressInstaller(Progress& p) : previous_(installed())
{
    installed() = &p;
}

ProgressInstaller::~ProgressInstaller()
{
    installed() = previous_;
}

ProgressRun::ProgressRun(const QString& label, int maximum, int start, Progress& target)
    : ProgressRun(label, maximum, Cancel::NotOffered, start, target)
{
}

ProgressRun::ProgressRun(const QString& label, int maximum, Cancel cancel, int start, Progress& target)
    : target_(target), cancellable_(cancel == Cancel::Offered)
{
    // Label, maximum and start are set before the show, so the window never appears with the
    // values of an earlier run.
    target_.setLabel(label);
    target_.setMaximum(maximum);
    target_.setPosition(start);
    // Before the show, so that the window is shown once, modal from the start.
    if (cancellable_)
        target_.setCancellable(true);
    target_.show();
}

ProgressRun::~ProgressRun()
{
    // Hidden first, so that the window is not shown again to leave its modality.
    target_.hide();
    if (cancellable_)
        target_.setCancellable(false);
}

// Setting the flag makes cancelRequested() ask the target and makes the destructor withdraw the
// button.
void ProgressRun::offerCancel()
{
    cancellable_ = true;
    target_.setCancellable(true);
}

void ProgressRun::setLabel(const QString& text)
{
    // The refresh paints the new label at once; a loop that doesn't return to the event loop would
    // otherwise leave the old one standing.
    target_.setLabel(text);
    target_.refresh();
}

void ProgressRecorder::setLabel(const QString& text)
{
    label_ = text;
    events_.push_back({Kind::Label, text, 0});
}

void ProgressRecorder::setMaximum(int maximum)
{
    maximum_ = maximum;
    events_.push_back({Kind::Maximum, QString(), maximum});
}

// A step() lands here and then in refresh(), so it records two events, Position and Refresh.
void ProgressRecorder::setPosition(int position)
{
    position_ = position;
    events_.push_back({Kind::Position, QString(), position});
}

void ProgressRecorder::show()
{
    shown_ = true;
    events_.push_back({Kind::Show, QString(), 0});
}

void ProgressRecorder::hide()
{
    shown_ = false;
    events_.push_back({Kind::Hide, QString(), 0});
}

void ProgressRecorder::refresh()
{
    events_.push_back({Kind::Refresh, QString(), 0});
}

// Counts calls, not distinct values: a ProgressRun followed by three steps gives 4 for Position,
// as the start counts too, and 3 for Refresh.
int ProgressRecorder::count(Kind kind) const
{
    return static_cast<int>(
        std::count_if(events_.begin(), events_.end(), [kind](const Event& e) { return e.kind == kind; }));
}

} // namespace ui
