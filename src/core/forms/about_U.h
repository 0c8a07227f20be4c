#pragma once

// The about box (Tabout_F): the program's name and version labels and the maker's contact block.
// A click on the web address opens the maker's site, a click on the e-mail address a new mail to it
// (both through the desktop URL service). "&Tamam", Enter and Esc close it; Ctrl+H shows the
// maker's notice scrolling by, and the notice hides itself when it has passed.

#include "ui/screen.h"

class QLabel;
class QTimer;

class Tabout_F : public ui::Screen {
    Q_OBJECT

public:
    explicit Tabout_F(QWidget* parent = nullptr);

    QLabel* webLabel() const { return webLabel_; }
    QLabel* mailLabel() const { return mailLabel_; }
    QLabel* notice() const { return notice_; }
    // Ctrl+H: starts the notice.
    void showNotice();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollNotice();

    QLabel* webLabel_ = nullptr;
    QLabel* mailLabel_ = nullptr;
    QLabel* notice_ = nullptr; // SecretPanel1
    QTimer* scroll_ = nullptr;
    int noticeStep_ = 0;
};
