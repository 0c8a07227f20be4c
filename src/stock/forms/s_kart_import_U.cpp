/*
 * Builds the spreadsheet-import screen for stock cards on top of core::CardImportScreen. The
 * constructor turns the field list from stock::cardImportFields into captioned column boxes on
 * three pages and then adds the controls for the two passes. When a pass runs, importRows receives
 * the opened sheet and the pass data, and its update flag decides whether stock::importCards adds
 * or updates cards.
 */
#include "stock/forms/s_kart_import_U.h"

#include "core/data/data_modules.h"
#include "stock/card_import.h"

StockCardImportScreen::StockCardImportScreen(core::TData& data, int batchNumber, QWidget* parent)
    : core::CardImportScreen(QStringLiteral("s_kart_F_excel"), QStringLiteral("STOK KART KAYDI - Excelden Stok Girişi"),
                             batchNumber, parent),
      data_(data)
{
    std::vector<ui::ImportColumnBox> boxes;
    for (const stock::CardImportField& f : stock::cardImportFields()) {
        // Captions hold Turkish letters and so must be decoded as UTF-8. A field named DOVIZ_ALIS
        // gets "Döviz " put before its caption, while DOVIZ_PARASIMGE keeps its caption as it
        // stands.
        QString caption = QString::fromUtf8(f.caption);
        // The foreign-currency prices carry the same captions; the page tells them apart.
        if (QByteArray(f.field).startsWith("DOVIZ_") && QByteArray(f.field) != "DOVIZ_PARASIMGE")
            caption = QStringLiteral("Döviz ") + caption;
        boxes.push_back({QLatin1String(f.field), caption, f.page});
    }
    buildColumnPages(
        {QStringLiteral("&GENEL BİLGİLER"), QStringLiteral("Ö&ZEL BİLGİLER"), QStringLiteral("&FİYAT BİLGİLERİ")},
        boxes, 9);
    addPassControls({
        .keyGroupTitle = QStringLiteral("Stok Güncelleme Kriteri"),
        .createName = QStringLiteral("SpeedButton_stok_girisini_BASLAT"),
        .createText = QStringLiteral("Excelden Stok EKLEME İşlemini BAŞLAT"),
        .updateName = QStringLiteral("SpeedButton_stok_guncellemesini_BASLAT"),
        .updateText = QStringLiteral("Excelden Stok GÜNCELLEME İşlemini BAŞLAT"),
        .batchNote = QStringLiteral("  ( Buradan toplu olarak eklenecek Stokları, Stok Listesinden bu numara ile "
                                    "Filtreleyebilirsiniz.)"),
        .createFile = QStringLiteral("Stok Listesinin Bulunduğu Excel Dosyasını Seçiniz.."),
        .updateFile = QStringLiteral("Stok Girişinin Yapılacağı Excel Dosyasını Seçiniz.."),
        .listedIn = QStringLiteral("Stok Listesinde"),
    });
}

QStringList StockCardImportScreen::keyWords() const
{
    QStringList all;
    for (const auto key : {stock::CardImportKey::StockCode, stock::CardImportKey::Barcode, stock::CardImportKey::Name,
                           stock::CardImportKey::SpecialCode1, stock::CardImportKey::SpecialCode2})
        all << stock::cardImportKeyWord(key);
    return all;
}

QStringList StockCardImportScreen::keyWords(const std::map<QString, int>& columns) const
{
    // Which key words suit the given columns is decided by the import rules, not by the screen.
    return stock::cardImportKeyWords(columns);
}

core::ImportOutcome StockCardImportScreen::importRows(platform::SpreadsheetRowReader& sheet,
                                                      const core::CardImportPass& pass, bool update)
{
    // This is a copy, so setting the key below leaves the pass itself unchanged. When adding, the
    // key stays as the pass delivered it.
    auto settings = pass.settings<stock::CardImportSettings>();
    // The update pass runs only with a key word of the list (checked before the file is read).
    if (update)
        settings.key = *stock::cardImportKeyOf(pass.keyWord);
    return stock::importCards(data_, sheet, settings, update);
}
