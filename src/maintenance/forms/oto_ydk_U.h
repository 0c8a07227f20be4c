#pragma once

// Toto_ydk_F: the automatic backup window. Once shown it runs the automatic backup and shows its
// progress, then offers the external disk backup when that is set up; its 500 ms timer, started by
// the backup at its end, closes the window at the first tick after the run is done. No title-bar
// buttons; Esc closes.

#include <QColor>

#include "maintenance/backup/backup_engine.h"
#include "ui/screen.h"

class QLabel;
class QProgressBar;
class QTimer;
class QWidget;

namespace core {
class TData;
}

class Toto_ydk_F : public ui::Screen, public maintenance::AutomaticBackupView {
    Q_OBJECT
public:
    explicit Toto_ydk_F(core::TData& data, maintenance::BackupHooks hooks = {}, QWidget* parent = nullptr);

    static QColor barColour();         // light blue
    static QColor externalBarColour(); // orange

    // The activation: the automatic backup, then the external disk question.
    void runBackup();
    // One tick of the closing timer.
    void closingTick();

    bool runDone() const { return done_; }
    bool gaugeMoved() const { return gaugeMoved_; }
    const maintenance::BackupRun& lastRun() const { return run_; }
    QTimer* closingTimer() const { return timer_; }
    QProgressBar* gauge() const { return gauge_; }
    QWidget* externalPanel() const { return externalPanel_; }

    // AutomaticBackupView
    void setHeading(const QString& text) override;
    void setFolderLabel(const QString& text) override;
    void setGaugeMaximum(qint64 bytes) override;
    void advanceGauge(qint64 bytes) override;
    void repaintNow() override;
    void startClosingTimer() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void askExternalDisk();
    void setBarColour(const QColor& colour);

    core::TData& data_;
    maintenance::BackupHooks hooks_;
    QLabel* status_ = nullptr;
    QLabel* folder_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QWidget* externalPanel_ = nullptr;
    QTimer* timer_ = nullptr;
    qint64 maximum_ = 0;
    qint64 position_ = 0;
    bool gaugeMoved_ = false;
    bool showing_ = false;
    bool done_ = false;
    bool started_ = false;
    maintenance::BackupRun run_;
};
