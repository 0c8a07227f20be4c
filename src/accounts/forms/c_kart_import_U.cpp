#include "accounts/forms/c_kart_import_U.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "accounts/account_import.h"
#include "core/data/data_modules.h"
#include "core/helpers/run_notices.h"
#include "ui/messages.h"

AccountCardImportScreen::AccountCardImportScreen(core::TData& data, int batchNumber, QWidget* parent)
    : ui::SheetImportScreen(QStringLiteral("c_kart_F_excel"), QStringLiteral("CARİ KART KAYDI - Excelden Cari Girişi"), parent),
      data_(data),
      batchNumber_(batchNumber)
{
    std::vector<ui::ImportColumnBox> boxes;
    for (const accounts::AccountImportField& f : accounts::accountImportFields())
        boxes.push_back({QLatin1String(f.field), QString::fromUtf8(f.caption), f.page});
    buildColumnPages({QStringLiteral("&GENEL BİLGİLER"), QStringLiteral("Ö&ZEL BİLGİLER"), QStringLiteral("&HESAP BİLGİLERİ")},
                     boxes, 10);
    addUpdateKeyGroup(QStringLiteral("Cari Güncelleme Kriteri"));
    create_ = addStartButton(QStringLiteral("SpeedButton_Cari_girisini_BASLAT"), QStringLiteral("Excelden Cari EKLEME İşlemini BAŞLAT"));
    update_ = addStartButton(QStringLiteral("SpeedButton_Cari_guncellemesini_BASLAT"),
                             QStringLiteral("Excelden Cari GÜNCELLEME İşlemini BAŞLAT"));
    connect(create_, &QPushButton::clicked, this, [this] { startCreation(); });
    connect(update_, &QPushButton::clicked, this, [this] { startUpdate(); });
    addRowRange(QStringLiteral("Satır Bilgisi Aralığı"));
    addExitButton();
    setBatchNumber(batchNumber_, QStringLiteral("  ( Buradan toplu olarak eklenecek Carileri, Cari Listesinden bu numara ile "
                                                "Filtreleyebilirsiniz.)  "));
}

void AccountCardImportScreen::startCreation()
{
    if (!rowRange())
        return;
    const auto columns = mappedColumns();
    if (!columns)
        return;
    run(false, *columns, QStringLiteral("Cari Listesinin Bulunduğu Excel Dosyasını Seçiniz.."));
}

void AccountCardImportScreen::startUpdate()
{
    const auto columns = mappedColumns();
    if (!columns)
        return;
    if (!updateKey(accounts::accountImportKeyWords(), accounts::accountImportKeyWords(*columns)))
        return;
    if (!rowRange())
        return;
    run(true, *columns, QStringLiteral("Cari Girişinin Yapılacağı Excel Dosyasını Seçiniz.."));
}

void AccountCardImportScreen::run(bool update, const std::map<QString, int>& columns, const QString& information)
{
    const auto rows = rowRange();
    const auto sheet = chooseAndRead(information);
    if (!rows || !sheet)
        return;
    accounts::AccountImportSettings settings;
    settings.columns = columns;
    settings.firstRow = rows->first;
    settings.lastRow = rows->second;
    settings.batchNumber = batchNumber_;
    if (update) {
        settings.keyWord = keyBox()->currentText().trimmed();
        settings.addMissing = addMissingBox()->isChecked();
        settings.addEmptyKey = addEmptyKeyBox()->isChecked();
    }
    // The warnings of the rows come in one box once the run is over; a name missing from its list
    // is offered once per run.
    core::RunWarnings warnings;
    const core::RunAnswers once;
    const core::ImportOutcome outcome = accounts::importAccounts(data_, *sheet, settings, update);
    written_ = outcome.written;
    storeMapping();
    const QString told = core::importOutcomeText(outcome, batchNumber_, QStringLiteral("Cari Listesinde"));
    warnings.show();
    if (!outcome.ok())
        ui::messages().warning(QStringLiteral("UYARI"), told);
    else if (outcome.cancelled)
        ui::messages().information(QStringLiteral("Bilgi"), told);
    accept();
}
