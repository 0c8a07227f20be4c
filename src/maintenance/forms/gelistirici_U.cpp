/*
 * Runs typed SQL, ready-made listings of the main tables and single upgrade steps, and turns a
 * result into a spreadsheet. The results go through one shared query, genel_sorgu_Q: openStatement
 * fills it, the grid shows it through genel_sorgu_S, and the count label and developerSheet read
 * it, so a new statement replaces what the others see. A raw listing also closes the program's own
 * views of the table before it reads, and opens a chosen part of them after the export question.
 * openDeveloperTools is the entry and makes the form only after the administrator check has
 * passed.
 */
#include "maintenance/forms/gelistirici_U.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/data/table_walk.h"
#include "core/forms/Menu_U.h"
#include "core/forms/sifre_U.h"
#include "core/startup/upgrade_runner.h"
#include "db/query.h"
#include "db/table.h"
#include "maintenance/upgrade/upgrade_step.h"
#include "platform/sheet.h"
#include "ui/db_grid.h"
#include "ui/messages.h"
#include "ui/sheet_export.h"

namespace maintenance {

namespace {

QStringList views(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromLatin1(name);
    return list;
}

// Looks in the given data module first and in Data2 after it. The result can be null, so callers
// test it before use.
db::Table* findView(core::TData& data, const QString& name)
{
    if (db::Table* view = data.findTable(name))
        return view;
    return core::Data2().findTable(name);
}

// The join drops each balance whose CARINO has no account in cari. It also needs cari to be
// readable, which is why rawListing has the statement without names to fall back on.
const QString kBalancesWithNames = QStringLiteral(
    "select c.ADI,c.SOYADI,c.TICARIUNVANI, b.PARASIMGE, TOPLAM_BORC, TOPLAM_ALACAK, b.* from bakiye b, cari c "
    "where c.AUTO_CARINO=b.CARINO order by b.CARINO ");
const QString kBalancesAlone =
    QStringLiteral("select b.PARASIMGE, TOPLAM_BORC, TOPLAM_ALACAK, b.* from bakiye b where 1=1 order by b.CARINO ");

} // namespace

// A row ties a listing to its menu caption, the views closed for it and its statement. The two
// view lists differ on purpose where a view is not needed at once: c_hrkt_4, f_hrkt4 and f_hrkt6
// are closed and not opened again here. The order of the rows is the order in the menu.
const std::vector<RawListingDef>& rawListings()
{
    // Built at the first call and kept, so the pointers and references that callers take stay
    // valid. It copies kBalancesWithNames, so it must not be called from the static initialisation
    // of another source file, where that string may not exist yet.
    static const std::vector<RawListingDef> list = {
        {RawListing::Stock, "Stok Listesi", views({"stok", "stok_2"}), views({"stok", "stok_2"}),
         QStringLiteral("select * from stok where 1=1 order by AUTO_STOKNO ")},
        {RawListing::StockMovements, "Stok Hareket Raporu", views({"s_hrkt", "s_hrkt_2", "s_hrkt_3"}),
         views({"s_hrkt", "s_hrkt_2", "s_hrkt_3"}),
         QStringLiteral("select * from s_hrkt where 1=1 order by AUTO_STOKHAREKETNO ")},
        {RawListing::Accounts, "Cari Listesi", views({"cari", "cari_2"}), views({"cari", "cari_2"}),
         QStringLiteral("select * from cari where 1=1 order by AUTO_CARINO ")},
        {RawListing::AccountMovements, "Cari Hareket Raporu", views({"c_hrkt", "c_hrkt_2", "c_hrkt_3", "c_hrkt_4"}),
         views({"c_hrkt", "c_hrkt_2", "c_hrkt_3"}),
         QStringLiteral("select * from c_hrkt where 1=1 order by AUTO_CHAREKETNO ")},
        {RawListing::Balances, "Bakiyeler Listesi", views({"bakiye", "bakiye_2"}), views({"bakiye", "bakiye_2"}),
         kBalancesWithNames},
        {RawListing::Invoices, "Fatura Listesi", views({"fatura"}), views({"fatura"}),
         QStringLiteral("select * from fatura where 1=1 order by AUTO_FATNO ")},
        {RawListing::InvoiceLines, "Fatura Hareket Raporu", views({"f_hrkt", "f_hrkt3", "f_hrkt4", "f_hrkt6"}),
         views({"f_hrkt", "f_hrkt3"}), QStringLiteral("select * from f_hrkt where 1=1 order by AUTO_FHNO ")},
    };
    return list;
}

Tgelistirici_F::Tgelistirici_F(core::TData& data, QWidget* parent) : QDialog(parent), data_(data)
{
    setObjectName(QStringLiteral("gelistirici_F"));
    resize(900, 620);

    statement_ = new QPlainTextEdit(this);
    statement_->setPlainText(QStringLiteral("\nSelect * from Table1"));
    auto* clear = new QPushButton(QStringLiteral("Temizle"), this);
    auto* ask = new QPushButton(QStringLiteral("Sor"), this);
    auto* run = new QPushButton(QStringLiteral("Çalıştır"), this);
    auto* sheet = new QPushButton(QStringLiteral("Excele Gönder"), this);
    // No button answers Enter on its own, so a stray key press does not run or clear the
    // statement.
    for (QPushButton* b : {clear, ask, run, sheet})
        b->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, &Tgelistirici_F::temizle);
    connect(ask, &QPushButton::clicked, this, &Tgelistirici_F::sor);
    connect(run, &QPushButton::clicked, this, &Tgelistirici_F::calistir);
    connect(sheet, &QPushButton::clicked, this, &Tgelistirici_F::excelGonder);

    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(statement_);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {clear, ask, run, sheet})
        buttons->addWidget(b);
    buttons->addStretch(1);
    count_ = new QLabel(this);
    buttons->addWidget(count_);
    topLayout->addLayout(buttons);

    grid_ = new ui::DbGrid(this);
    grid_->setEditable(false);
    // Bound once to the source of the shared query; later statements reach the grid without
    // another binding.
    grid_->setDataSource(&data_.source(QStringLiteral("genel_sorgu_S")));

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(top);
    splitter->addWidget(grid_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    popup_ = new QMenu(this);
    popup_->addAction(QStringLiteral("Aktif İşyerinde > Ticari Ünvan Alan Genişliğini 100 Karaktere Çıkar"), this,
                      [this] { runStep(UpgradeStep::TicUnv100); });
    popup_->addAction(QStringLiteral("Aktif İşyerinde > Stok Cinsi Alan Genişliğini 80 Karaktere Çıkar"), this,
                      [this] { runStep(UpgradeStep::StokCinsi80); });
    popup_->addSeparator();
    popup_->addAction(QStringLiteral("tabloya_alan_insert_et_405_oncesi_HESAP_PRM"), this,
                      [this] { runStep(UpgradeStep::HesapAlaniniGuncelle); });
    popup_->addAction(QStringLiteral("tabloya_alan_insert_et_405_oncesi_f_hrkt_HESAP_PRM"), this,
                      [this] { runStep(UpgradeStep::HesapPrmAlanlariniEkle); });
    popup_->addSeparator();
    popup_->addAction(QStringLiteral("409 stok_cari_grup_indexleri_olustur"), this,
                      [this] { runStep(UpgradeStep::NameIndexes); });
    popup_->addSeparator();
    QMenu* extra = popup_->addMenu(QStringLiteral("Ek Raporlar"));
    extra->addAction(QStringLiteral("tabloya_alan_insert_et_e_islemler_1_309_oncesi"), this,
                     [this] { runStep(UpgradeStep::EIslemler1_309); });
    extra->addAction(QStringLiteral("tabloya_alan_insert_et_e_islem_cal_isyeri_1_309_oncesi;"), this,
                     [this] { runStep(UpgradeStep::EIslemCalIsyeri1_309); });
    popup_->addSeparator();
    QMenu* recovery = popup_->addMenu(QStringLiteral("Veritabanı Data Kurtarma"));
    QMenu* stock = recovery->addMenu(QStringLiteral("Stok"));
    QMenu* accounts = recovery->addMenu(QStringLiteral("Cari"));
    QMenu* invoices = recovery->addMenu(QStringLiteral("Fatura"));
    // The submenu follows from the order of the RawListing values. AccountMovements comes after
    // StockMovements but not after Balances, so it goes under "Cari"; Invoices comes after
    // Balances and goes under "Fatura". A new value put at the wrong place in the enum would land
    // in the wrong submenu.
    for (const RawListingDef& def : rawListings()) {
        QMenu* into = def.listing <= RawListing::StockMovements ? stock
            : def.listing <= RawListing::Balances               ? accounts
                                                                : invoices;
        const RawListing listing = def.listing;
        into->addAction(QString::fromUtf8(def.caption), this, [this, listing] { rawListing(listing); });
    }
    // The text box has a context menu of its own for editing, so it needs the custom policy too;
    // with the form alone, a right click in the box would bring up the editing menu.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(statement_)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { popup_->exec(w->mapToGlobal(at)); });
    }
}

void Tgelistirici_F::showEvent(QShowEvent* event)
{
    // The form takes the title of the window it was opened from; without a parent no title is set.
    if (parentWidget())
        setWindowTitle(parentWidget()->window()->windowTitle());
    // The query is shared and may still hold rows from an earlier use; closed, the grid starts
    // empty.
    data_.genel_sorgu_Q().close();
    QDialog::showEvent(event);
}

void Tgelistirici_F::temizle()
{
    statement_->clear();
}

// Common path of "Sor" and the raw listings. A failing open leaves as db::Error, which rawListing
// catches to choose its next step.
void Tgelistirici_F::openStatement(const QString& sql)
{
    db::Query& query = data_.genel_sorgu_Q();
    // The old result is closed before the text changes, since the rows belong to the former
    // statement.
    query.close();
    query.setSql(sql);
    query.open();
    // Another statement can bring other fields, so the column list is emptied after the open
    // instead of keeping the one of the last result.
    grid_->setColumns({});
}

void Tgelistirici_F::sor()
{
    // Cleared before the open, so a statement that fails does not stand beside the count of the
    // one before it.
    count_->clear();
    openStatement(statement_->toPlainText());
    count_->setText(QStringLiteral("Listelenen Kayıt Sayısı:") + QString::number(data_.genel_sorgu_Q().recordCount())
                    + QStringLiteral(" Adet"));
}

void Tgelistirici_F::calistir()
{
    db::Query& query = data_.genel_sorgu_Q();
    // The shared query is closed first, so the rows of the last "Sor" leave the grid. exec is used
    // instead of open because the statement gives no result set.
    query.close();
    query.setSql(statement_->toPlainText());
    query.exec();
}

platform::Sheet developerSheet(db::Query& query)
{
    platform::Sheet sheet;
    platform::CellStyle title;
    title.bold = true;
    title.fontSize = 12;
    title.fontColor = QColor(255, 0, 0);
    sheet.setText(1, 1, QStringLiteral("VORKANTIS - Sorgu Sonuç"));
    sheet.setStyle(1, 1, title);
    // Fields and their columns differ by one: field 0 goes to column 1. Row 2 stays empty between
    // the title and the field titles.
    if (query.isActive()) {
        platform::CellStyle header;
        header.bold = true;
        header.fontColor = QColor(0, 0, 128); // 8388608 in the blue-green-red order
        for (int c = 0; c < query.fieldCount(); ++c) {
            sheet.setText(3, c + 1, query.field(c).displayLabel());
            sheet.setStyle(3, c + 1, header);
        }
        int row = 4;
        for (int r = 0; r < query.recordCount(); ++r, ++row) {
            for (int c = 0; c < query.fieldCount(); ++c) {
                const db::Field& field = query.field(c);
                // Index r counts from 0 and the sheet row from 4: the first record (r = 0) is read
                // as number 1 and written to row 4, and ten records fill rows 4 to 13.
                const QVariant value = query.valueAt(r + 1, c); // record numbers count from 1
                // A null leaves its cell empty, so it cannot be mistaken for 0 or for an empty
                // text.
                if (value.isNull())
                    continue;
                // Numeric fields are written as numbers so that the spreadsheet can add and sort
                // them; as display text they would be plain strings.
                switch (field.type()) {
                case db::FieldType::Number:
                case db::FieldType::Money:
                case db::FieldType::Bcd:
                case db::FieldType::Short:
                case db::FieldType::Long:
                case db::FieldType::AutoInc: sheet.setNumber(row, c + 1, value.toDouble()); break;
                default: // a Boolean as its display text, like every other value
                    sheet.setText(row, c + 1, field.displayTextOf(value));
                }
            }
        }
    }
    sheet.autofitColumns(platform::Range{1, 1, 100, 26});
    return sheet;
}

void Tgelistirici_F::excelGonder()
{
    ui::exportSpreadsheet(developerSheet(data_.genel_sorgu_Q()), QStringLiteral("VORKANTIS - Sorgu Sonuç"));
}

void Tgelistirici_F::reopen(const QStringList& names)
{
    // Names that no data module knows and views that are already open are passed over, so the list
    // may name more than was really closed.
    for (const QString& name : names)
        if (db::Table* view = findView(data_, name); view && !view->isActive())
            view->open();
}

void Tgelistirici_F::rawListing(RawListing listing)
{
    // Each RawListing value must have a row in rawListings(): the pointer is used below without a
    // test, so a new enum value needs its row at the same time.
    const RawListingDef* def = nullptr;
    for (const RawListingDef& d : rawListings())
        if (d.listing == listing)
            def = &d;
    for (const QString& name : def->closedViews)
        if (db::Table* view = findView(data_, name))
            view->close();
    db::Query& query = data_.genel_sorgu_Q();
    query.close();
    // The query is pointed at the company folder while it is closed. The folder is asked for at
    // each run, not kept from the time the form was made.
    query.setDatabase(db::Database::open(core::upgradeFolders().companyFolder));
    // The statement is also put in the box, so the user can see it, change it and run it again
    // with "Sor".
    statement_->setPlainText(def->statement);
    bool listed = true;
    try {
        openStatement(def->statement);
    } catch (const db::Error&) {
        // Only the balances have a second statement to try. For the others the views are opened
        // again first and the same error is then passed on to the caller.
        if (listing != RawListing::Balances) {
            reopen(def->reopenedViews);
            throw;
        }
        // Stays false when the user declines the second try, so no count is written for a listing
        // that did not happen.
        listed = false;
        const ui::Answer answer = ui::messages().question(
            QStringLiteral("Soru"),
            QStringLiteral("Cari İsim Bilgisi ile Sorgulanırken Hata Geldi. İsimsiz Sorgulama Denensin Mi?"),
            ui::Buttons::YesNoCancel);
        if (answer == ui::Answer::Yes) {
            statement_->setPlainText(kBalancesAlone);
            openStatement(kBalancesAlone);
            listed = true;
        }
    }
    if (listed)
        count_->setText(QStringLiteral("Listelenen Kayıt Sayısı:") + QString::number(query.recordCount())
                        + QStringLiteral(" Adet"));
    if (ui::messages().question(QStringLiteral("Soru"), QStringLiteral("Excele Göndermek İster Misiniz"),
                                ui::Buttons::YesNoCancel)
        == ui::Answer::Yes)
        excelGonder();
    // Comes after the export, so the views stay closed while the result is listed and written out.
    reopen(def->reopenedViews);
}

void Tgelistirici_F::runStep(UpgradeStep step)
{
    // This step alone asks first, because it can damage the table header when the HESAP_PRM field
    // is already there. Cancel and No both stop it; the other steps start at once.
    if (step == UpgradeStep::HesapPrmAlanlariniEkle
        && ui::messages().question(QStringLiteral("Onayla"),
                                   QStringLiteral("Tabloda HESAP_PRM alanı varsa Tablo Header bölümünde hataya neden "
                                                  "olabilir.\r\r Lütfen Önce Yedeğinizi Alınız\r\rDevam edilsin mi ?"),
                                   ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
        return;
    runUpgradeStep(step, core::upgradeFolders());
}

bool openDeveloperTools(core::TData& data, QWidget* parent, const std::function<bool()>& administratorCheck)
{
    // An empty check function counts as a refusal, so a caller that forgets it does not open the
    // screen.
    if (!administratorCheck || !administratorCheck())
        return false;
    Tgelistirici_F form(data, parent);
    // The form lives on the stack for the modal show only. True means that the screen was shown,
    // whatever the way it was closed.
    form.exec();
    return true;
}

void installDeveloperTools(Tmenu_F& menu)
{
    Tmenu_F* form = &menu;
    // The check runs each time the command is chosen, not once at installation. The command keeps
    // a pointer to the menu form, which must therefore live as long as the command can be called.
    menu.setCommand(QStringLiteral("YazlmGelitirici1"), [form] {
        openDeveloperTools(core::Data(), form, [form] { return core::administratorCheck(core::Data(), form); });
    });
}

} // namespace maintenance
