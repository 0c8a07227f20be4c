#pragma once

// The account card in spreadsheet-import mode ("Cari Kartına Otomatik Kayıt Ekle"): the column boxes
// of the account fields on the card's three pages, the row range, the batch number of this opening,
// "Excelden Cari EKLEME İşlemini BAŞLAT" and "Excelden Cari GÜNCELLEME İşlemini BAŞLAT" with its key
// ("Cari Güncelleme Kriteri") and the two insert boxes. The passes are the rules of
// accounts/account_import.h; a pass that ran (or stopped) closes the screen and the opener lists
// the batch on the account list.

#include "core/forms/record_import_screen.h"

namespace core {
class TData;
}

class AccountCardImportScreen : public core::CardImportScreen {
    Q_OBJECT
public:
    AccountCardImportScreen(core::TData& data, int batchNumber, QWidget* parent = nullptr);

protected:
    QStringList keyWords() const override;
    QStringList keyWords(const std::map<QString, int>& columns) const override;
    core::ImportOutcome importRows(platform::SpreadsheetRowReader& sheet, const core::CardImportPass& pass,
                                   bool update) override;

private:
    core::TData& data_;
};
