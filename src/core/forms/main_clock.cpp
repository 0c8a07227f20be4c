/*
 * Keeps no time of its own: the timer only asks for a repaint each second, and paintEvent reads
 * the system clock afresh. A left click flips analog_ through setAnalog, which also repaints at
 * once instead of waiting for the next tick.
 */
#include "core/forms/main_clock.h"

#include <QMouseEvent>
#include <QPainter>

namespace core {

MainClock::MainClock(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RxClock1"));
    setFixedSize(90, 90);
    tick_.setInterval(1000);
    connect(&tick_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    tick_.start();
    // analog_ is false already; the call is here to set the first tooltip.
    setAnalog(false);
}

void MainClock::setAnalog(bool analog)
{
    analog_ = analog;
    setToolTip(analog ? QStringLiteral("Saati Dijital Olarak Göster") : QStringLiteral("Saati Analog Olarak Göster"));
    update();
}

QString MainClock::digitalText() const
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

void MainClock::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setAnalog(!analog_);
    QWidget::mouseReleaseEvent(event);
}

void MainClock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!analog_) {
        QFont font = painter.font();
        font.setPointSize(13);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, digitalText());
        return;
    }
    const QTime now = QTime::currentTime();
    const int side = std::min(width(), height()) - 4;
    painter.translate(width() / 2.0, height() / 2.0);
    // The face is drawn in a 200-unit square: a 90 pixel widget gives side 86 and a scale of 0.43.
    painter.scale(side / 200.0, side / 200.0);
    painter.drawEllipse(QPointF(0, 0), 96, 96);
    // Twelve turns of 30 degrees end at 360, so the hands start from an unrotated painter.
    for (int i = 0; i < 12; ++i) {
        painter.drawLine(0, -88, 0, -96);
        painter.rotate(30.0);
    }
    const auto hand = [&painter](double degrees, int length, int width) {
        painter.save();
        painter.rotate(degrees);
        QPen pen = painter.pen();
        pen.setWidth(width);
        painter.setPen(pen);
        painter.drawLine(0, 8, 0, -length);
        painter.restore();
    };
    // At 15:30 this is 30 * (3 + 0.5) = 105 degrees, halfway between three and four.
    hand(30.0 * (now.hour() % 12 + now.minute() / 60.0), 50, 6);
    hand(6.0 * (now.minute() + now.second() / 60.0), 75, 4);
    hand(6.0 * now.second(), 85, 1);
}

} // namespace core
