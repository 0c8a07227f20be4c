#include "stock/forms/s_kart_import_U.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/helpers/run_notices.h"
#include "stock/card_import.h"
#include "ui/messages.h"

StockCardImportScreen::StockCardImportScreen(core::TData& data, int batchNumber, QWidget* parent)
    : ui::SheetImportScreen(QStringLiteral("s_kart_F_excel"), QStringLiteral("STOK KART KAYDI - Excelden Stok Girişi"), parent),
      data_(data),
      batchNumber_(batchNumber)
{
    std::vector<ui::ImportColumnBox> boxes;
    for (const stock::CardImportField& f : stock::cardImportFields()) {
        QString caption = QString::fromUtf8(f.caption);
        // The foreign-currency prices carry the same captions; the page tells them apart.
        if (QByteArray(f.field).startsWith("DOVIZ_") && QByteArray(f.field) != "DOVIZ_PARASIMGE")
            caption = QStringLiteral("Döviz ") + caption;
        boxes.push_back({QLatin1String(f.field), caption, f.page});
    }
    buildColumnPages({QStringLiteral("&GENEL BİLGİLER"), QStringLiteral("Ö&ZEL BİLGİLER"), QStringLiteral("&FİYAT BİLGİLERİ")},
                     boxes, 9);

    addUpdateKeyGroup(QStringLiteral("Stok Güncelleme Kriteri"));

    create_ = addStartButton(QStringLiteral("SpeedButton_stok_girisini_BASLAT"), QStringLiteral("Excelden Stok EKLEME İşlemini BAŞLAT"));
    update_ = addStartButton(QStringLiteral("SpeedButton_stok_guncellemesini_BASLAT"),
                             QStringLiteral("Excelden Stok GÜNCELLEME İşlemini BAŞLAT"));
    connect(create_, &QPushButton::clicked, this, [this] { startCreation(); });
    connect(update_, &QPushButton::clicked, this, [this] { startUpdate(); });
    addRowRange(QStringLiteral("Satır Bilgisi Aralığı"));
    addExitButton();
    setBatchNumber(batchNumber_, QStringLiteral("  ( Buradan toplu olarak eklenecek Stokları, Stok Listesinden bu numara ile "
                                                "Filtreleyebilirsiniz.)"));
}

void StockCardImportScreen::startCreation()
{
    if (!rowRange())
        return;
    const auto columns = mappedColumns();
    if (!columns)
        return;
    run(false, *columns, QStringLiteral("Stok Listesinin Bulunduğu Excel Dosyasını Seçiniz.."));
}

void StockCardImportScreen::startUpdate()
{
    const auto columns = mappedColumns();
    if (!columns)
        return;
    QStringList all;
    for (const auto key : {stock::CardImportKey::StockCode, stock::CardImportKey::Barcode, stock::CardImportKey::Name,
                           stock::CardImportKey::SpecialCode1, stock::CardImportKey::SpecialCode2})
        all << stock::cardImportKeyWord(key);
    if (!updateKey(all, stock::cardImportKeyWords(*columns)))
        return;
    if (!rowRange())
        return;
    run(true, *columns, QStringLiteral("Stok Girişinin Yapılacağı Excel Dosyasını Seçiniz.."));
}

void StockCardImportScreen::run(bool update, const std::map<QString, int>& columns, const QString& information)
{
    const auto rows = rowRange();
    const auto sheet = chooseAndRead(information);
    if (!rows || !sheet)
        return;
    stock::CardImportSettings settings;
    settings.columns = columns;
    settings.firstRow = rows->first;
    settings.lastRow = rows->second;
    settings.batchNumber = batchNumber_;
    if (update) {
        settings.key = *stock::cardImportKeyOf(keyBox()->currentText().trimmed());
        settings.addMissing = addMissingBox()->isChecked();
        // Its tick counts while it is hidden too.
        settings.addEmptyKey = addEmptyKeyBox()->isChecked();
    }
    // The warnings of the rows come in one box once the run is over; a name missing from its list
    // is offered once per run.
    core::RunWarnings warnings;
    const core::RunAnswers once;
    const core::ImportOutcome outcome = stock::importCards(data_, *sheet, settings, update);
    written_ = outcome.written;
    storeMapping();
    const QString told = core::importOutcomeText(outcome, batchNumber_, QStringLiteral("Stok Listesinde"));
    warnings.show();
    if (!outcome.ok())
        ui::messages().warning(QStringLiteral("UYARI"), told);
    else if (outcome.cancelled)
        ui::messages().information(QStringLiteral("Bilgi"), told);
    accept();
}
