/*
 * Shows the progress of a long operation in a small fixed window centred on the primary screen.
 * Two timers can hide it: one that hideLater() starts on request and a watchdog that runs from
 * construction on. showEvent() and hideEvent() keep shownMark_ in step with the window, and the
 * watchdog reads that mark.
 */
#include "core/forms/islem_U.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

Tislem_F::Tislem_F(QWidget* parent)
    : ui::ProgressWindow(parent), hideTimer_(new QTimer(this)), watchdog_(new QTimer(this))
{
    setObjectName(QStringLiteral("islem_F"));
    setWindowTitle(caption());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    label()->setObjectName(QStringLiteral("Label_islem"));
    label()->setText(defaultText());
    bar()->setObjectName(QStringLiteral("Gauge_islem"));
    setMaximum(10);
    // With a maximum of 10 the watchdog hides the window from position 9 on, so a start at 1
    // leaves it open.
    setPosition(1);

    auto* pictures = new QHBoxLayout;
    for (int i = 0; i < int(baskets_.size()); ++i) {
        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("sepet%1").arg(i + 1));
        picture->hide();
        baskets_[std::size_t(i)] = picture;
        pictures->addWidget(picture);
    }
    // Index 0 puts the pictures above what the base window has already laid out.
    if (auto* main = qobject_cast<QVBoxLayout*>(layout()))
        main->insertLayout(0, pictures);
    resize(365, 69);

    hideTimer_->setObjectName(QStringLiteral("Timer_islem"));
    hideTimer_->setInterval(200);
    connect(hideTimer_, &QTimer::timeout, this, &Tislem_F::hideTimerTick);
    watchdog_->setObjectName(QStringLiteral("Timer_islem_kontrolu"));
    watchdog_->setInterval(3000);
    connect(watchdog_, &QTimer::timeout, this, &Tislem_F::watchdogTick);
    watchdog_->start();
}

QString Tislem_F::caption()
{
    return QStringLiteral("İşlem Yapılıyor.. Lütfen Bekleyin!");
}

QString Tislem_F::defaultText()
{
    return QStringLiteral("Stok ve Cari Hesaplarına Otomatik Kaydediliyor");
}

QLabel* Tislem_F::basket(int number) const
{
    // Numbers run from 1 to 6 and map to indexes 0 to 5; others give null.
    if (number < 1 || number > int(baskets_.size()))
        return nullptr;
    return baskets_[std::size_t(number - 1)];
}

void Tislem_F::hideLater(int milliseconds)
{
    hideTimerTag_ = 1;
    hideTimer_->setInterval(milliseconds);
    hideTimer_->start();
}

void Tislem_F::hideTimerTick()
{
    // The timer is not stopped here, so it goes on ticking and hides the window once the tag is
    // changed.
    if (hideTimerTag_ == 2)
        return;
    try {
        hide();
    } catch (...) {
        // a failure while hiding is of no consequence
    }
    // QTimer repeats by default; stopping it makes the delayed hide happen once.
    hideTimer_->stop();
}

void Tislem_F::watchdogTick()
{
    try {
        if (!shownMark_ || position() >= maximum() - 1)
            hide();
    } catch (...) {
        // a failure while hiding is of no consequence
    }
}

void Tislem_F::showEvent(QShowEvent* event)
{
    ui::ProgressWindow::showEvent(event);
    shownMark_ = true;
    // On a free area of 1920 by 1040 at the origin the centres are (959, 519) and, for 365 by 69,
    // (182, 34), so the window moves to (777, 485).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tislem_F::hideEvent(QHideEvent* event)
{
    ui::ProgressWindow::hideEvent(event);
    shownMark_ = false;
}
