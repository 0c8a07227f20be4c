#pragma once

// Tyedek_sil_F ("Önerilen Yedek Seyreltme Yöntemi "): how to thin out old dated backups, as three
// example lists made from today's date with keep and may-delete marks, and a button that opens the
// backup folder in the file browser. It deletes nothing.

#include <QDate>
#include <functional>

#include "ui/screen.h"

class QListWidget;

namespace core {
class TData;
}

class Tyedek_sil_F : public ui::Screen {
    Q_OBJECT
public:
    explicit Tyedek_sil_F(core::TData& data, std::function<QDate()> today = {}, QWidget* parent = nullptr);

    QListWidget* list(int column) const; // 0, 1, 2 from the left
    void showBackupFolder();             // "Yedekler Klasörünü Görüntüle"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillLists();

    core::TData& data_;
    std::function<QDate()> today_;
    QListWidget* lists_[3] = {};
};
