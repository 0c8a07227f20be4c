#pragma once

// A modeless progress window: a centred label over a progress bar, and a cancel button ("İptal")
// while the run offers one. The program's own progress window builds on it (caption, size,
// pictures, hide timers).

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the window as tall as its text needs at its width (a text of several lines is not
    // cut), never lower than it was built.
    void fitHeight();

    QLabel* label_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    QElapsedTimer sinceLook_;
    int builtHeight_ = -1;
    int position_ = 0;
    bool painting_ = false;
    bool cancellable_ = false;
    bool requested_ = false;
    bool looking_ = false;
};

} // namespace ui
