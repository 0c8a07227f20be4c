#include "ui/progress_window.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QThread>
#include <QWindow>

namespace ui {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), label_(new QLabel(this)),
      bar_(new QProgressBar(this)), cancel_(new QPushButton(QStringLiteral("İptal"), this))
{
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    QFont bold = label_->font();
    bold.setBold(true);
    label_->setFont(bold);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    bar_->setTextVisible(false);
    bar_->setRange(0, 10);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_, 1);
    layout->addWidget(bar_);
    cancel_->setObjectName(QStringLiteral("Button_iptal"));
    cancel_->setVisible(false);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    connect(cancel_, &QPushButton::clicked, this, [this] { requested_ = true; });
}

void ProgressWindow::setLabel(const QString& text)
{
    if (label_->text() == text)
        return;
    label_->setText(text);
    fitHeight();
}

void ProgressWindow::fitHeight()
{
    QLayout* lines = layout();
    if (!lines)
        return;
    if (builtHeight_ < 0)
        builtHeight_ = testAttribute(Qt::WA_Resized) ? height() : 0;
    lines->activate();
    const int wanted = std::max({builtHeight_, lines->totalMinimumSize().height(),
                                 lines->hasHeightForWidth() ? lines->totalHeightForWidth(width()) : 0});
    if (wanted != height())
        resize(width(), wanted);
}

void ProgressWindow::setMaximum(int maximum)
{
    bar_->setRange(0, std::max(0, maximum));
}

void ProgressWindow::setPosition(int position)
{
    // The bar shows positions outside its range as the nearest end rather than resetting.
    bar_->setValue(std::clamp(position, bar_->minimum(), bar_->maximum()));
    position_ = position;
}

int ProgressWindow::maximum() const
{
    return bar_->maximum();
}

int ProgressWindow::position() const
{
    return position_;
}

void ProgressWindow::show()
{
    showExposed();
    refresh();
}

void ProgressWindow::showExposed()
{
    // Kept above the window the run was started from: a window system raises a window it
    // activates, and would otherwise cover this one with the main form activated behind it.
    if (!parentWidget() && !isVisible()) {
        QWidget* owner = QApplication::activeModalWidget();
        if (!owner)
            owner = QApplication::activeWindow();
        if (!owner)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != this && top->isVisible() && top->windowType() == Qt::Window) {
                    owner = top;
                    break;
                }
        create();
        if (windowHandle())
            windowHandle()->setTransientParent(owner && owner != this ? owner->windowHandle() : nullptr);
    }
    QWidget::show();
    raise();
    QElapsedTimer waited;
    waited.start();
    letWindowEventsRun();
    while (!exposed() && isVisible() && waited.elapsed() < kExposeWaitMs) {
        QThread::msleep(2);
        letWindowEventsRun();
    }
}

bool ProgressWindow::exposed() const
{
    return windowHandle() && windowHandle()->isExposed();
}

void ProgressWindow::letWindowEventsRun()
{
    sinceEvents_.start();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
                                    | QEventLoop::X11ExcludeTimers);
}

void ProgressWindow::hide()
{
    QWidget::hide();
}

bool ProgressWindow::isShown() const
{
    return isVisible();
}

void ProgressWindow::refresh()
{
    // repaint() paints the whole window at once and hands it to the window system; a window not
    // exposed yet (a slow window manager) first lets the window system's events bring its expose
    // in. The guard keeps a paint or an event that calls back into refresh() from nesting.
    if (painting_ || !isVisible())
        return;
    painting_ = true;
    if (!exposed() && (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= kEventsEveryMs))
        letWindowEventsRun();
    if (isVisible())
        repaint();
    painting_ = false;
}

} // namespace ui

namespace ui {

void ProgressWindow::setCancellable(bool cancellable)
{
    cancellable_ = cancellable;
    requested_ = false;
    cancel_->setVisible(cancellable);
    fitHeight();
    sinceLook_.start();
    // A cancellable run's window is modal: a modal screen showing behind it (the list that started
    // the run) would otherwise keep the click from reaching "İptal".
    const Qt::WindowModality wanted = cancellable ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() == wanted)
        return;
    const bool shown = isVisible();
    if (shown)
        QWidget::hide();
    setWindowModality(wanted);
    if (shown) {
        showExposed();
        refresh();
    }
}

bool ProgressWindow::cancelRequested()
{
    if (!cancellable_ || requested_ || looking_ || !isVisible())
        return requested_;
    if (sinceLook_.isValid() && sinceLook_.elapsed() < 100)
        return false;
    sinceLook_.start();
    looking_ = true;
    qApp->installEventFilter(this);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
    looking_ = false;
    return requested_;
}

bool ProgressWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!looking_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Close: {
        // Input reaches the native window first, then its widgets.
        bool ours = false;
        if (auto* widget = qobject_cast<QWidget*>(watched))
            ours = widget == this || isAncestorOf(widget);
        else if (auto* window = qobject_cast<QWindow*>(watched))
            ours = window == windowHandle();
        if (!ours)
            return true; // nothing else starts in the middle of the loop
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            requested_ = true;
            return true;
        }
        if (event->type() == QEvent::Close)
            return true;
        return false;
    }
    default: return false;
    }
}

} // namespace ui
