#pragma once

// The main form's clock (RxClock1): digital or analog, switched by a click; its hint offers the
// other face.

#include <QTime>
#include <QTimer>
#include <QWidget>

namespace core {

class MainClock : public QWidget {
    Q_OBJECT

public:
    explicit MainClock(QWidget* parent = nullptr);

    bool analog() const { return analog_; }
    void setAnalog(bool analog);
    // The time shown by the digital face ("14:05:09").
    QString digitalText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTimer tick_;
    bool analog_ = false;
};

} // namespace core
