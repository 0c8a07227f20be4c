#pragma once

#include <QMainWindow>

// The main form of the program: menus, tool bar and the hand-off routers hang here.
class Tmenu_F : public QMainWindow {
    Q_OBJECT
public:
    explicit Tmenu_F(QWidget* parent = nullptr);

    static QString programTitle();
};
