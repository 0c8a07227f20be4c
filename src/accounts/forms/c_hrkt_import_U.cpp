/*
 * Collects the settings for importing account movements from a spreadsheet and runs the import.
 * The checked key-mode radio is the state the methods share: its id picks the explanation, the
 * update box's visibility and the marked column box, and ends up in the settings as the account
 * key. The constructor builds the controls, the first show restores the stored mode and done()
 * stores it again. start() gathers the settings and asks for a refusal before a file is chosen,
 * then runs the import inside finishRun().
 */
#include "accounts/forms/c_hrkt_import_U.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/account_import.h"
#include "core/data/data_modules.h"
#include "ui/layout_store.h"
#include "ui/messages.h"

namespace {

const QString kModeKey = QStringLiteral("import/accountKey");

} // namespace

MovementImportScreen::MovementImportScreen(core::TData& data, int batchNumber, QWidget* parent)
    : core::RecordImportScreen(QStringLiteral("c_hrkt_F_excel"),
                               QStringLiteral("CARİ HAREKET KAYDI - Excelden Cari Hareket Girişi"), batchNumber,
                               parent),
      data_(data)
{
    std::vector<ui::ImportColumnBox> boxes;
    for (const accounts::MovementImportField& f : accounts::movementImportFields())
        boxes.push_back({QLatin1String(f.field), QString::fromUtf8(f.caption), 0});
    buildColumnPages({QString()}, boxes, 6);

    auto* modeGroup = new QGroupBox(QStringLiteral("Cari Hareketini Eklerken, Konumlanılacak Cari Alanı :"));
    auto* modeLayout = new QHBoxLayout(modeGroup);
    modes_ = new QButtonGroup(this);
    // The ids 0, 1 and 2 follow the order of the captions. modeChanged() indexes its texts with
    // them and start() casts them to MovementAccountKey, so captions, texts and enum must keep one
    // order.
    int id = 0;
    for (const QString& text : {QStringLiteral("Cari Kodu"), QStringLiteral("Vergi No"), QStringLiteral("Hiçbiri")}) {
        auto* radio = new QRadioButton(text);
        modes_->addButton(radio, id++);
        modeLayout->addWidget(radio);
    }
    modes_->button(0)->setChecked(true);
    auto* right = new QVBoxLayout;
    modeText_ = new QLabel;
    modeText_->setWordWrap(true);
    updateAccounts_ = new QCheckBox(QStringLiteral("Cari Kartındaki Alanları, Excelden Güncelle"));
    updateAccounts_->setObjectName(QStringLiteral("CheckBox_cari_guncelle"));
    right->addWidget(modeText_);
    right->addWidget(updateAccounts_);
    modeLayout->addLayout(right, 1);
    topArea()->addWidget(modeGroup);
    // idClicked reports user clicks, not setChecked(). Code that checks a radio itself therefore
    // has to call modeChanged() afterwards, as the constructor and showEvent() do.
    connect(modes_, &QButtonGroup::idClicked, this, [this] { modeChanged(); });

    start_ = addStartButton(QStringLiteral("SpeedButton_Cari_girisini_BASLAT"),
                            QStringLiteral("Excelden Cari Hareket EKLEME İşlemini BAŞLAT"));
    connect(start_, &QPushButton::clicked, this, [this] { start(); });
    addRowRange(QStringLiteral("Satır Aralığı"));
    addExitButton(QStringLiteral("Çıkış"));
    setBatchNumber(batchNumber,
                   QStringLiteral("  ( Buradan eklenen Cari Hareketleri, Cari Hareket Raporundan bu numara ile "
                                  "Filtreleyebilirsiniz.)  "));
    modeChanged();
}

void MovementImportScreen::showEvent(QShowEvent* event)
{
    core::RecordImportScreen::showEvent(event);
    if (!modeRestored_) {
        modeRestored_ = true;
        const int mode = layoutStore().value(kModeKey, 0).toInt();
        // A stored id without a radio, such as 7, gives null here, and the radio checked by the
        // constructor stays.
        if (QAbstractButton* b = modes_->button(mode))
            b->setChecked(true);
        modeChanged();
    }
}

void MovementImportScreen::done(int result)
{
    // QDialog's accept() and reject() both end in done(), so the mode is kept however the screen
    // is closed.
    layoutStore().setValue(kModeKey, modes_->checkedId());
    core::RecordImportScreen::done(result);
}

void MovementImportScreen::modeChanged()
{
    const int mode = modes_->checkedId();
    static const QString texts[] = {
        QStringLiteral(
            "Cari Kodu alanından konumlanılacak.. Konumlanılacak kayıt yoksa Yeni Bir Cari Kartı eklenecek.."),
        QStringLiteral(
            "Vergi No alanından konumlanılacak.. Konumlanılacak kayıt yoksa Yeni Bir Cari Kartı eklenecek.."),
        QStringLiteral(
            "Yukarıdaki belirtilen bilgiler excelden alınarak; HERBİR SATIR İÇİN, YENİ BİR CARİ KARTI EKLENECEK.."),
    };
    // checkedId() is -1 when no radio is checked; the clamp turns that into 0, so the index stays
    // inside the three texts.
    modeText_->setText(texts[std::clamp(mode, 0, 2)]);
    updateAccounts_->setVisible(mode != 2);
    const auto mark = [](QComboBox* box, bool key) {
        if (!box)
            return;
        QFont font = box->font();
        font.setBold(key);
        box->setFont(font);
        box->setStyleSheet(key ? QStringLiteral("color: olive;") : QString());
    };
    // Both boxes are set on every call, so a change from mode 0 to 1 clears CARIKODU as it marks
    // VERGINO.
    mark(columnBox(QStringLiteral("CARIKODU")), mode == 0);
    mark(columnBox(QStringLiteral("VERGINO")), mode == 1);
}

void MovementImportScreen::start()
{
    const auto columns = rangeAndColumns();
    if (!columns)
        return;
    accounts::MovementImportSettings settings;
    settings.columns = *columns;
    settings.accountKey = static_cast<accounts::MovementAccountKey>(std::clamp(modes_->checkedId(), 0, 2));
    settings.updateAccounts = updateAccounts_->isChecked();
    settings.batchNumber = batchNumber();
    // Refused before anything is read: no account column, or the key mode's own column box empty.
    if (const QString refusal = accounts::movementImportRefusal(settings); !refusal.isEmpty()) {
        ui::messages().warning(QStringLiteral("UYARI"), refusal);
        return;
    }
    const auto rows = rowRange();
    const auto sheet = chooseAndRead(QStringLiteral("Cari Hareket Girişinin Yapılacağı Excel Dosyasını Seçiniz.."));
    if (!rows || !sheet)
        return;
    settings.firstRow = rows->first;
    settings.lastRow = rows->second;
    // The lambda holds the sheet and the settings by reference, so finishRun() has to call it
    // before start() returns.
    finishRun([&] { return accounts::importMovements(data_, *sheet, settings); },
              QStringLiteral("Cari Hareket Raporunda"));
}
