#pragma once

// Ty_ayar_F ("YEDEKLEME AYARLARI"): the backup settings of g_ayar with data-aware controls, the
// folder buttons (through Tdir_bul_F), "Şimdi Yedekle" and "Harici Diske Yedekle" (the backup on
// request), " ÇIKIŞ " and Esc. The automatic panel shows only while automatic backup is ticked. A
// change is posted by the buttons and when the form closes, without a question.

#include <functional>

#include "maintenance/backup/backup_engine.h"
#include "ui/screen.h"

class QPushButton;
class QWidget;
class Tdir_bul_F;

namespace core {
class TData;
}
namespace ui {
class DbCheckBox;
class DbRadioGroup;
} // namespace ui

class Ty_ayar_F : public ui::Screen {
    Q_OBJECT
public:
    struct Hooks {
        maintenance::BackupHooks backup;
        // Shows the picker modally (tests answer it); default: exec().
        std::function<void(Tdir_bul_F&)> showPicker;
    };

    explicit Ty_ayar_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr);

    // The buttons.
    void chooseBackupFolder();   // "seç"
    void backUpNow();            // "Şimdi Yedekle"
    void backUpToExternalDisk(); // "Harici Diske Yedekle"

    // The automatic-panel rule.
    void applyAutomaticPanel();
    QWidget* automaticPanel() const { return automaticPanel_; }
    QPushButton* exitButton() const { return exit_; }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void postSettings();
    bool pick(Tdir_bul_F& picker);
    void runBackup(const QString& target);

    core::TData& data_;
    Hooks hooks_;
    ui::DbCheckBox* automatic_ = nullptr;
    QWidget* automaticPanel_ = nullptr;
    QPushButton* exit_ = nullptr;
};
