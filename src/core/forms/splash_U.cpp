/*
 * Lays out a fixed-size, borderless window with a centred title between two stretches and two
 * gauges below, whose values are set once here and not driven by any progress.
 */
#include "core/forms/splash_U.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "core/startup/globals.h"

Tsplash_F::Tsplash_F(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("splash_F"));
    setFixedSize(320, 543);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(core::program_adi, this);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 4);
    title->setFont(font);
    layout->addStretch(1);
    layout->addWidget(title);
    layout->addStretch(1);
    for (int i = 0; i < 2; ++i) {
        auto* gauge = new QProgressBar(this);
        gauge->setRange(0, 100);
        gauge->setValue(20);
        gauge->setTextVisible(false);
        layout->addWidget(gauge);
    }
    // On a 1920 by 1080 area starting at 0,0 the centres are (959, 539) and (159, 271), which puts
    // the window at (800, 268). Without a screen it is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
