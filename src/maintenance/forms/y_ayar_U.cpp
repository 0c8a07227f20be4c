/*
 * Edits the backup settings through controls bound to one settings record and starts backups by
 * hand. Changes made in the controls can stay pending in that record; postSettings stores them
 * before an ordinary backup and when the form ends, while the two folder choices write and post
 * their field themselves. Both backup buttons end in runBackup and differ only in where the target
 * folder comes from. The exit button lies outside the layouts, so applyAutomaticPanel and
 * resizeEvent place it by hand with the same figures.
 */
#include "maintenance/forms/y_ayar_U.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/settings/program_options.h"
#include "db/errors.h"
#include "db/table.h"
#include "maintenance/forms/dir_bul_U.h"
#include "ui/db_check_box.h"
#include "ui/db_line_edit.h"
#include "ui/db_radio_group.h"
#include "ui/errors.h"
#include "ui/pending_value.h"

namespace {

QLabel* titleBand(const QString& text)
{
    auto* band = new QLabel(text);
    band->setObjectName(QStringLiteral("RxLabel_form_basligi"));
    band->setAlignment(Qt::AlignCenter);
    // A label does not paint its own background by default; without this the navy Window colour
    // set below would not show, leaving white text on the form's colour.
    band->setAutoFillBackground(true);
    band->setMargin(6);
    QFont font = band->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 3);
    band->setFont(font);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 128));
    palette.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(palette);
    return band;
}

// The items of a radio group side by side.
void itemsInOneRow(ui::DbRadioGroup& group, int count)
{
    // The buttons are collected first, so the new row can take them in their original order.
    QList<QRadioButton*> items;
    for (int i = 0; i < count; ++i)
        items << group.item(i);
    // A widget accepts no second layout while it has one. Deleting the old layout does not delete
    // the buttons, which remain children of the group.
    delete group.layout();
    auto* row = new QHBoxLayout(&group);
    for (QRadioButton* item : items)
        row->addWidget(item);
}

} // namespace

namespace {

// Shared by the button's size, the free column beside the content and both places that move the
// button; each adds a gap of 9 px, so the column is 119 px wide.
constexpr int kExitWidth = 110;

} // namespace

Ty_ayar_F::Ty_ayar_F(core::TData& data, Hooks hooks, QWidget* parent)
    : ui::Screen(parent), data_(data), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("y_ayar_F"));
    db::DataSource* settings = &data.source(QStringLiteral("g_ayar_S"));

    auto* lastDate = new ui::DbDateEdit;
    lastDate->setObjectName(QStringLiteral("DBEdit_son_yedek"));
    lastDate->bind(settings, QStringLiteral("SONYEDEKTARIHI"));
    // The date is for display only: it cannot be edited, clicked into or reached with Tab.
    lastDate->setReadOnlyControl(true);
    lastDate->setFocusPolicy(Qt::NoFocus);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("Son Yedekleme Tarihi :")));
    dateRow->addWidget(lastDate);
    dateRow->addStretch(1);

    auto* whereBox = new QGroupBox(QStringLiteral("BİLGİSAYARDA YEDEKLENECEĞİ YER"));
    auto* folder = new ui::DbLineEdit;
    folder->setObjectName(QStringLiteral("DBEdit_dizin"));
    folder->bind(settings, QStringLiteral("YEDEKLENECEKDIZIN"));
    // The path cannot be typed; it changes through the picker opened by the button beside it.
    folder->setReadOnlyControl(true);
    auto* choose = new QPushButton(QStringLiteral("seç"));
    choose->setObjectName(QStringLiteral("SpeedButton_sec"));
    choose->setToolTip(QStringLiteral("Yedeklenecek Klasörü  Değiştir"));
    choose->setAutoDefault(false);
    auto* where = new QHBoxLayout(whereBox);
    where->addWidget(folder, 1);
    where->addWidget(choose);

    auto* what = new ui::DbRadioGroup(QStringLiteral("YEDEKLENECEK BİLGİLER"));
    what->setObjectName(QStringLiteral("DBRadioGroup_tumu"));
    what->setItems(
        {QStringLiteral("Sadece Aktif İşyerini Yedekle"), QStringLiteral("Tüm İşyerleri Verilerini Yedekle")});
    // Values pair with the items by position, so the first choice stands for false and the second
    // for true. Reordering the items without the values would change the meaning of stored
    // settings.
    what->setValues({false, true});
    what->bind(settings, QStringLiteral("TUMUNUYEDEKLE"));

    automatic_ = new ui::DbCheckBox(QStringLiteral("Otomatik Yedekleme Sistemini Kullan"));
    automatic_->setObjectName(QStringLiteral("DBCheckBox_otomatik"));
    automatic_->setToolTip(QStringLiteral("Programın Otomatik Yedek Alma Sistemi  "));
    automatic_->bind(settings, QStringLiteral("OTOMATIKYEDEKLEME_AKTIF"));

    automaticPanel_ = new QWidget;
    automaticPanel_->setObjectName(QStringLiteral("Panel_otomatik"));
    auto* interval = new ui::DbRadioGroup(QStringLiteral("      Yedekleme Aralığı    "));
    interval->setObjectName(QStringLiteral("DBRadioGroup_aralik"));
    interval->setItems({QStringLiteral("Program açılışında"), QStringLiteral("Günlük yedekle"),
                        QStringLiteral("Haftalık yedekle"), QStringLiteral("Aylık yedekle")});
    // Same pairing as above: the third choice, weekly, stands for 7. The count passed to
    // itemsInOneRow must equal the number of items, or some buttons would be left out of the new
    // row.
    interval->setValues({0, 1, 7, 30});
    interval->bind(settings, QStringLiteral("YEDEKLEMEARALIGI"));
    itemsInOneRow(*interval, 4);
    auto* sameDay = new ui::DbRadioGroup(QStringLiteral("     Aynı Güne Ait Bir Yedekleme Kaydı Varsa    "));
    sameDay->setObjectName(QStringLiteral("DBRadioGroup_ayni_gun"));
    sameDay->setItems({QStringLiteral("Üzerine Yaz"), QStringLiteral("Uyarı Mesajı Ver")});
    sameDay->setValues({false, true});
    sameDay->bind(settings, QStringLiteral("AYNITARIHLIYEDEKTEUYAR"));
    itemsInOneRow(*sameDay, 2);
    auto* panel = new QVBoxLayout(automaticPanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(interval);
    panel->addWidget(sameDay);

    auto* now = new QPushButton(QStringLiteral("&Şimdi Yedekle"));
    now->setObjectName(QStringLiteral("BitBtn_simdi_yedekle"));
    auto* external = new QPushButton(QStringLiteral("Harici Diske Yedekle"));
    external->setObjectName(QStringLiteral("BitBtn_harici"));
    exit_ = new QPushButton(QStringLiteral(" ÇIKIŞ "));
    exit_->setObjectName(QStringLiteral("BitBtn_cikis"));
    exit_->setToolTip(QStringLiteral("Formu Kapat..          (Esc)"));
    for (QPushButton* button : {now, external, exit_})
        button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(now);
    buttons->addWidget(external);
    buttons->addStretch(1);
    // The exit button stands at the right, 300 px from the top with the automatic panel shown and
    // 200 without it (applyAutomaticPanel); the form keeps a column free for it.
    exit_->setParent(this);
    // No layout manages this button, so its size has to be set here.
    exit_->setFixedSize(kExitWidth, exit_->sizeHint().height());

    auto* main = new QVBoxLayout(this);
    main->addWidget(titleBand(QStringLiteral("YEDEKLEME AYARLARI")));
    auto* columns = new QHBoxLayout;
    auto* content = new QVBoxLayout;
    content->addLayout(dateRow);
    content->addWidget(whereBox);
    content->addWidget(what);
    content->addWidget(automatic_);
    content->addWidget(automaticPanel_);
    content->addStretch(1);
    content->addLayout(buttons);
    columns->addLayout(content, 1);
    columns->addSpacing(kExitWidth + 9);
    main->addLayout(columns, 1);

    setFixedWidth(720); // the four interval choices in one row beside the exit column
    connect(choose, &QPushButton::clicked, this, [this] { ui::runReported([this] { chooseBackupFolder(); }); });
    connect(now, &QPushButton::clicked, this, [this] { ui::runReported([this] { backUpNow(); }); });
    connect(external, &QPushButton::clicked, this, [this] { ui::runReported([this] { backUpToExternalDisk(); }); });
    connect(exit_, &QPushButton::clicked, this, [this] { close(); });
    // clicked comes from the user's action only, not from setting the box in code, so the initial
    // state needs the direct call below. That call must follow the binding of the check box and
    // the creation of the panel and exit button.
    connect(automatic_, &QCheckBox::clicked, this, [this] { applyAutomaticPanel(); });
    applyAutomaticPanel();
}

// Ticked: the taller form with the interval and same-day choices; not ticked: the shorter one
// without them. The stored values stay as they are.
void Ty_ayar_F::applyAutomaticPanel()
{
    const bool on = automatic_->isChecked();
    automaticPanel_->setVisible(on);
    setFixedHeight(on ? 556 : 400);
    // With the fixed width of 720 the left edge is 720 - 110 - 9 = 601, and the button is 300 or
    // 200 px down depending on the panel.
    exit_->move(width() - kExitWidth - 9, on ? 300 : 200);
    exit_->raise();
}

// Repeats the placement for the size actually given, since no layout moves the button. The 300 and
// 200 must stay equal to those in applyAutomaticPanel, or the button would jump.
void Ty_ayar_F::resizeEvent(QResizeEvent* event)
{
    ui::Screen::resizeEvent(event);
    exit_->move(width() - kExitWidth - 9, automatic_->isChecked() ? 300 : 200);
}

// Takes over values still waiting in the controls first, so that they are part of the post. A
// record that is not being edited has nothing to store and is left alone.
void Ty_ayar_F::postSettings()
{
    ui::commitPendingValues();
    db::Table& settings = data_.g_ayar();
    if (settings.isEditing())
        settings.post();
}

// Shows the picker, through the hook if there is one, and reports true only for a confirmed,
// non-empty folder. Callers set heading and start folder beforehand and store nothing on false.
bool Ty_ayar_F::pick(Tdir_bul_F& picker)
{
    if (hooks_.showPicker)
        hooks_.showPicker(picker);
    else
        picker.exec();
    return picker.confirmed() && !picker.chosenFolder().isEmpty();
}

// Uses a fresh engine for each backup, which lives only for this call. The source is the program's
// data root; the caller supplies the target.
void Ty_ayar_F::runBackup(const QString& target)
{
    maintenance::BackupEngine engine(data_, hooks_.backup);
    engine.isyeri_yedekle(core::programFolders().data_klasoru, target);
}

void Ty_ayar_F::chooseBackupFolder()
{
    db::Table& settings = data_.g_ayar();
    Tdir_bul_F picker(data_, this);
    picker.setHeading(QStringLiteral("Yedeklemenin Yapılacağı Klasörü Seçiniz"));
    picker.startIn(settings.fieldByName("YEDEKLENECEKDIZIN").asString());
    if (!pick(picker))
        return;
    // A change in a bound control may already have put the record in edit mode; then that edit is
    // continued, and the post below stores those changes along with the folder.
    if (!settings.isEditing())
        settings.edit();
    settings.fieldByName("YEDEKLENECEKDIZIN").setAsString(picker.chosenFolder());
    settings.post();
}

// Settings are posted first so that the backup works with what the user has just chosen on the
// form, and the target is read after that.
void Ty_ayar_F::backUpNow()
{
    postSettings();
    runBackup(data_.g_ayar().fieldByName("YEDEKLENECEKDIZIN").asString());
}

// Remembers the external folder in a field of its own, so the regular backup folder stays as it
// was. Cancelling the picker neither changes a setting nor starts a backup.
void Ty_ayar_F::backUpToExternalDisk()
{
    db::Table& settings = data_.g_ayar();
    Tdir_bul_F picker(data_, this);
    picker.setHeading(QStringLiteral("Yedeklenecek Harici Diski Seçiniz"));
    picker.setHeadingColour(QColor(255, 128, 0));
    picker.showExternalDiskQuestion();
    picker.startIn(settings.fieldByName(core::general_setting_fields::kExternalBackupFolder).asString());
    if (!pick(picker))
        return;
    if (!settings.isEditing())
        settings.edit();
    settings.fieldByName(core::general_setting_fields::kExternalBackupFolder).setAsString(picker.chosenFolder());
    // Stored before the backup starts, so the chosen disk is offered next time even if the backup
    // fails.
    settings.post();
    runBackup(picker.chosenFolder());
}

// Stores pending settings on the way out, and the form closes whatever happens. An Abort passes
// silently, another exception is shown to the user, and neither reaches the base call, which must
// run for the form to end.
void Ty_ayar_F::done(int result)
{
    try {
        postSettings();
    } catch (const db::Abort&) {
    } catch (const std::exception& error) {
        ui::reportError(error);
    }
    ui::Screen::done(result);
}
