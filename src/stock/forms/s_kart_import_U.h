#pragma once

// The stock card form in spreadsheet-import mode ("Stok Kartına Otomatik Kayıt Ekle"): the column
// boxes of the 33 card fields on the card's three pages, the row range, the batch number of this
// opening, the creation pass "Excelden Stok EKLEME İşlemini BAŞLAT" and the update pass "Excelden
// Stok GÜNCELLEME İşlemini BAŞLAT" with its key ("Konumlanılacak Alan") and the two insert boxes.
// The passes are the rules of stock/card_import.h; a pass that ran (or stopped) closes the screen,
// and the opener then lists the batch on the stock list.

#include "core/forms/record_import_screen.h"

namespace core {
class TData;
}

class StockCardImportScreen : public core::CardImportScreen {
    Q_OBJECT
public:
    StockCardImportScreen(core::TData& data, int batchNumber, QWidget* parent = nullptr);

protected:
    QStringList keyWords() const override;
    QStringList keyWords(const std::map<QString, int>& columns) const override;
    core::ImportOutcome importRows(platform::SpreadsheetRowReader& sheet, const core::CardImportPass& pass,
                                   bool update) override;

private:
    core::TData& data_;
};
