/*
 * Sends key events to widgets as a keyboard would and measures rendered labels. The key helpers go
 * to the focused widget or to the one given, so a screen is normally made active with showActive()
 * first; cutOffText() needs no focus, as it compares two renderings of the same text.
 */
#include "screen_test_support.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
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
    // The events carry the text with no real key code, so a control takes the letter from text();
    // one that acts on key codes needs press().
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &release);
    }
}

void type(QWidget* control, const QString& text)
{
    // A null control ends this function only; the calling test runs on.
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
    // Decomposing splits a letter from its mark: Ş becomes S and a cedilla, of which S is kept and
    // typed as "s".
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

namespace {

// The ink of a rendering: how much darker than its background (the bottom right pixel, under no
// text) its pixels are, summed; and whether its top row holds any.
struct Ink {
    qint64 total = 0;
    bool onTopRow = false;
};

Ink inkOf(const QImage& image)
{
    Ink ink;
    if (image.isNull())
        return ink;
    // Taken from the picture itself, so the measure holds for any background colour.
    const int background = qGray(image.pixel(image.width() - 1, image.height() - 1));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int dark = background - qGray(image.pixel(x, y));
            // Differences of 8 grey levels or fewer are not counted as ink.
            if (dark > 8) {
                ink.total += dark;
                if (y == 0)
                    ink.onTopRow = true;
            }
        }
    return ink;
}

} // namespace

std::string cutOffText(QLabel& label)
{
    const Ink shown = inkOf(label.grab().toImage());
    QLabel roomy(label.text());
    roomy.setFont(label.font());
    roomy.setAlignment(label.alignment());
    // The width stays the same and only the height grows, by 40 pixels, so that extra ink comes
    // from the height.
    roomy.setFixedSize(label.width(), label.height() + 40);
    const Ink whole = inkOf(roomy.grab().toImage());
    std::string wrong;
    if (shown.onTopRow)
        wrong += "its top row of pixels is drawn on (what reaches above it is cut off); ";
    // In whole numbers, less than 99 % is reported: of 1000, 989 fails (98900 < 99000) and 990
    // passes.
    if (shown.total * 100 < whole.total * 99)
        wrong += "it shows " + std::to_string(shown.total) + " of the ink of " + std::to_string(whole.total)
            + " that it shows with room; ";
    return wrong;
}

} // namespace kvtest
