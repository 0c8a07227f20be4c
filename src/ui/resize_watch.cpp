/*
 * An event filter owned by the watched widget runs a callback on the widget's resize events and
 * then lets them through.
 */
#include "ui/resize_watch.h"

#include <QEvent>
#include <QWidget>

namespace ui {

namespace {

class ResizeWatch : public QObject {
public:
    ResizeWatch(QWidget* widget, std::function<void()> run) : QObject(widget), run_(std::move(run))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter runs before the widget's own resizeEvent, yet size() already gives the new
        // size.
        if (watched == parent() && event->type() == QEvent::Resize && run_)
            run_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> run_;
};

} // namespace

QObject* whenResized(QWidget* widget, std::function<void()> run)
{
    return new ResizeWatch(widget, std::move(run));
}

} // namespace ui
