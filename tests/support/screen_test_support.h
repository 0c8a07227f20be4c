#pragma once

// Driving the screens in tests: showing a screen active, typing as the keyboard does and
// pressing keys on the focused control.

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <Qt>
#include <functional>
#include <gtest/gtest.h>

class QLabel;

namespace kvtest {

void showActive(QWidget& w);
// Types text as the keyboard does (also letters that QTest's key table lacks, such as "ı").
void keys(QWidget* control, const QString& text);
// Focuses the control, then types.
void type(QWidget* control, const QString& text);
// A key on the focused control (the screen when nothing has the focus).
void press(QWidget& screen, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Alt with the key of a letter shown in a caption, as a keyboard sends it to the focused control
// (the screen when nothing has the focus), through the window's shortcuts: the Turkish Q layout
// has a key of every Turkish letter (its key the letter's upper case, its text the lower case: Ş
// and "ş"; I is the "ı" key, İ the "i" key); the US layout has the Latin base of it only (Ş is
// typed with S, İ with I).
enum class Keyboard { TurkishQ, Us };
void pressAltLetter(QWidget& screen, QChar letter, Keyboard keyboard);
const char* keyboardName(Keyboard keyboard);

// What of a label's text its own height cuts off, as rendered: empty when the text shows whole
// (nothing drawn on its top row of pixels, and as much drawn as the same label shows with room to
// spare), else what is wrong.
std::string cutOffText(QLabel& label);

// Runs `drive` on the screen of type T once it is the active modal window and shown (looked for
// every few milliseconds, up to `tries` times: a screen the menu's router opens after another
// closed comes a moment later), counting it in `driven`; a screen `drive` leaves open is closed
// after it.
template <class T> void whenShown(std::function<void(T&)> drive, int& driven, int tries = 1000)
{
    QTimer::singleShot(5, [drive = std::move(drive), &driven, tries]() mutable {
        auto* screen = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!screen || !screen->isVisible()) {
            if (tries > 0)
                whenShown<T>(std::move(drive), driven, tries - 1);
            else
                ADD_FAILURE() << "screen not shown: " << T::staticMetaObject.className();
            return;
        }
        ++driven;
        showActive(*screen);
        drive(*screen);
        if (screen->isVisible())
            screen->done(0);
    });
}

} // namespace kvtest
