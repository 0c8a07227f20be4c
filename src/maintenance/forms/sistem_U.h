#pragma once

// Tsistem_F ("VORKANTIS - PROGRAM GENEL BİLGİLERİ FORMU"): program name and version, where the
// data and the backups lie and how full those drives are, the age of the last backup, the active
// company, the row counts of the main tables and whether the computer is online; filled step by
// step by its timer. Its buttons run the automatic repair, the database repair and the online
// support page of the main menu.

#include <QDate>
#include <functional>

#include "maintenance/backup/disk_fullness.h"
#include "ui/screen.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

namespace core {
class TData;
}

class Tsistem_F : public ui::Screen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> repair;         // "Otomatik Hata Düzelt"
        std::function<void()> databaseRepair; // "Veritabanı Onarımı Yap"
        std::function<void()> onlineSupport;  // the support page
        std::function<bool()> online;         // maintenance::isOnline
        maintenance::DriveMeter meter;        // maintenance::measureDrive
        std::function<QDate()> today;
    };

    explicit Tsistem_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr);

    // One tick of the staged fill (Timer_sirala).
    void Timer_siralaTimer();
    void oxButton3Click();
    void oxButton4Click();
    void oxButton_onlinedestekpaneliClick();

    QLineEdit* box(const QString& name) const;
    QLabel* label(const QString& name) const;
    QProgressBar* gauge(const QString& name) const;
    QTimer* timer() const { return timer_; }
    QWidget* actionPanel() const { return actionPanel_; }
    QLabel* onlineLabel() const { return online_; }
    QLabel* hintLabel() const { return hint_; }

private:
    void fillNames();
    void fillFolders();
    void fillCounts();
    void showDisk(const QString& folder, QLabel* caption, QProgressBar* gauge, QLabel* figureLabel);
    void testOnline();

    core::TData& data_;
    Hooks hooks_;
    QTimer* timer_ = nullptr;
    int ticks_ = 0;
    int hintTicks_ = 0;
    bool onlineShown_ = false;
    QWidget* actionPanel_ = nullptr;
    QLabel* online_ = nullptr;
    QLabel* hint_ = nullptr;
};
