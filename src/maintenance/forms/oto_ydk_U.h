#pragma once

// Toto_ydk_F: the automatic backup window. Once shown it runs the automatic backup and shows its
// progress, then offers the external disk backup when that is set up; its 500 ms timer, started by
// the backup at its end, closes the window at the first tick after the run is done, and ticks at
// once when the run is done. No title-bar
// buttons; Esc closes, except while the run (its copy, its questions) goes on: the window closes
// itself when the run is done.
//
// The copy itself runs on a thread of its own (BackupEngine::copyAutomatic), so the window may be
// shown beside the main form (not modal) and the user goes on working and saving meanwhile; its
// questions and messages, and the date of the last backup, stay on the screen's thread. A window
// that goes away in the middle of the copy waits for the copy's end.

#include <QColor>
#include <memory>

#include "maintenance/backup/backup_engine.h"
#include "ui/screen.h"

class QLabel;
class QProgressBar;
class QThread;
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

    ~Toto_ydk_F() override;

    // The activation: the automatic backup (its copy on a thread of its own), then the external
    // disk question.
    void runBackup();
    bool copying() const { return copyThread_ != nullptr; }
    // One tick of the closing timer.
    void closingTick();
    // The program is closing: while the run goes on, the window says so and the close waits here
    // (taking no input from the user) until the run is done: the copy finished, the backup put in
    // place and its date stored. The external disk question is not asked then. Returns at once
    // when no run goes on.
    void finishBeforeExit();
    static QString closingNotice();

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

    void done(int result) override;

signals:
    // The run is done (after the copy, the backup's end and the external disk question).
    void runFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool closable() const;
    void copied(const maintenance::AutomaticPlan& plan);
    void endRun();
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
    bool closingProgram_ = false;
    maintenance::BackupRun run_;
    QThread* copyThread_ = nullptr;
    std::shared_ptr<maintenance::BackupRun> copyResult_; // written by the copy's thread until it ends
};
