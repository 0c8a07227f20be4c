#pragma once

// Tdir_bul_F: the folder picker of the backup settings. A heading its opener sets, a drive list and
// a folder tree that follow each other, the current folder's path, "TAMAM " (Enter) and "İPTAL "
// (Esc), and a hidden check box on g_ayar.LOGICAL3 that the external disk button shows. The opener
// reads confirmed() and chosenFolder() right after the modal show.

#include "ui/screen.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

namespace core {
class TData;
}
namespace ui {
class DbCheckBox;
}

class Tdir_bul_F : public ui::Screen {
    Q_OBJECT
public:
    explicit Tdir_bul_F(core::TData& data, QWidget* parent = nullptr);

    void setHeading(const QString& text);
    void setHeadingColour(const QColor& colour);
    void showExternalDiskQuestion();
    // Starts in the folder when it exists; otherwise the picker stays in its own current folder
    // (the program's folder when it opens).
    void startIn(const QString& folder);

    bool confirmed() const { return confirmed_; }
    QString chosenFolder() const { return chosen_; }
    QString currentFolder() const;

    // The buttons.
    void accept() override; // "TAMAM "
    void reject() override; // "İPTAL "

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The current folder in the middle of the tree and its name in view across.
    void bringCurrentIntoView();
    void folderChanged(const QString& path);
    void driveChosen(int index);

    QLabel* heading_ = nullptr;
    QComboBox* drives_ = nullptr;
    QTreeView* tree_ = nullptr;
    QFileSystemModel* model_ = nullptr;
    QLabel* path_ = nullptr;
    ui::DbCheckBox* externalQuestion_ = nullptr;
    bool confirmed_ = false;
    QString chosen_;
};
