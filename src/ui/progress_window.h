#pragma once

// A modeless progress window: a centred label over a progress bar, and a cancel button ("İptal")
// while the run offers one. The program's own progress window builds on it (caption, size,
// pictures, hide timers).
//
// The loop that shows it runs on the screen's thread and gives the event loop no turn, yet the
// window must reach the screen: a window system draws a new window only once it has told the
// program that the window is exposed, and a paint before that is kept for later. So showing lets
// the window system's events and the posted events run until the window is exposed (at most
// kExposeWaitMs; the windows behind it are painted then too), and a repaint between steps of a
// window still not exposed does so again, at most every kEventsEveryMs. No input (it waits in its
// queue until the loop ends), no timer and no socket is handled then, so nothing else starts in
// the middle of the loop. Once exposed, each repaint hands the whole window to the screen.

#include <QElapsedTimer>
#include <QWidget>

#include "ui/progress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {

class ProgressWindow : public QWidget, public Progress {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    void setLabel(const QString& text) override;
    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    int maximum() const override;
    int position() const override;
    void show() override;
    void hide() override;
    bool isShown() const override;
    void refresh() override;
    void setCancellable(bool cancellable) override;
    // Handles the input waiting for this window (at most every 100 ms): a click on "İptal" or
    // Esc asks to stop. Input for other windows is dropped meanwhile.
    bool cancelRequested() override;

    QLabel* label() const { return label_; }
    QProgressBar* bar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

    static constexpr int kExposeWaitMs = 500;
    static constexpr int kEventsEveryMs = 50;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window shown and brought to the front, then waited for until exposed (bounded).
    void showExposed();
    bool exposed() const;
    // The window system's events other than input, and the posted events; no timer, no socket.
    void letWindowEventsRun();

    // Makes the window as tall as its text needs at its width (a text of several lines is not
    // cut), never lower than it was built.
    void fitHeight();

    QLabel* label_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    QElapsedTimer sinceLook_;
    QElapsedTimer sinceEvents_;
    int builtHeight_ = -1;
    int position_ = 0;
    bool painting_ = false;
    bool cancellable_ = false;
    bool requested_ = false;
    bool looking_ = false;
};

} // namespace ui
