/*
 * Sets up the screen that adds or updates accounts from an Excel sheet, leaving the work to the
 * shared import screen and the account rules. The constructor turns the rules' field list into
 * column boxes and supplies the wording. Key words and row imports are passed on to the rules, so
 * the screen holds no import logic.
 */
#include "accounts/forms/c_kart_import_U.h"

#include "accounts/account_import.h"
#include "core/data/data_modules.h"

AccountCardImportScreen::AccountCardImportScreen(core::TData& data, int batchNumber, QWidget* parent)
    : core::CardImportScreen(QStringLiteral("c_kart_F_excel"), QStringLiteral("CARİ KART KAYDI - Excelden Cari Girişi"),
                             batchNumber, parent),
      data_(data)
{
    std::vector<ui::ImportColumnBox> boxes;
    // Captions go through fromUtf8 because a Latin-1 reading would garble their Turkish letters.
    for (const accounts::AccountImportField& f : accounts::accountImportFields())
        boxes.push_back({QLatin1String(f.field), QString::fromUtf8(f.caption), f.page});
    // Three tabs, without the card's "&E - BİLGİLER", so positions differ from Tc_kart_F::Page:
    // "Ö&ZEL BİLGİLER" is 1 here, 2 there.
    buildColumnPages(
        {QStringLiteral("&GENEL BİLGİLER"), QStringLiteral("Ö&ZEL BİLGİLER"), QStringLiteral("&HESAP BİLGİLERİ")},
        boxes, 10);
    // Designated initializers must keep the struct's declaration order, or this does not compile.
    addPassControls({
        .keyGroupTitle = QStringLiteral("Cari Güncelleme Kriteri"),
        .createName = QStringLiteral("SpeedButton_Cari_girisini_BASLAT"),
        .createText = QStringLiteral("Excelden Cari EKLEME İşlemini BAŞLAT"),
        .updateName = QStringLiteral("SpeedButton_Cari_guncellemesini_BASLAT"),
        .updateText = QStringLiteral("Excelden Cari GÜNCELLEME İşlemini BAŞLAT"),
        .batchNote = QStringLiteral("  ( Buradan toplu olarak eklenecek Carileri, Cari Listesinden bu numara ile "
                                    "Filtreleyebilirsiniz.)  "),
        .createFile = QStringLiteral("Cari Listesinin Bulunduğu Excel Dosyasını Seçiniz.."),
        .updateFile = QStringLiteral("Cari Girişinin Yapılacağı Excel Dosyasını Seçiniz.."),
        .listedIn = QStringLiteral("Cari Listesinde"),
    });
}

QStringList AccountCardImportScreen::keyWords() const
{
    return accounts::accountImportKeyWords();
}

QStringList AccountCardImportScreen::keyWords(const std::map<QString, int>& columns) const
{
    return accounts::accountImportKeyWords(columns);
}

core::ImportOutcome AccountCardImportScreen::importRows(platform::SpreadsheetRowReader& sheet,
                                                        const core::CardImportPass& pass, bool update)
{
    // A local copy: the key word set below replaces its own without changing the const pass.
    auto settings = pass.settings<accounts::AccountImportSettings>();
    settings.keyWord = pass.keyWord;
    return accounts::importAccounts(data_, sheet, settings, update);
}
