#pragma once

// The program's progress window Tislem_F (islem_F): created once at start, never modal, installed
// as ui::progress(). On top of the label and gauge of ui::ProgressWindow it has the six basket
// pictures a caller may show one at a time, the delayed-hide timer (200 ms, off until a caller
// asks for a delayed hide; Tag 2 keeps the window) and the watchdog (every 3000 ms: a window whose
// gauge stands at its maximum less one or more is hidden).

#include <array>

#include "ui/progress_window.h"

class QLabel;
class QTimer;

class Tislem_F : public ui::ProgressWindow {
    Q_OBJECT

public:
    explicit Tislem_F(QWidget* parent = nullptr);

    static QString caption();
    static QString defaultText();

    // ui::Progress: a delayed hide sets the timer's Tag to 1, its interval and starts it.
    void hideLater(int milliseconds) override;

    QTimer* hideTimer() const { return hideTimer_; } // Timer_islem
    QTimer* watchdog() const { return watchdog_; }   // Timer_islem_kontrolu
    int hideTimerTag() const { return hideTimerTag_; }
    void setHideTimerTag(int tag) { hideTimerTag_ = tag; }
    // The "shown" mark: set when the window is shown, cleared when it is hidden.
    bool shownMark() const { return shownMark_; }
    // sepet1 .. sepet6 (1-based).
    QLabel* basket(int number) const;

    // What the timers do at their tick.
    void hideTimerTick();
    void watchdogTick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* hideTimer_;
    QTimer* watchdog_;
    std::array<QLabel*, 6> baskets_{};
    int hideTimerTag_ = 0;
    bool shownMark_ = false;
};
