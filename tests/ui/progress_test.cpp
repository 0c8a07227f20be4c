#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "../support/qt_print.h"
#include <stdexcept>

#include "ui/progress.h"
#include "ui/progress_window.h"

using Kind = ui::ProgressRecorder::Kind;

namespace {

TEST(Progress, ALoopReportsThroughTheInstalledProgress)
{
    ui::ProgressRecorder recorder;
    ui::ProgressInstaller install(recorder);
    {
        ui::ProgressRun run(QStringLiteral("Bakiyeler Hesaplanıyor"), 3, 1);
        for (int i = 0; i < 2; ++i)
            run.step();
        EXPECT_TRUE(recorder.isShown());
    }
    EXPECT_FALSE(recorder.isShown());
    EXPECT_EQ(recorder.label(), QStringLiteral("Bakiyeler Hesaplanıyor"));
    EXPECT_EQ(recorder.maximum(), 3);
    EXPECT_EQ(recorder.position(), 3);
    EXPECT_EQ(recorder.count(Kind::Refresh), 2) << "every step repaints";
    EXPECT_EQ(recorder.events().front().kind, Kind::Label);
    EXPECT_EQ(recorder.events().back().kind, Kind::Hide);
}

TEST(Progress, RunHidesTheWindowWhenAnExceptionPasses)
{
    ui::ProgressRecorder recorder;
    try {
        ui::ProgressRun run(QStringLiteral("x"), 10, 0, recorder);
        run.step();
        throw std::runtime_error("kayıt reddedildi");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(recorder.isShown());
}

TEST(Progress, WithoutAnInstalledWindowTheCallsDoNothing)
{
    ui::Progress& none = ui::progress();
    none.setMaximum(5);
    none.show();
    none.step(2);
    EXPECT_FALSE(none.isShown());
    EXPECT_EQ(none.position(), 2);
}

TEST(ProgressWindow, ShowsLabelAndBarAndRepaintsWithoutRunningTheEventLoop)
{
    ui::ProgressWindow window;
    window.setLabel(QStringLiteral("Stok ve Cari Hesaplarına Otomatik Kaydediliyor"));
    window.setMaximum(4);
    window.setPosition(0);
    window.show();
    EXPECT_TRUE(window.isShown());
    EXPECT_FALSE(window.isModal());

    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    window.step();
    window.step(2);
    window.refresh();
    EXPECT_FALSE(timerRan) << "a repaint between steps must not dispatch timers";
    EXPECT_EQ(window.bar()->value(), 3);
    EXPECT_EQ(window.position(), 3);

    window.setPosition(7); // beyond the maximum: kept, bar full
    EXPECT_EQ(window.position(), 7);
    EXPECT_EQ(window.bar()->value(), 4);
    EXPECT_EQ(window.label()->text(), QStringLiteral("Stok ve Cari Hesaplarına Otomatik Kaydediliyor"));

    window.hide();
    EXPECT_FALSE(window.isShown());
    QTest::qWait(1);
    EXPECT_TRUE(timerRan);
}

// A text of several lines (the imports' heading, total and row) makes the window taller, so that
// no line is cut; a short text again gives the window its built height.
TEST(ProgressWindow, GrowsForATextOfSeveralLinesAndShrinksBack)
{
    ui::ProgressWindow window;
    window.resize(365, 69);
    window.setLabel(QStringLiteral("Kaydediliyor"));
    window.show();
    const int built = window.height();
    window.setCancellable(true);
    window.setLabel(QStringLiteral("LÜTFEN BEKLEYİN..   EXCELDEN STOK LİSTESİ ALINIYOR..\nToplam 20000 Kayıt Alınacak\n"
                                   "5823. Kayıt İşleniyor.."));
    window.refresh();
    EXPECT_GT(window.height(), built);
    EXPECT_GE(window.label()->height(), window.label()->heightForWidth(window.label()->width()))
        << "every line of the text shows";
    EXPECT_EQ(window.width(), 365);
    window.setCancellable(false);
    window.setLabel(QStringLiteral("Kaydediliyor"));
    EXPECT_EQ(window.height(), built);
}

void postClick(QWidget* widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(widget,
                                    new QMouseEvent(type, at, global, Qt::LeftButton,
                                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                    Qt::NoModifier));
}

TEST(ProgressWindow, ACancellableRunTakesTheCancelClickAndDropsClicksMeantForOtherWindows)
{
    ui::ProgressWindow window;
    QPushButton other(QStringLiteral("Başka"));
    int otherClicks = 0;
    QObject::connect(&other, &QPushButton::clicked, [&] { ++otherClicks; });
    other.show();
    window.setMaximum(10);
    window.show();
    EXPECT_FALSE(window.cancelButton()->isVisible()) << "no cancel button unless the run offers one";
    EXPECT_FALSE(window.cancelRequested());

    window.setCancellable(true);
    EXPECT_TRUE(window.cancelButton()->isVisible());
    EXPECT_TRUE(window.isModal()) << "a modal screen behind it must not keep the click from the button";
    EXPECT_EQ(window.cancelButton()->text(), QStringLiteral("İptal"));
    QThread::msleep(120);
    EXPECT_FALSE(window.cancelRequested()) << "nothing pressed yet";
    postClick(&other);
    postClick(window.cancelButton());
    QThread::msleep(120);
    EXPECT_TRUE(window.cancelRequested());
    EXPECT_EQ(otherClicks, 0) << "a click on another window does not run in the middle of the loop";

    window.setCancellable(false);
    EXPECT_FALSE(window.isModal());
    EXPECT_FALSE(window.cancelRequested()) << "a new run starts without the old request";
    EXPECT_FALSE(window.cancelButton()->isVisible());
}

TEST(Progress, ARunOffersTheCancelOnlyWhileItLasts)
{
    ui::ProgressRecorder recorder;
    recorder.cancelAt(2);
    {
        ui::ProgressRun run(QStringLiteral("x"), 5, 0, recorder);
        run.step(2);
        EXPECT_FALSE(run.cancelRequested()) << "a run that offers no cancel is never cancelled";
        run.offerCancel();
        EXPECT_TRUE(recorder.cancellable());
        EXPECT_TRUE(run.cancelRequested());
    }
    EXPECT_FALSE(recorder.cancellable());
}

// Counts the events of one kind a widget gets.
class EventCount : public QObject {
public:
    EventCount(QWidget& widget, QEvent::Type type) : type_(type) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_)
            ++count;
        return false;
    }

private:
    QEvent::Type type_;
};

// A run that offers "İptal" from its start shows its window once, modal, and hides it once.
TEST(ProgressWindow, ARunOfferingTheCancelShowsTheWindowOnce)
{
    ui::ProgressWindow window;
    EventCount shows(window, QEvent::Show);
    EventCount hides(window, QEvent::Hide);
    {
        ui::ProgressRun run(QStringLiteral("Planlanan Fiyatlar Hesaplanıyor..."), 10, ui::Cancel::Offered, 0, window);
        EXPECT_TRUE(window.isModal());
        EXPECT_TRUE(window.cancelButton()->isVisible());
        run.step();
    }
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(shows.count, 1);
    EXPECT_EQ(hides.count, 1);
}

// A loop on the screen's thread gives the event loop no turn; the window still reaches the screen
// (a window system draws a window only once it has told the program that the window is exposed):
// exposed and painted when shown, painted again at the steps that follow a long one.
TEST(ProgressWindow, IsExposedAndPaintedWhenShownAndBetweenLongSteps)
{
    ui::ProgressWindow window;
    window.resize(365, 69);
    window.setLabel(QStringLiteral("Stok Bakiyeleri Hareketlerle Karşılaştırılıyor.."));
    window.setMaximum(10);
    EventCount paints(window, QEvent::Paint);
    window.show();
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_TRUE(window.windowHandle()->isExposed());
    const int whenShown = paints.count;
    EXPECT_GT(whenShown, 0);
    for (int i = 0; i < 3; ++i) {
        QThread::msleep(ui::ProgressWindow::kEventsEveryMs + 10); // one long step of the loop
        window.step();
    }
    EXPECT_GE(paints.count, whenShown + 3) << "every step after a long one paints";
}

// What a window shows on the screen, as the window system holds it (not what the program would
// paint now).
QImage onScreen(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The share of pixels in which two pictures of one size differ.
double differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1;
    qint64 differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++differ;
    return double(differ) / double(qint64(a.width()) * a.height());
}

// Under a real X server (QT_QPA_PLATFORM=xcb and DISPLAY set): within half a second of the show
// the screen holds the window's own picture (its text and gauge), and the gauge moves on the
// screen between long steps of a loop that gives the event loop no turn. The offscreen platform
// has no screen contents to read.
TEST(ProgressWindow, IsOnTheScreenWithinHalfASecondAndItsGaugeMovesThere)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a real X server: run with QT_QPA_PLATFORM=xcb and DISPLAY set";
    ui::ProgressWindow window;
    window.resize(365, 69);
    window.setLabel(QStringLiteral("Stok Bakiyeleri Hareketlerle Karşılaştırılıyor.."));
    window.setMaximum(10);
    window.setPosition(1);
    QElapsedTimer shown;
    shown.start();
    window.show();
    const QImage first = onScreen(window);
    EXPECT_LT(shown.elapsed(), 500);
    EXPECT_LT(differing(first, window.grab().toImage().convertToFormat(QImage::Format_RGB32)), 0.02)
        << "the screen shows the window's text and gauge";
    for (int i = 0; i < 5; ++i) {
        QThread::msleep(ui::ProgressWindow::kEventsEveryMs + 10);
        window.step();
    }
    const QImage later = onScreen(window);
    EXPECT_LT(differing(later, window.grab().toImage().convertToFormat(QImage::Format_RGB32)), 0.02);
    EXPECT_GT(differing(later, first), 0.01) << "the gauge moved on the screen";
}

} // namespace
