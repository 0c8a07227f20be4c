#pragma once

// The account movement screen in spreadsheet-import mode ("Cari Hareket Kaydına Otomatik Kayıt
// Ekle"): the account part ("Cari Kart Bilgisi") and the movement part ("Cari Hareket Bilgisi") of
// the column boxes, the account key mode ("Cari Kodu", "Vergi No", "Hiçbiri") with its explanation
// and "Cari Kartındaki Alanları, Excelden Güncelle", the row range, the batch number and "Excelden
// Cari Hareket EKLEME İşlemini BAŞLAT". The run is the rules of accounts/account_import.h; it closes
// the screen and the opener lists the batch on the account movement report.

#include "core/forms/record_import_screen.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

namespace core {
class TData;
}

class MovementImportScreen : public core::RecordImportScreen {
    Q_OBJECT
public:
    MovementImportScreen(core::TData& data, int batchNumber, QWidget* parent = nullptr);

    QPushButton* startButton() const { return start_; }
    QButtonGroup* keyModes() const { return modes_; }
    QCheckBox* updateAccountsBox() const { return updateAccounts_; }
    QLabel* modeExplanation() const { return modeText_; }

    void start();
    // The key mode's click: explanation, update box, the key's column box in bold olive.
    void modeChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    core::TData& data_;
    QPushButton* start_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    QCheckBox* updateAccounts_ = nullptr;
    QLabel* modeText_ = nullptr;
    bool modeRestored_ = false;
};
