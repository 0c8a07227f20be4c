#pragma once

#include <QWidget>

// The splash form shown while the data modules and the main form are created: borderless,
// 320 by 543 inside, centred on the desktop, with the program's title and two gauges standing
// at 20.
class Tsplash_F : public QWidget {
    Q_OBJECT
public:
    explicit Tsplash_F(QWidget* parent = nullptr);
};
