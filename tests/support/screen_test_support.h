#pragma once

// Driving the screens in tests: showing a screen active, typing as the keyboard does and
// pressing keys on the focused control.

#include <QString>
#include <Qt>

class QWidget;

namespace kvtest {

void showActive(QWidget& w);
// Types text as the keyboard does (also letters that QTest's key table lacks, such as "ı").
void keys(QWidget* control, const QString& text);
// Focuses the control, then types.
void type(QWidget* control, const QString& text);
// A key on the focused control (the screen when nothing has the focus).
void press(QWidget& screen, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace kvtest
