#pragma once

// The stock card form in spreadsheet-import mode ("Stok Kartına Otomatik Kayıt Ekle"): the column
// boxes of the 33 card fields on the card's three pages, the row range, the batch number of this
// opening, the creation pass "Excelden Stok EKLEME İşlemini BAŞLAT" and the update pass "Excelden
// Stok GÜNCELLEME İşlemini BAŞLAT" with its key ("Konumlanılacak Alan") and the two insert boxes.
// The passes are the rules of stock/card_import.h; a pass that ran (or stopped) closes the screen,
// and the opener then lists the batch on the stock list.

#include "ui/sheet_import_screen.h"

class QPushButton;

namespace core {
class TData;
}

class StockCardImportScreen : public ui::SheetImportScreen {
    Q_OBJECT
public:
    StockCardImportScreen(core::TData& data, int batchNumber, QWidget* parent = nullptr);

    QPushButton* createButton() const { return create_; }
    QPushButton* updateButton() const { return update_; }

    // The two passes (the buttons' clicks).
    void startCreation();
    void startUpdate();

    // Rows written by the last pass.
    int written() const { return written_; }

private:
    void run(bool update, const std::map<QString, int>& columns, const QString& information);

    core::TData& data_;
    int batchNumber_;
    QPushButton* create_ = nullptr;
    QPushButton* update_ = nullptr;
    int written_ = 0;
};
