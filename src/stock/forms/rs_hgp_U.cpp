/*
 * Shows the stock movements of s_hrkt_2 summed per stock or per stock group, and can pass the
 * per-stock list on as a purchase invoice. tag_ holds the grouping, and gruplandir rebuilds the
 * listed table from the movements whenever it changes, when the screen is shown and when its
 * window becomes active again. The supplier chosen in findSupplier is kept in supplierNo_, which
 * faturaya_kaydet needs before it calls the invoice hook. In a bulk purchase run the invoice step
 * follows directly on showing, and the screen then closes itself.
 */
#include "stock/forms/rs_hgp_U.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/data_source.h"
#include "db/table.h"
#include "platform/xlsx_writer.h"
#include "report/output.h"
#include "stock/field_names.h"
#include "stock/forms/run_reported.h"
#include "stock/forms/ys_hgp_U.h"
#include "stock/grouped_movements.h"
#include "stock/movement_report.h"
#include "stock/stock_state.h"
#include "ui/db_grid.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"
#include "ui/report_subtotals.h"
#include "ui/resize_watch.h"

namespace fields = stock::fields;

namespace {

const QString kTitle = QStringLiteral("STOK HAREKET GRUP RAPORU");

// Columns of the grouped grid that the grouping shows or hides.
constexpr int kCinsi = 1, kGrubu = 2, kUnitIn = 4, kUnitOut = 9, kKodu = 13;

} // namespace

// A tag of 2 groups by stock and other values group by stock group. The list is the sg_hrkt table
// of core::Data2(), while the movements, accounts and subtotals come from data.
Trs_hgp_F::Trs_hgp_F(core::TData& data, int tag, Hooks hooks, Run run, QWidget* parent)
    : ui::ReportScreen(kTitle, core::Data2().sg_hrkt(), core::Data2().source(QStringLiteral("sg_hrkt_S")),
                       core::reportScreenOptions(data), parent),
      data_(data), tag_(tag), hooks_(std::move(hooks)), bulkPurchase_(run == Run::BulkPurchase)
{
    setObjectName(QStringLiteral("rs_hgp_F"));
    if (!view().isActive())
        view().open();
    auto col = [](const char* f, const QString& title, int width = 100, bool editable = false) {
        ui::GridColumn c{QLatin1String(f), title, width};
        // The grid as a whole is made editable below, so this flag is what keeps the other columns
        // from being typed into. Quantities, second-unit totals and unit prices are the ones
        // marked editable.
        c.readOnly = !editable;
        return c;
    };
    // The positions matter: gruplandir switches columns 1, 2, 4, 9 and 13 by index, and the
    // outgoing price and amount, 11 and 12, are hidden just below. Field names wouldn't do, since
    // the unit and HESAP each appear twice.
    std::vector<ui::GridColumn> columns = {
        col("HESAP", QStringLiteral(" Hesap"), 50),
        col("STOK_CINSI", QStringLiteral(" Stok Adı / Cinsi"), 180),
        col("STOK_GRUBU", QStringLiteral(" Stok Grubu"), 120),
        col("STOK_GIREN_MIKTAR", QStringLiteral("Giriş Toplamı"), 90, true),
        col(fields::kGroupUnit, QStringLiteral("  "), 45),
        col(fields::kGroupSecondUnitIn, QStringLiteral("Giriş 2.Birim Toplamı (Öz.Kodu)"), 190, true),
        col(fields::kGroupInPrice, QStringLiteral("Giriş Birim Fiyatlandırması"), 170, true),
        col(fields::kGroupInAmount, QStringLiteral("Giriş Birim Fiyatlandırması Toplamı"), 210),
        col("STOK_CIKAN_MIKTAR", QStringLiteral("Çıkış Toplamı"), 90, true),
        col(fields::kGroupUnit, QStringLiteral("  "), 45),
        col(fields::kGroupSecondUnitOut, QStringLiteral("Çıkış 2.Birim Toplamı (Öz.Kodu)"), 190, true),
        col(fields::kGroupOutPrice, QStringLiteral("Çıkış Birim Fiyatlandırması"), 170, true),
        col(fields::kGroupOutAmount, QStringLiteral("Çıkış Birim Fiyatlandırması Toplamı"), 210),
        col("STOK_KODU", QStringLiteral(" Stok Kodu"), 90),
        col("HESAP", QStringLiteral(" Hesap"), 50),
        col("STOK_GIRIS_TUTAR_TOP", QStringLiteral("Grup Giriş Tutarı Toplamı"), 160),
        col("STOK_CIKIS_TUTAR_TOP", QStringLiteral("Grup Çıkış Tutarı Toplamı"), 160),
    };
    columns[11].visible = false;
    columns[12].visible = false;
    setColumns(std::move(columns));
    grid()->setEditable(true);
    setListAtShow(true);

    // No criteria, no sorting of its own.
    criteriaArea()->hide();
    sortButton()->hide();

    const auto sub = [](const char* f, const QString& title, int width = 130) {
        return ui::GridColumn{QLatin1String(f), title, width};
    };
    enableSubtotals(data_.source(QStringLiteral("sh_tmp_S")),
                    {sub("HESAP", QStringLiteral("Hesap"), 60), sub("TOPGIREN", QStringLiteral("Top.Giren Miktar")),
                     sub("TOPCIKAN", QStringLiteral("Top.Çıkan Miktar")),
                     sub("GIRENTUTARLARTOPLAMI", QStringLiteral("Giren Tutarlar Toplamı"), 170),
                     sub("CIKANTUTARLARTOPLAMI", QStringLiteral("Çıkan Tutarlar Toplamı"), 170)},
                    [this] { alt_toplami_hesapla(); });
    // The subtotal columns share the grid's width.
    ui::whenResized(subtotalGrid(), [this] {
        // Holds back 90 pixels and splits the rest as 1/6, 1/6, 1/3 and 1/3. At a width of 690
        // that gives 100, 100, 200 and 200. Column 0 keeps its own width of 60.
        const int width = subtotalGrid()->width() - 90;
        subtotalGrid()->setColumnWidth(1, width / 6);
        subtotalGrid()->setColumnWidth(2, width / 6);
        subtotalGrid()->setColumnWidth(3, width / 3);
        subtotalGrid()->setColumnWidth(4, width / 3);
    });

    // The supplier of the purchase invoice.
    auto* supplier = new QGroupBox(QStringLiteral("Alış Faturasına İşlenecek Cari Bilgisi"));
    supplier->setObjectName(QStringLiteral("Panel_cari"));
    auto* rows = new QGridLayout(supplier);
    auto* find = new QPushButton(QStringLiteral("(F9)"));
    find->setObjectName(QStringLiteral("oxButton_cari_bul"));
    find->setToolTip(QStringLiteral("Cari Bul..     (F9)"));
    find->setAutoDefault(false);
    // Without an account finder the button stays disabled, and F9 tests the same state before it
    // searches.
    find->setEnabled(bool(hooks_.accountFinder));
    rows->addWidget(find, 0, 0, 3, 1);
    for (int i = 0; i < 3; ++i) {
        supplier_[i] = new QLabel;
        rows->addWidget(supplier_[i], i, 1);
    }
    supplier_[0]->setObjectName(QStringLiteral("Label_adi"));
    supplier_[1]->setObjectName(QStringLiteral("Label_soyadi"));
    supplier_[2]->setObjectName(QStringLiteral("Label_unvani"));
    invoice_ = new QPushButton(QStringLiteral("Faturaya Kaydet"));
    invoice_->setObjectName(QStringLiteral("oxButton_faturaya_kaydet"));
    invoice_->setAutoDefault(false);
    rows->addWidget(invoice_, 0, 2, 3, 1);
    rows->setColumnStretch(1, 1);
    insertBelowList(supplier);
    connect(invoice_, &QPushButton::clicked, this, [this] { stock::runReported([this] { faturaya_kaydet(); }); });
    connect(find, &QPushButton::clicked, this, [this] { stock::runReported([this] { findSupplier(); }); });
    bindKey(QKeySequence(Qt::Key_F9), [this, find] {
        if (find->isEnabled())
            findSupplier();
    });

    QMenu* menu = gridMenu();
    menu->addSeparator();
    QAction* byGroup = menu->addAction(QStringLiteral("Stok Grubuna Göre"));
    byGroup->setObjectName(QStringLiteral("StokGrubunaGre1"));
    QAction* byName = menu->addAction(QStringLiteral("Stok Adına Göre"));
    byName->setObjectName(QStringLiteral("StokAdnaGre1"));
    // The numbers are values of tag_: 2 is per stock, and 1 falls under per stock group.
    connect(byGroup, &QAction::triggered, this, [this] { stock::runReported([this] { setGrouping(1); }); });
    connect(byName, &QAction::triggered, this, [this] { stock::runReported([this] { setGrouping(2); }); });

    setButtonRule([this](bool) {
        // Purchase lines need a stock: offered per stock only, and only with the invoice screen.
        invoice_->setEnabled(bool(hooks_.purchaseInvoice) && tag_ == 2 && hasRows());
    });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
}

// Closes the subtotal table and the grouped list. Errors are swallowed, because an exception must
// not leave a destructor.
Trs_hgp_F::~Trs_hgp_F()
{
    try {
        if (data_.sh_tmp().isActive())
            data_.sh_tmp().close();
        if (view().isActive())
            view().close();
    } catch (...) {
    }
}

// The tag is stored first, since gruplandir reads it. The refresh at the end of gruplandir also
// updates the invoice button, which is offered for tag 2 only.
void Trs_hgp_F::setGrouping(int tag)
{
    tag_ = tag;
    gruplandir();
}

void Trs_hgp_F::gruplandir()
{
    const bool byStock = tag_ == 2;
    // Name, code and units describe a single stock, so they are shown per stock only; a group's
    // row shows the group name in their place.
    for (int c : {kCinsi, kKodu, kUnitIn, kUnitOut})
        grid()->setColumnVisible(c, byStock);
    grid()->setColumnVisible(kGrubu, !byStock);
    db::Table& movements = data_.s_hrkt_2();
    stock::groupMovements(movements, view(), byStock ? stock::Grouping::ByStock : stock::Grouping::ByStockGroup);
    // Leaves the movement table on its last row; a closed or empty one is not moved.
    if (movements.isActive() && !movements.isEmpty())
        movements.last();
    refreshButtons();
}

// The totals come from the movements and not from the grouped rows, so switching between the two
// groupings doesn't change what is summed.
void Trs_hgp_F::alt_toplami_hesapla()
{
    ui::computeSubtotals(data_.s_hrkt_2(), data_.sh_tmp(), stock::movementSubtotalSpec(accounts::ownCurrencySymbol()),
                         subtotalsInOwnCurrency());
}

// Moves cari_2 to the supplier's row and copies the three name fields to the labels. With no
// supplier chosen, or an account that can't be located, the labels keep their text. The number is
// passed as a double, just as findSupplier reads it with asFloat.
void Trs_hgp_F::fillSupplier()
{
    const qint64 account = supplierNo_;
    db::Table& accounts = data_.cari_2();
    if (account > 0 && accounts.locate(QStringLiteral("AUTO_CARINO"), {double(account)})) {
        const char* const fields[] = {"ADI", "SOYADI", "TICARIUNVANI"};
        for (int i = 0; i < 3; ++i)
            supplier_[i]->setText(accounts.fieldByName(QLatin1String(fields[i])).asString());
    }
}

// The finder leaves the chosen account on the current row of cari_2. If it is cancelled, the
// earlier supplier stays in force.
void Trs_hgp_F::findSupplier()
{
    if (!hooks_.accountFinder || !hooks_.accountFinder())
        return;
    supplierNo_ = qint64(data_.cari_2().fieldByName("AUTO_CARINO").asFloat());
    fillSupplier();
}

// savedInvoice_ is reset to -1 first, so each early return leaves it saying that nothing was
// saved. Without a supplier the user is warned and taken to the finder, and the method then ends:
// choosing one doesn't save by itself, the command has to be given again.
void Trs_hgp_F::faturaya_kaydet()
{
    savedInvoice_ = -1;
    if (!hooks_.purchaseInvoice || tag_ != 2)
        return;
    if (supplierNo_ <= 0) {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("Lütfen Önce Sipariş Yapılacak Firmayı Seçiniz.."));
        findSupplier();
        return;
    }
    // Every line needs its stock card: a row whose card is gone is refused, never given another card.
    const QStringList missing = stock::rowsWithoutCard(view());
    if (!missing.isEmpty()) {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("Stok Kartı Bulunamayan Satırlar Faturaya Kaydedilemez:\r")
                                   + missing.join(QStringLiteral("\r")));
        return;
    }
    savedInvoice_ = hooks_.purchaseInvoice(supplierNo_);
    // In a bulk run this can be reached from inside showEvent, so closing is put off by 300 ms
    // until the show has finished. With this as the timer's context, Qt drops the call if the
    // screen is destroyed earlier.
    if (bulkPurchase_)
        QTimer::singleShot(300, this, [this] { accept(); });
}

// Opens the subtotal table before the base class handles the event, then groups the movements.
// activatedAtShow_ is set before that work, so the window activation that comes with showing
// doesn't group them a second time.
void Trs_hgp_F::showEvent(QShowEvent* event)
{
    if (!data_.sh_tmp().isActive())
        data_.sh_tmp().open();
    ui::ReportScreen::showEvent(event);
    if (!activatedAtShow_) {
        activatedAtShow_ = true;
        stock::runReported([this] {
            gruplandir();
            fillSupplier();
            // The movement report's bulk command: this account's document at once.
            if (bulkPurchase_)
                faturaya_kaydet();
        });
    }
}

// The first activation after a show only clears the flag. Later ones, such as returning from
// another window, regroup the movements and reread the supplier's names, so changes made elsewhere
// appear. The base class receives the event in each case.
bool Trs_hgp_F::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        if (activatedAtShow_)
            activatedAtShow_ = false;
        else
            stock::runReported([this] {
                gruplandir();
                fillSupplier();
            });
    }
    return ui::ReportScreen::event(event);
}

// Both column lists are the shown ones, so the sheet follows the current grouping and leaves out
// hidden columns.
void Trs_hgp_F::exportList()
{
    ui::openListInSpreadsheet(kTitle, core::reportSheetOptions(kTitle), grid()->shownColumns(), view(), &data_.sh_tmp(),
                              subtotalGrid()->shownColumns());
}

void Trs_hgp_F::printList()
{
    // The layout is told the grouping in force now, so a print after a menu change matches the
    // list.
    Tys_hgp_F layout(data_, tag_ == 2);
    report::preview(layout.report(), this);
}
