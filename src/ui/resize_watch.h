#pragma once

// A widget's resizes, watched for a screen that lays something out by the widget's width (the
// report screens' subtotal grids share their width among their columns).

#include <functional>

class QObject;
class QWidget;

namespace ui {

// Runs `run` after every resize of `widget`, for as long as both live. The watcher it returns
// belongs to the widget; deleting it ends the watch (a screen does so before what `run` uses is
// gone).
QObject* whenResized(QWidget* widget, std::function<void()> run);

} // namespace ui
