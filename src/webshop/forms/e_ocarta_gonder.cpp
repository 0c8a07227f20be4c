/*
 * Builds the screen that sends stock to the web shop, and runs the sending. A click on the send
 * button reads the widgets into SendOptions, stops if stock codes are shared, then opens the saved
 * shop and hands both databases to runSendPass, which reports progress through a SendObserver; the
 * returned rows fill the monitor lists. Check boxes are found again by object name, and those
 * names also serve as settings keys. Some choices are restored when the screen is built and stored
 * when it is destroyed.
 */
#include "webshop/forms/e_ocarta_gonder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "db/row_walk.h"
#include "db/user_text.h"
#include "db/table.h"
#include "stock/forms/stock_screens.h"
#include "ui/messages.h"
#include "webshop/send_pass.h"
#include "webshop/shop_connection.h"

namespace webshop {

namespace {

// storeSettings and restoreSettings both take the name from here, so they open the same settings
// file. The fallback matters because QSettings needs an organisation name to form its path.
QString organisation()
{
    const QString name = QCoreApplication::organizationName();
    return name.isEmpty() ? QStringLiteral("kalveros") : name;
}

// The slash makes QSettings treat the part before it as a group, so the keys stand in their own
// section of the ini file.
const QString kGroup = QStringLiteral("e_ocarta_gonder_F/");

// The object name is the handle by which check() finds the box later, so it has to be unique on
// the screen.
QCheckBox* named(const QString& caption, const QString& name, bool on)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    box->setChecked(on);
    return box;
}

// Makes an empty, read-only list with one column per header. Callers give the cells to addRow in
// the same order as the headers.
QTableWidget* list(const QStringList& headers)
{
    auto* table = new QTableWidget(0, int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setDefaultSectionSize(20);
    const int widths[] = {80, 110, 200, 80, 80};
    // Only the first five columns get a width, and a shorter list stops earlier: with two headers
    // the bound is 2, giving 80 and 110. Further columns keep Qt's default.
    for (int i = 0; i < std::min<int>(5, int(headers.size())); ++i)
        table->setColumnWidth(i, widths[i]);
    return table;
}

// Relies on sorting being off, which is the default of QTableWidget: with sorting on, the row
// could move after its first cell and the rest would land in another one. The table owns the
// items.
void addRow(QTableWidget* table, const QStringList& cells)
{
    const int row = table->rowCount();
    table->insertRow(row);
    for (int i = 0; i < cells.size(); ++i)
        table->setItem(row, i, new QTableWidgetItem(cells[i]));
}

// Splitting on an empty string gives the single characters plus an empty part at each end, which
// SkipEmptyParts drops. "WEB" becomes W, E and B on three lines.
QLabel* vertical(const QString& word)
{
    auto* label = new QLabel(word.split(QString(), Qt::SkipEmptyParts).join(QLatin1Char('\n')));
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Turkish style whatever the system locale: 1234.5 becomes "1.234,50". For display only, as the
// grouping dots would upset a later conversion back.
QString number(double v)
{
    return QLocale(QLocale::Turkish).toString(v, 'f', 2);
}

} // namespace

// Progress widgets are created hidden and appear only during a send. The pages must be built and
// added before the settings are restored.
Te_ocarta_gonder_F::Te_ocarta_gonder_F(core::TData& data, QWidget* parent) : ui::Screen(parent), data_(data)
{
    setObjectName(QStringLiteral("e_ocarta_gonder_F"));
    setWindowTitle(parent ? parent->window()->windowTitle() : QString());
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    send_ = new QPushButton(QStringLiteral("opencart || Sanal Mağazaya Bilgi Gönder"));
    send_->setObjectName(QStringLiteral("oxButton_sm_gonder"));
    QFont bold = send_->font();
    bold.setBold(true);
    send_->setFont(bold);
    send_->setMinimumHeight(36);
    connect(send_, &QPushButton::clicked, this, &Te_ocarta_gonder_F::oxButton_sm_gonderClick);
    top->addWidget(send_);
    top->addStretch(1);
    auto* close = new QPushButton(QStringLiteral(" ÇIKIŞ "));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    top->addWidget(close);
    root->addLayout(top);

    warning_ = new QLabel(QStringLiteral("Lütfen Veri Gönderimi Yapılırken, OpenCard Panelinde İşlem YAPMAYINIZ.."));
    warning_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    warning_->hide();
    root->addWidget(warning_);
    step_ = new QLabel;
    step_->hide();
    item_ = new QLabel;
    item_->hide();
    progress_ = new QProgressBar;
    progress_->hide();
    root->addWidget(step_);
    root->addWidget(progress_);
    root->addWidget(item_);

    pages_ = new QTabWidget;
    // The order of these tabs is used by number elsewhere: 1 is the monitor and 2 the tools page
    // in oxButton_sm_gonderClick.
    pages_->addTab(settingsPage(), QStringLiteral("Aktarım Ayarları"));
    pages_->addTab(monitorPage(), QStringLiteral("Kayıt Monitörü"));
    pages_->addTab(toolsPage(), QStringLiteral("Araçlar"));
    statement_ = new QPlainTextEdit;
    statement_->setReadOnly(true);
    pages_->addTab(statement_, QStringLiteral("Sorgu Detayı"));
    root->addWidget(pages_, 1);
    // check() searches the children of this screen, so this has to come after the pages joined its
    // layout; earlier it would get null and use it.
    restoreSettings();
    resize(980, 680);
}

Te_ocarta_gonder_F::~Te_ocarta_gonder_F()
{
    // Works here because the child widgets are deleted only later, by the Qt base class.
    storeSettings();
}

// Lays out two columns of one grid: what to send on the left, which stock on the right. A
// narrowing field shows only while its "Tümü" box is unticked.
QWidget* Te_ocarta_gonder_F::settingsPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    // Stock and groups start ticked at each opening, as storeSettings does not keep them.
    auto* stock = named(QStringLiteral("Stoklar"), QStringLiteral("CheckBox_stok_ver"), true);
    auto* groups = named(QStringLiteral("Stok Grupları"), QStringLiteral("CheckBox_stok_grup_ver"), true);
    // One-way link: ticking stock also ticks groups, while unticking stock leaves groups alone.
    // Groups can still be unticked afterwards with stock on.
    connect(stock, &QCheckBox::toggled, groups, [groups](bool on) {
        if (on)
            groups->setChecked(true);
    });
    int row = 0;
    layout->addWidget(stock, row++, 0);
    layout->addWidget(groups, row++, 0);
    layout->addWidget(
        named(QStringLiteral("Sitede Olmayan Stokları Ekle"), QStringLiteral("CheckBox_stok_ekle"), false), row++, 0);
    layout->addWidget(
        named(QStringLiteral("Sitedeki Stokları Güncelle"), QStringLiteral("CheckBox_stok_guncelle"), false), row++, 0);
    layout->addWidget(
        named(QStringLiteral("Sitedeki Stok Açıklamalarını Güncelle"), QStringLiteral("CheckBox_stok_aciklama"), false),
        row++, 0);
    layout->addWidget(
        named(QStringLiteral("Sitedeki Stok Resimlerini Güncelle"), QStringLiteral("CheckBox_Resim_Guncelle"), false),
        row++, 0);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("Web Yolu (Path)")));
    webPath_ = new QLineEdit(QStringLiteral("catalog/demo"));
    webPath_->setObjectName(QStringLiteral("Edit_web_resim_kategorize"));
    webPath_->setPlaceholderText(QStringLiteral("örn: catalog/demo"));
    // Shows the tidied path once editing ends. Readers of the field tidy it again, so they do not
    // depend on this signal having fired.
    connect(webPath_, &QLineEdit::editingFinished, this, [this] { webPath_->setText(tidyWebPath(webPath_->text())); });
    pathRow->addWidget(webPath_, 1);
    layout->addLayout(pathRow, row++, 0);

    // The right column counts its own rows, as the two columns have different lengths.
    int crow = 0;
    // Adds a caption and a line with "Tümü" and two dates, and puts the new widgets into the
    // members passed by reference. It captures the local crow by reference, which is fine because
    // it is called only inside this function.
    auto dates = [&](const QString& caption, QCheckBox*& all, QDateEdit*& from, QDateEdit*& to) {
        layout->addWidget(new QLabel(caption), crow, 1);
        all = new QCheckBox(QStringLiteral("Tümü"));
        all->setChecked(true);
        from = new QDateEdit;
        to = new QDateEdit;
        for (QDateEdit* d : {from, to}) {
            d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            d->setCalendarPopup(true);
            // An explicit hide lasts when the page is shown, so the dates stay away until "Tümü"
            // is unticked.
            d->hide();
        }
        // Plain pointer copies for the slot below, which lives on after this call has returned.
        QDateEdit* f = from;
        QDateEdit* t = to;
        connect(all, &QCheckBox::toggled, this, [f, t](bool everything) {
            f->setVisible(!everything);
            t->setVisible(!everything);
            // Unticking always starts with the last 30 days: on 31 March the range is 1 March to
            // 31 March. Dates picked before are overwritten when the box is ticked and unticked
            // again.
            if (!everything) {
                t->setDate(QDate::currentDate());
                f->setDate(QDate::currentDate().addDays(-30));
            }
        });
        auto* line = new QHBoxLayout;
        line->addWidget(all);
        line->addWidget(from);
        line->addWidget(to);
        line->addStretch(1);
        layout->addLayout(line, crow + 1, 1);
        // Caption and line take one row each, so the two calls below use rows 0 to 3 and the stock
        // code starts at row 4.
        crow += 2;
    };
    dates(QStringLiteral("Stok Son İşlem Tarihi"), allLastChange_, lastChangeFrom_, lastChangeTo_);
    dates(QStringLiteral("Stok Kayıt Tarihi"), allRecorded_, recordedFrom_, recordedTo_);

    layout->addWidget(new QLabel(QStringLiteral("Stok Kodu")), crow++, 1);
    allCode_ = new QCheckBox(QStringLiteral("Tümü"));
    allCode_->setChecked(true);
    code_ = new QLineEdit;
    code_->setMaxLength(20);
    code_->hide();
    auto* pick = new QPushButton(QStringLiteral(".."));
    pick->setMaximumWidth(30);
    pick->hide();
    // The finder leaves its choice as the current row of stok_2, from where the code is read. If
    // nothing was chosen, the field keeps its text.
    connect(pick, &QPushButton::clicked, this, [this] {
        if (stock::runStockFinder(this).chosen)
            code_->setText(data_.stok_2().fieldByName("STOKKODU").asString());
    });
    connect(allCode_, &QCheckBox::toggled, this, [this, pick](bool everything) {
        code_->setVisible(!everything);
        pick->setVisible(!everything);
    });
    auto* codeLine = new QHBoxLayout;
    codeLine->addWidget(allCode_);
    codeLine->addWidget(code_);
    codeLine->addWidget(pick);
    codeLine->addStretch(1);
    layout->addLayout(codeLine, crow++, 1);

    layout->addWidget(new QLabel(QStringLiteral("Stok Grubu")), crow++, 1);
    allGroup_ = new QCheckBox(QStringLiteral("Tümü"));
    allGroup_->setChecked(true);
    group_ = new QComboBox;
    group_->setEditable(true);
    group_->hide();
    // Offers the non-empty group names in sorted order. The box is editable, so a name outside the
    // list can be typed too.
    db::walkRows(data_.stok().database(), QStringLiteral("SELECT ADI FROM s_grup WHERE ADI <> '' ORDER BY ADI"), {},
                 [this](const db::RowReader& r) { group_->addItem(r.text(0)); });
    // The first name added becomes current by itself; this leaves the box blank until the user
    // picks one.
    group_->setCurrentIndex(-1);
    connect(allGroup_, &QCheckBox::toggled, group_, [this](bool everything) { group_->setVisible(!everything); });
    auto* groupLine = new QHBoxLayout;
    groupLine->addWidget(allGroup_);
    groupLine->addWidget(group_, 1);
    layout->addLayout(groupLine, crow++, 1);

    auto* note =
        new QLabel(QStringLiteral("* Stok Kodu olmayan stoklar siteye gönderilmez.\n\n* Stok Grubu seçilmeyen stoklar "
                                  "siteye gönderilmez.\n\n* Webde gösterme olarak işaretlenenler siteye gönderilmez."));
    note->setWordWrap(true);
    // The note goes below the longer column: the left one ends with row at 7, the right one with
    // crow at 8, so it takes row 8 over both columns. Row 9 then stretches and keeps everything at
    // the top.
    layout->addWidget(note, std::max(row, crow), 0, 1, 2);
    layout->setRowStretch(std::max(row, crow) + 1, 1);
    layout->setColumnStretch(1, 1);
    return page;
}

QWidget* Te_ocarta_gonder_F::monitorPage()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(vertical(QStringLiteral("PROGRAM")));
    // Header order must match the cells that oxButton_sm_gonderClick builds from a ProgramRow:
    // code, key, name, colour, size, quantity, price, group.
    programList_ = list({QStringLiteral("stokkodu"), QStringLiteral("openstokkodu"), QStringLiteral("cinsi"),
                         QStringLiteral("renk"), QStringLiteral("bedenno"), QStringLiteral("KALAN_MIKTAR"),
                         QStringLiteral("KPB_SATIS_1"), QStringLiteral("ADI")});
    layout->addWidget(programList_, 1);
    layout->addWidget(vertical(QStringLiteral("WEB")));
    // Likewise for the cells built from a ShopProduct, which has no size, so quantity already
    // stands in fifth place.
    shopList_ = list({QStringLiteral("VK_STOKKODU"), QStringLiteral("VK_WEB_STOKKODU"), QStringLiteral("name"),
                      QStringLiteral("VK_RENK"), QStringLiteral("quantity"), QStringLiteral("price"),
                      QStringLiteral("product_id"), QStringLiteral("category_id")});
    layout->addWidget(shopList_, 1);
    return page;
}

QWidget* Te_ocarta_gonder_F::toolsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* buttons = new QHBoxLayout;
    auto* shared = new QPushButton(QStringLiteral("Stok Kodu Aynı Olan Ürünleri Bul"));
    // The returned flag is of use only to the send button; here the filled list is the answer.
    connect(shared, &QPushButton::clicked, this, [this] { Button_stokkodu_ayni_olanlarClick(); });
    auto* empty = new QPushButton(QStringLiteral("Sanal Mağazadaki Stokları Sil"));
    connect(empty, &QPushButton::clicked, this, &Te_ocarta_gonder_F::Button1Click);
    buttons->addWidget(shared);
    buttons->addWidget(empty);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    sharedList_ = list({QStringLiteral("stokkodu"), QStringLiteral("cinsi")});
    // Overrides the 110 that list() gave this column, as product names need more room.
    sharedList_->setColumnWidth(1, 300);
    layout->addWidget(sharedList_, 1);
    return page;
}

// Returns null for an unknown name, and the callers use the result without testing it. A renamed
// box must be renamed in settingsPage, optionsFromFields and the two settings methods alike.
QCheckBox* Te_ocarta_gonder_F::check(const QString& name) const
{
    return findChild<QCheckBox*>(name);
}

// Turns the widgets into the options of one pass. A criterion is set only when its "Tümü" box is
// unticked; otherwise it keeps the default of SendOptions.
SendOptions Te_ocarta_gonder_F::optionsFromFields() const
{
    SendOptions o;
    o.stock = check(QStringLiteral("CheckBox_stok_ver"))->isChecked();
    o.groups = check(QStringLiteral("CheckBox_stok_grup_ver"))->isChecked();
    o.addMissing = check(QStringLiteral("CheckBox_stok_ekle"))->isChecked();
    o.updateExisting = check(QStringLiteral("CheckBox_stok_guncelle"))->isChecked();
    o.descriptions = check(QStringLiteral("CheckBox_stok_aciklama"))->isChecked();
    o.pictures = check(QStringLiteral("CheckBox_Resim_Guncelle"))->isChecked();
    o.webPath = tidyWebPath(webPath_->text());
    // The test is needed because a hidden date field still has a date, 1 January 2000 by Qt's
    // default, which would otherwise go out as a real limit.
    if (!allLastChange_->isChecked()) {
        o.criteria.lastChangeFrom = lastChangeFrom_->date();
        o.criteria.lastChangeTo = lastChangeTo_->date();
    }
    if (!allRecorded_->isChecked()) {
        o.criteria.recordedFrom = recordedFrom_->date();
        o.criteria.recordedTo = recordedTo_->date();
    }
    if (!allCode_->isChecked())
        o.criteria.stockCode = code_->text().trimmed();
    if (!allGroup_->isChecked())
        o.criteria.groupName = group_->currentText().trimmed();
    return o;
}

// Refills the list of stock cards sharing a code and tells whether there are any. Clearing first
// means a second run shows no leftovers.
bool Te_ocarta_gonder_F::Button_stokkodu_ayni_olanlarClick()
{
    sharedList_->setRowCount(0);
    const auto rows = sharedStockCodes(data_.stok().database());
    for (const auto& [code, name] : rows)
        addRow(sharedList_, {code, name});
    return !rows.empty();
}

// Empties the products of the shop, not of the program. Only Yes goes on, and the closing message
// is reached only if no ShopError was raised.
void Te_ocarta_gonder_F::Button1Click()
{
    if (ui::messages().question(QStringLiteral("Onayla"), QStringLiteral("Tüm Stok Bilgileri Silinsin Mi"),
                                ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        return;
    try {
        ShopConnection shop = openSavedShop();
        emptyShopProducts(shop);
    } catch (const ShopError& e) {
        ui::messages().error(QStringLiteral("Hata"), e.message());
        return;
    }
    ui::messages().information(QStringLiteral("Bilgi"), QStringLiteral("Stok Bilgileri Silindi"));
}

void Te_ocarta_gonder_F::oxButton_sm_gonderClick()
{
    // Read once at the start, so the pass and the final report work from the same choices.
    const SendOptions options = optionsFromFields();
    if (Button_stokkodu_ayni_olanlarClick()) {
        ui::messages().warning(
            QStringLiteral("Uyarı"),
            QStringLiteral("Programınızda Stok Kodu aynı olan ürünler var.\rBu ürünler, siteye ekleme "
                           "güncelleme esnasında tutarsızlıklara yol açabilir.\r\rBu yüzden\röncelikle; "
                           "stok kodu aynı olan ürünlerin stok kodlarını farklılaştırmanız gerekmektedir."));
        // Opens the tools page, where the call above has just listed the shared codes. Nothing has
        // been sent or opened by then.
        pages_->setCurrentIndex(2);
        return;
    }
    pages_->setCurrentIndex(1);
    const db::Database company = data_.stok().database();
    // Stays off until finish() runs, so a second pass cannot be started from this button while one
    // is under way.
    send_->setEnabled(false);
    warning_->show();
    step_->show();
    item_->show();
    progress_->show();
    SendObserver observer;
    observer.step = [this](const QString& s) {
        // Step texts may hold carriage returns meant for message boxes; the label shows them on
        // one line.
        step_->setText(QString(s).replace(QLatin1Char('\r'), QLatin1Char(' ')));
        // The pass runs in the interface thread, so the window repaints only when events are
        // handled here. User input is held back, or a click could close the screen in the middle
        // of the pass.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    observer.item = [this](const QString& s) { item_->setText(s); };
    observer.maximum = [this](int n) {
        // A range of 0 to 0 turns QProgressBar into a busy bar without end. With nothing to do, n
        // = 0, the range becomes 0 to 1 and the bar stays at the start.
        progress_->setRange(0, std::max(n, 1));
        progress_->setValue(0);
    };
    observer.advance = [this] {
        progress_->setValue(progress_->value() + 1);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Only the latest statement stays, as each call replaces the text. It is drawn at the next
    // step or advance.
    observer.statement = [this](const QString& s) { statement_->setPlainText(s); };
    // Shared by the failing and the normal way out, and run before the messages, so the screen is
    // usable again whichever way the pass ends.
    auto finish = [this] {
        warning_->hide();
        step_->hide();
        item_->hide();
        progress_->hide();
        send_->setEnabled(true);
    };
    SendResult result;
    // A failure leaves through the handler before the lists are cleared, so they go on showing the
    // rows of the previous pass.
    try {
        ShopConnection shop = openSavedShop();
        result = runSendPass(company, shop, options, observer);
    } catch (const std::exception& e) {
        finish();
        ui::messages().error(QStringLiteral("Hata"), db::userText(QString::fromUtf8(e.what())));
        return;
    }
    finish();
    // Rows are cleared only now that a result is there to replace them.
    programList_->setRowCount(0);
    for (const ProgramRow& r : result.programRows)
        addRow(programList_,
               {r.stockCode, r.key, r.name, r.colour, r.size, number(r.quantity), number(r.price), r.group});
    shopList_->setRowCount(0);
    for (const ShopProduct& p : result.shopProducts)
        addRow(shopList_,
               {p.stockCode, p.key, p.name, p.colour, QString::number(p.quantity), number(p.price),
                QString::number(p.productId), QString::number(p.categoryId)});
    switch (result.outcome) {
    // The pass can report shared codes itself, apart from the check made above. It then leads to
    // the tools page without the closing report.
    case SendOutcome::SharedCodes: pages_->setCurrentIndex(2); return;
    case SendOutcome::Done: break;
    }
    ui::messages().information(QStringLiteral("BİLGİLENDİRME"), sendReport(options));
}

// Keeps three of the check boxes and the web path; the other choices start from their defaults at
// the next opening. QSettings writes the file at the latest when s goes out of scope.
void Te_ocarta_gonder_F::storeSettings() const
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, organisation(), QStringLiteral("ayarlar"));
    for (const char* name : {"CheckBox_stok_ekle", "CheckBox_stok_guncelle", "CheckBox_stok_aciklama"})
        s.setValue(kGroup + QLatin1String(name), check(QLatin1String(name))->isChecked());
    s.setValue(kGroup + QStringLiteral("Edit_web_resim_kategorize"), tidyWebPath(webPath_->text()));
}

void Te_ocarta_gonder_F::restoreSettings()
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, organisation(), QStringLiteral("ayarlar"));
    // The same names as in storeSettings, used both as key and as object name. A key not stored
    // yet reads as false, so on first use nothing is added or updated in the shop unless ticked.
    for (const char* name : {"CheckBox_stok_ekle", "CheckBox_stok_guncelle", "CheckBox_stok_aciklama"})
        check(QLatin1String(name))->setChecked(s.value(kGroup + QLatin1String(name), false).toBool());
    // Replaces the text set in settingsPage; without a stored value the same default path comes
    // back.
    webPath_->setText(
        s.value(kGroup + QStringLiteral("Edit_web_resim_kategorize"), QStringLiteral("catalog/demo")).toString());
}

} // namespace webshop
