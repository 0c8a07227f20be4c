#pragma once

// The account card in spreadsheet-import mode ("Cari Kartına Otomatik Kayıt Ekle"): the column boxes
// of the account fields on the card's three pages, the row range, the batch number of this opening,
// "Excelden Cari EKLEME İşlemini BAŞLAT" and "Excelden Cari GÜNCELLEME İşlemini BAŞLAT" with its key
// ("Cari Güncelleme Kriteri") and the two insert boxes. The passes are the rules of
// accounts/account_import.h; a pass that ran (or stopped) closes the screen and the opener lists
// the batch on the account list.

#include "ui/sheet_import_screen.h"

class QPushButton;

namespace core {
class TData;
}

class AccountCardImportScreen : public ui::SheetImportScreen {
    Q_OBJECT
public:
    AccountCardImportScreen(core::TData& data, int batchNumber, QWidget* parent = nullptr);

    QPushButton* createButton() const { return create_; }
    QPushButton* updateButton() const { return update_; }
    void startCreation();
    void startUpdate();
    int written() const { return written_; }

private:
    void run(bool update, const std::map<QString, int>& columns, const QString& information);

    core::TData& data_;
    int batchNumber_;
    QPushButton* create_ = nullptr;
    QPushButton* update_ = nullptr;
    int written_ = 0;
};
