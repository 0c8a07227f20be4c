#pragma once

// Progress of long loops. A loop calls ui::progress() (or holds a ProgressRun): label, maximum,
// position, step, and a repaint between steps. Until the window is on the screen, showing and
// repainting let the window system's non-input events and the posted events run (a window is
// drawn only once the window system has exposed it); no timer, click or key is handled in the
// middle of the loop. The program
// installs its progress window at start; without one (tests, headless rules) the calls do
// nothing. ProgressRecorder records them.
//
// A run may offer a cancel button ("İptal"): the loop asks cancelRequested() between its steps.
// Only then does the window look at the input waiting for it; clicks and keys meant for any other
// window are dropped meanwhile, so nothing else starts in the middle of the loop.

#include <QString>
#include <vector>

namespace ui {

class Progress {
public:
    virtual ~Progress();

    virtual void setLabel(const QString& text) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    virtual int maximum() const = 0;
    virtual int position() const = 0;
    // Shows the window, brings it to the front and repaints it.
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
    // Paints the window now, without running the event loop.
    virtual void refresh() = 0;
    // Hides the window after a short delay, so that a short run stays visible a moment (the
    // window's own timer; without one the window hides at once).
    virtual void hideLater(int milliseconds);
    // Shows or hides the cancel button and forgets an earlier request.
    virtual void setCancellable(bool cancellable);
    // True once the user pressed the cancel button of a cancellable run.
    virtual bool cancelRequested();

    // Raises the position and repaints.
    void step(int by = 1);
};

// The installed progress (a no-op one when nothing is installed).
Progress& progress();

class ProgressInstaller {
public:
    explicit ProgressInstaller(Progress& progress);
    ~ProgressInstaller();
    ProgressInstaller(const ProgressInstaller&) = delete;
    ProgressInstaller& operator=(const ProgressInstaller&) = delete;

private:
    Progress* previous_;
};

// Whether a run offers the cancel button from its start.
enum class Cancel { NotOffered, Offered };

// One run of a long loop: sets label, maximum and start (and the cancel button when offered), shows
// once; hides when the scope ends, also when an exception passes.
class ProgressRun {
public:
    ProgressRun(const QString& label, int maximum, int start = 0, Progress& target = progress());
    ProgressRun(const QString& label, int maximum, Cancel cancel, int start = 0, Progress& target = progress());
    ~ProgressRun();
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;

    void step(int by = 1) { target_.step(by); }
    void setLabel(const QString& text);
    // Offers the cancel button for the rest of the run (a window shown without it is shown again,
    // modal; a run that cancels from its start says so when it begins: Cancel::Offered).
    void offerCancel();
    bool cancelRequested() { return cancellable_ && target_.cancelRequested(); }
    Progress& target() { return target_; }

private:
    Progress& target_;
    bool cancellable_ = false;
};

// Records every call, for tests of long loops.
class ProgressRecorder : public Progress {
public:
    enum class Kind { Label, Maximum, Position, Show, Hide, Refresh };
    struct Event {
        Kind kind;
        QString text;   // Label
        int number = 0; // Maximum, Position
    };

    void setLabel(const QString& text) override;
    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    int maximum() const override { return maximum_; }
    int position() const override { return position_; }
    void show() override;
    void hide() override;
    bool isShown() const override { return shown_; }
    void refresh() override;
    void setCancellable(bool cancellable) override { cancellable_ = cancellable; }
    // With cancelAt(n) set, a cancellable run is cancelled once its position reaches n.
    bool cancelRequested() override { return cancellable_ && cancelAt_ >= 0 && position_ >= cancelAt_; }
    void cancelAt(int position) { cancelAt_ = position; }
    bool cancellable() const { return cancellable_; }

    const std::vector<Event>& events() const { return events_; }
    QString label() const { return label_; }
    int count(Kind kind) const;

private:
    std::vector<Event> events_;
    QString label_;
    int maximum_ = 0;
    int position_ = 0;
    bool shown_ = false;
    bool cancellable_ = false;
    int cancelAt_ = -1;
};

} // namespace ui
