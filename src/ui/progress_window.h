#pragma once

// A modeless progress window: a centred label over a progress bar. The program's own progress
// window builds on it (caption, size, pictures, hide timers).

#include <QWidget>

#include "ui/progress.h"

class QLabel;
class QProgressBar;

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

    QLabel* label() const { return label_; }
    QProgressBar* bar() const { return bar_; }

private:
    QLabel* label_;
    QProgressBar* bar_;
    int position_ = 0;
    bool painting_ = false;
};

} // namespace ui
