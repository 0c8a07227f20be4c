#include "screen_test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace kvtest {

void showActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
}

void keys(QWidget* control, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &release);
    }
}

void type(QWidget* control, const QString& text)
{
    ASSERT_TRUE(control);
    control->setFocus();
    keys(control, text);
}

void press(QWidget& screen, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &screen, Qt::Key(key), modifiers);
}

void pressAltLetter(QWidget& screen, QChar letter, Keyboard keyboard)
{
    QChar typed = letter;
    if (keyboard == Keyboard::Us) {
        const QString base = QString(letter).normalized(QString::NormalizationForm_D);
        typed = base.isEmpty() ? letter : base.at(0);
        typed = typed.toLower();
    } else if (letter == QChar(u'I') || letter == QChar(u'ı')) {
        typed = QChar(u'ı');
    } else if (letter == QChar(u'İ') || letter == QChar(u'i')) {
        typed = QChar(u'i');
    } else {
        typed = letter.toLower();
    }
    // Qt's key of a typed letter: its upper case outside any language ("ı" and "i" give I).
    const int key = typed == QChar(u'ı') || typed == QChar(u'i') ? int(Qt::Key_I) : int(typed.toUpper().unicode());
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &screen;
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key(key), QString(typed), Qt::AltModifier);
}

const char* keyboardName(Keyboard keyboard)
{
    return keyboard == Keyboard::TurkishQ ? "Turkish Q" : "US";
}

} // namespace kvtest
