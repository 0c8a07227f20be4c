/*
 * Builds the form with empty boxes and fills it from a timer, so the window can appear before the
 * database reads, drive measurements and online test are run. Timer_siralaTimer counts its ticks
 * and starts one stage on each: names, folders and disks, row counts, the action panel, then a
 * repeating online test. The stages reach their widgets by object name through box, label and
 * gauge, so the names given in the constructor and those used in the fill methods must agree.
 * Hooks, where set, stand in for the drive meter, the date and the online test, and carry out the
 * button actions.
 */
#include "maintenance/forms/sistem_U.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/startup/globals.h"
#include "db/database.h"
#include "db/query.h"
#include "core/helpers/maker_contact.h"
#include "maintenance/sysinfo/system_information.h"
#include "ui/errors.h"

namespace {

// Makes a box that takes focus by mouse only: its text can be selected and copied, yet Tab passes
// it by. The object name is what Tsistem_F::box later searches for.
QLineEdit* readOnlyBox(const char* name)
{
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

// Hands the same label back, so that naming it fits inside the expression that creates it.
QLabel* named(QLabel* label, const char* name)
{
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QProgressBar* diskGauge(const char* name)
{
    auto* gauge = new QProgressBar;
    gauge->setObjectName(QString::fromLatin1(name));
    // A range of 0 to 0 would make Qt show a moving busy bar; 0 to 1 with value 0 shows an empty
    // one until showDisk has a measurement.
    gauge->setRange(0, 1);
    gauge->setValue(0);
    gauge->setTextVisible(true);
    return gauge;
}

// Writes one row count. A missing count leaves the box blank, which keeps "not counted" apart from
// a real 0; the red warning starts above kLargeCount, not at it.
void paintCount(QLineEdit* box, std::optional<qint64> count)
{
    if (!count)
        return;
    box->setText(QLatin1Char(' ') + QString::number(*count));
    if (*count > maintenance::kLargeCount)
        box->setStyleSheet(QStringLiteral("QLineEdit { background: red; color: white; }"));
}

} // namespace

Tsistem_F::Tsistem_F(core::TData& data, Hooks hooks, QWidget* parent)
    : ui::Screen(parent), data_(data), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("sistem_F"));
    auto* title =
        named(new QLabel(QStringLiteral("VORKANTIS - PROGRAM GENEL BİLGİLERİ FORMU")), "RxLabel_form_basligi");
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    auto* grid = new QGridLayout;
    int row = 0;
    // Both this and diskRow below capture row by reference and advance it, so the order of the
    // calls is the order on the screen. A single box spans columns 1 and 2; a pair takes one
    // column each.
    auto addRow = [&](const QString& caption, QWidget* first, QWidget* second = nullptr) {
        grid->addWidget(new QLabel(caption), row, 0, Qt::AlignRight);
        if (second) {
            grid->addWidget(first, row, 1);
            grid->addWidget(second, row, 2);
        } else {
            grid->addWidget(first, row, 1, 1, 2);
        }
        ++row;
    };
    addRow(QStringLiteral("Programın Adı "), readOnlyBox("Edit_program_adi"));
    addRow(QStringLiteral("Versiyonu "), readOnlyBox("Edit_versiyon"));
    addRow(QStringLiteral("Versiyon Yılı "), readOnlyBox("Edit_versiyon_yili"));
    addRow(QStringLiteral("Çalıştığı Yer "), readOnlyBox("Edit_calistigi_yer"));
    auto diskRow = [&](const char* captionName, const char* gaugeName, const char* figureName) {
        auto* caption = named(new QLabel(QStringLiteral("Disk Doluluk Durumu ")), captionName);
        auto* figure = named(new QLabel, figureName);
        auto* line = new QHBoxLayout;
        line->addWidget(diskGauge(gaugeName), 1);
        line->addWidget(figure);
        grid->addWidget(caption, row, 0, Qt::AlignRight);
        grid->addLayout(line, row, 1, 1, 2);
        ++row;
    };
    diskRow("Label_calistigi_disk", "Gauge_calistigi", "Label_calistigi_yuzde");
    addRow(QStringLiteral("Aktif İşyeri "), readOnlyBox("Edit_isyeri_kodu"), readOnlyBox("Edit_isyeri_adi"));
    addRow(QStringLiteral("Yedeklendiği Yer "), readOnlyBox("Edit_yedeklendigi_yer"));
    diskRow("Label_yedek_disk", "Gauge_yedek", "Label_yedek_yuzde");
    addRow(QStringLiteral("En Son Yedek "), readOnlyBox("Edit_son_yedek"), readOnlyBox("Edit_son_yedek_gun"));
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 2);

    auto* counts = new QGridLayout;
    // Takes its row number from the caller, unlike addRow. With a null second name column 2 stays
    // empty, and the unit label keeps its place in column 3, in line with the other rows.
    auto countRow = [&](int at, const QString& caption, const char* first, const char* second) {
        counts->addWidget(new QLabel(caption), at, 0, Qt::AlignRight);
        counts->addWidget(readOnlyBox(first), at, 1);
        if (second)
            counts->addWidget(readOnlyBox(second), at, 2);
        counts->addWidget(new QLabel(QStringLiteral("Adet")), at, 3);
    };
    countRow(0, QStringLiteral("Çalışılan İşyeri : "), "Edit_isyeri_sayisi", nullptr);
    countRow(1, QStringLiteral("Cari - C.Hrkt : "), "Edit_cari_sayisi", "Edit_c_hrkt_sayisi");
    countRow(2, QStringLiteral("Stok - S.Hrk : "), "Edit_stok_sayisi", "Edit_s_hrkt_sayisi");
    countRow(3, QStringLiteral("Fatura - F.Hrkt : "), "Edit_fatura_sayisi", "Edit_f_hrkt_sayisi");
    counts->setColumnStretch(4, 1);

    actionPanel_ = new QWidget;
    actionPanel_->setObjectName(QStringLiteral("Panel_islemler"));
    online_ = named(new QLabel, "Label_internet");
    online_->hide();
    hint_ =
        named(new QLabel(QStringLiteral("İnternet bağlantınız yok. Online Destek Paneline, internete bağlı başka bir "
                                        "bilgisayardan ")
                         + core::makerWebAddress() + QStringLiteral(" adresinden ulaşabilirsiniz.")),
              "Label_ipucu");
    hint_->setWordWrap(true);
    hint_->hide();
    auto* repair = new QPushButton(QStringLiteral("Otomatik Hata Düzelt"));
    repair->setObjectName(QStringLiteral("oxButton3"));
    auto* dbRepair = new QPushButton(QStringLiteral("Veritabanı Onarımı Yap"));
    dbRepair->setObjectName(QStringLiteral("oxButton4"));
    auto* support = new QPushButton(core::makerWebAddress() + QStringLiteral(" - Online Destek Paneli"));
    support->setObjectName(QStringLiteral("oxButton_onlinedestekpaneli"));
    // Stops a dialog from making one of these the default button, which Enter would press from
    // another field.
    for (QPushButton* button : {repair, dbRepair, support})
        button->setAutoDefault(false);
    auto* actions = new QVBoxLayout(actionPanel_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(repair);
    buttons->addWidget(dbRepair);
    buttons->addWidget(support);
    buttons->addStretch(1);
    actions->addWidget(online_);
    actions->addWidget(hint_);
    actions->addLayout(buttons);
    // Stays hidden until the fifth tick, after the fill stages have had their turn.
    actionPanel_->hide();

    auto* main = new QVBoxLayout(this);
    main->addWidget(title);
    main->addLayout(grid);
    main->addSpacing(12);
    main->addLayout(counts);
    main->addWidget(actionPanel_);
    main->addStretch(1);
    resize(900, 640);

    connect(repair, &QPushButton::clicked, this, [this] { ui::runReported([this] { oxButton3Click(); }); });
    connect(dbRepair, &QPushButton::clicked, this, [this] { ui::runReported([this] { oxButton4Click(); }); });
    connect(support, &QPushButton::clicked, this,
            [this] { ui::runReported([this] { oxButton_onlinedestekpaneliClick(); }); });

    // The first tick comes 500 ms after this and needs a running event loop, so nothing is read
    // while the form is being constructed.
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer_sirala"));
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &Tsistem_F::Timer_siralaTimer);
    timer_->start();
}

// Looks the box up by object name among all descendants and gives null when none matches. The fill
// methods use the result unchecked, so renaming a box in the constructor means changing its name
// there too.
QLineEdit* Tsistem_F::box(const QString& name) const
{
    return findChild<QLineEdit*>(name);
}

QLabel* Tsistem_F::label(const QString& name) const
{
    return findChild<QLabel*>(name);
}

QProgressBar* Tsistem_F::gauge(const QString& name) const
{
    return findChild<QProgressBar*>(name);
}

// Runs the stage that belongs to this tick. At 500 ms a tick, names come after 0.5 s, folders
// after 1 s, counts after 1.5 s and the action panel after 2.5 s, leaving aside the time the
// stages themselves take.
void Tsistem_F::Timer_siralaTimer()
{
    ++ticks_;
    // The support button sets this counter back to 0 when it shows the hint, so the hint goes on
    // the ninth tick after that. At the later 1500 ms rate this is roughly 12 to 13.5 seconds.
    if (++hintTicks_ > 8)
        hint_->hide();
    switch (ticks_) {
    case 1: fillNames(); break;
    case 2: fillFolders(); break;
    case 3: fillCounts(); break;
    case 5: actionPanel_->show(); break;
    default:
        // Tick 4 also lands in the default branch and does nothing. From tick 6 on the timer slows
        // to 1500 ms and each tick repeats the online test for as long as the timer runs.
        if (ticks_ >= 6) {
            timer_->setInterval(1500);
            testOnline();
        }
    }
}

void Tsistem_F::fillNames()
{
    box(QStringLiteral("Edit_program_adi"))->setText(core::program_adi);
    box(QStringLiteral("Edit_versiyon"))->setText(core::program_surumu);
    box(QStringLiteral("Edit_versiyon_yili"))->setText(maintenance::versionDate());
}

// Fills the backup half and the working folder half in separate try blocks, so a failed read in
// one leaves the other to be filled. Whatever a block wrote before its failure stays on the
// screen.
void Tsistem_F::fillFolders()
{
    const QString dataRoot = core::programFolders().data_klasoru;
    try {
        db::Query settings(db::Database::open(dataRoot),
                           QStringLiteral("SELECT YEDEKLENECEKDIZIN, SONYEDEKTARIHI FROM g_ayar"));
        settings.open();
        const QString backupFolder = settings.field(0).asString();
        const QDate last = settings.field(1).asDate();
        box(QStringLiteral("Edit_yedeklendigi_yer"))->setText(backupFolder);
        // Without a stored backup date both the date and the age box stay blank.
        if (last.isValid()) {
            box(QStringLiteral("Edit_son_yedek"))->setText(last.toString(QStringLiteral("dd.MM.yyyy")));
            box(QStringLiteral("Edit_son_yedek_gun"))
                ->setText(maintenance::backupAgeText(last, hooks_.today ? hooks_.today() : QDate::currentDate()));
        }
        showDisk(backupFolder, label(QStringLiteral("Label_yedek_disk")), gauge(QStringLiteral("Gauge_yedek")),
                 label(QStringLiteral("Label_yedek_yuzde")));
    } catch (const std::exception&) {
    }
    try {
        // Set ahead of the query, so the data folder is shown even when the active company cannot
        // be read.
        box(QStringLiteral("Edit_calistigi_yer"))->setText(QDir::toNativeSeparators(dataRoot));
        db::Query active(db::Database::open(dataRoot), QStringLiteral("SELECT KODU, ADI FROM aktif"));
        active.open();
        box(QStringLiteral("Edit_isyeri_kodu"))->setText(active.field(0).asString());
        box(QStringLiteral("Edit_isyeri_adi"))
            ->setText(QStringLiteral("( ") + active.field(1).asString() + QStringLiteral(" )"));
        showDisk(dataRoot, label(QStringLiteral("Label_calistigi_disk")), gauge(QStringLiteral("Gauge_calistigi")),
                 label(QStringLiteral("Label_calistigi_yuzde")));
    } catch (const std::exception&) {
    }
}

// Measures the drive of the folder and puts the result on one disk row. When diskDisplay gives
// nothing, the row keeps its neutral caption and empty gauge from the constructor.
void Tsistem_F::showDisk(const QString& folder, QLabel* caption, QProgressBar* bar, QLabel* figureLabel)
{
    // The conditional yields a temporary, and binding it to a const reference keeps it alive to
    // the end of the function.
    const maintenance::DriveMeter& measure =
        hooks_.meter ? hooks_.meter : maintenance::DriveMeter(maintenance::measureDrive);
    const std::optional<maintenance::DiskDisplay> display = maintenance::diskDisplay(measure(folder));
    if (!display)
        return;
    caption->setText(display->caption);
    // The range must come before the value: QProgressBar ignores a value outside its range, so
    // with the initial 0 to 1 a position of 40 would be lost.
    bar->setRange(0, display->maximum);
    bar->setValue(display->position);
    figureLabel->setText(QLatin1Char('%') + QString::number(display->percent));
    // name() turns the colour into style sheet text: the light blue 193, 224, 255 becomes #c1e0ff
    // and red becomes #ff0000. That fills %2, while %1 is the bold rule or nothing.
    const QColor colour = display->red ? QColor(Qt::red) : QColor(193, 224, 255);
    bar->setStyleSheet(
        QStringLiteral("QProgressBar { text-align: center; %1} QProgressBar::chunk { background-color: %2; }")
            .arg(display->red ? QStringLiteral("font-weight: bold; ") : QString(), colour.name()));
    // Keeps the red state readable as a property of the bar, without having to parse its style
    // sheet.
    bar->setProperty("full", display->red);
    caption->setStyleSheet(display->red ? QStringLiteral("color: red;") : QString());
    figureLabel->setStyleSheet(display->red ? QStringLiteral("color: red; font-weight: bold;") : QString());
}

// Counts the rows for the data root and the active company's folder. If the active company cannot
// be read, code stays empty and the counting still goes ahead; a count that comes back missing
// leaves its box blank.
void Tsistem_F::fillCounts()
{
    const core::ProgramFolders& folders = core::programFolders();
    QString code;
    try {
        db::Query active(db::Database::open(folders.data_klasoru), QStringLiteral("SELECT KODU FROM aktif"));
        active.open();
        code = active.field(0).asString();
    } catch (const std::exception&) {
    }
    const maintenance::RowCounts counts = maintenance::countRows(folders.data_klasoru, folders.companyFolder(code));
    paintCount(box(QStringLiteral("Edit_isyeri_sayisi")), counts.companies);
    paintCount(box(QStringLiteral("Edit_cari_sayisi")), counts.accounts);
    paintCount(box(QStringLiteral("Edit_c_hrkt_sayisi")), counts.accountMovements);
    paintCount(box(QStringLiteral("Edit_stok_sayisi")), counts.stocks);
    paintCount(box(QStringLiteral("Edit_s_hrkt_sayisi")), counts.stockMovements);
    paintCount(box(QStringLiteral("Edit_fatura_sayisi")), counts.invoices);
    paintCount(box(QStringLiteral("Edit_f_hrkt_sayisi")), counts.invoiceLines);
}

// Shows the offline line whenever the test fails. The "connection is back" line appears only if
// the offline line was shown before: a computer online from the first test sees neither, and since
// onlineShown_ is not reset, the good news stays up once it has appeared.
void Tsistem_F::testOnline()
{
    const bool online = hooks_.online ? hooks_.online() : maintenance::isOnline();
    if (!online) {
        online_->setText(QStringLiteral("internet bağlantısı yok"));
        online_->setStyleSheet(QStringLiteral("color: red;"));
        online_->show();
        onlineShown_ = true;
        return;
    }
    online_->setText(QStringLiteral("internet bağlantınız geldi"));
    online_->setStyleSheet(QStringLiteral("color: navy;"));
    online_->setVisible(onlineShown_);
    // The hint tells the user there is no connection, so it goes at once instead of waiting for
    // its tick count.
    hint_->hide();
}

// The two repair buttons only pass the click on to their hook; without a hook a click does
// nothing.
void Tsistem_F::oxButton3Click()
{
    if (hooks_.repair)
        hooks_.repair();
}

void Tsistem_F::oxButton4Click()
{
    if (hooks_.databaseRepair)
        hooks_.databaseRepair();
}

// Tests the connection afresh instead of relying on the last tick. Being offline only adds the
// hint: the support hook is called in either case.
void Tsistem_F::oxButton_onlinedestekpaneliClick()
{
    const bool online = hooks_.online ? hooks_.online() : maintenance::isOnline();
    if (!online) {
        hint_->show();
        hint_->raise();
        // Restarts the hint's display time, also when the hint is already visible from an earlier
        // click.
        hintTicks_ = 0;
    }
    if (hooks_.onlineSupport)
        hooks_.onlineSupport();
}
