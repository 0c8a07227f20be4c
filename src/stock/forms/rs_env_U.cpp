/*
 * Runs one report screen over the stock cards in two modes, fixed at construction: the cost of the
 * remaining stock, or quantities carried over, in, out and remaining. The constructor builds
 * columns, criteria, subtotals and the variant grid, then hands the base screen callbacks that do
 * the later work. A filter run combines beforeApply, which sets up the depot, criteria, which
 * supplies the clauses, and alt_toplami_hesapla, which totals the filtered view. The totals table
 * sb_tmp and the depot rows sh_bky2 belong to the shared data module, so the screen opens them on
 * demand and closes them when it is destroyed.
 */
#include "stock/forms/rs_env_U.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QBoxLayout>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/data_source.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "platform/xlsx_writer.h"
#include "report/output.h"
#include "stock/card_form_rules.h"
#include "stock/field_names.h"
#include "stock/forms/card_report_criteria.h"
#include "stock/forms/run_reported.h"
#include "stock/forms/ys_env_U.h"
#include "stock/inventory_report.h"
#include "stock/stock_list.h"
#include "stock/stock_state.h"
#include "stock/variant_names.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"
#include "ui/resize_watch.h"

namespace fields = stock::fields;

namespace {

const QString kValuationTitle = QStringLiteral("STOK ENVANTERİ");
const QString kInOutTitle = QStringLiteral("STOK GİRİŞ-ÇIKIŞ RAPORU");

// The same set goes to addCardRanges when the editors are built and to addCardRangeClauses when
// the filter is, so a name changed here changes for both.
const stock::CardRangeNames kRangeNames = {
    QStringLiteral("DateEdit_kayittar_baslangic"),
    QStringLiteral("DateEdit_kayittar_bitis"),
    QStringLiteral("DateEdit_sonkulltar_baslangic"),
    QStringLiteral("DateEdit_sonkulltar_bitis"),
    QStringLiteral("mxFlatEdit_stokta_kalan_baslangic"),
    QStringLiteral("mxFlatEdit_stokta_kalan_bitis"),
    QStringLiteral("mxFlatEdit_stokta_gereken_min_baslangic"),
    QStringLiteral("mxFlatEdit_stokta_gereken_min_bitis"),
    QStringLiteral("mxFlatEdit_stokta_gereken_max_baslangic"),
    QStringLiteral("mxFlatEdit_stokta_gereken_max_bitis"),
};

// The card totals over all depots, hidden while one depot is chosen.
const char* const kAllDepotColumns[] = {"DEV_MIKTAR",        "HRKT_GIREN",         "HRKT_CIKAN",
                                        "KALAN_MIKTAR",      "BIRIM2_DEV_MIKTAR",  "BIRIM2_HRKT_GIREN",
                                        "BIRIM2_HRKT_CIKAN", "BIRIM2_KALAN_MIKTAR"};
// Shown again without a depot (in/out only).
const char* const kInOutColumns[] = {
    "DEV_MIKTAR", "HRKT_GIREN",        "HRKT_CIKAN",        "KALAN_MIKTAR",      "KPB_SATIS_1",        "DOVIZ_SATIS_1",
    "S_KDV",      "BIRIM2_DEV_MIKTAR", "BIRIM2_HRKT_GIREN", "BIRIM2_HRKT_CIKAN", "BIRIM2_KALAN_MIKTAR"};
// Hidden in valuation.
const char* const kValuationHidden[] = {"DEV_MIKTAR",        "HRKT_GIREN",        "HRKT_CIKAN",
                                        "KPB_SATIS_1",       "DOVIZ_SATIS_1",     "S_KDV",
                                        "BIRIM2_DEV_MIKTAR", "BIRIM2_HRKT_GIREN", "BIRIM2_HRKT_CIKAN"};

// Matches columns by field name, so callers don't depend on the column order. A name the grid
// lacks is passed over, and a field shown in two columns would have both switched.
void showColumns(ui::DbGrid* grid, const char* const* names, std::size_t count, bool visible)
{
    const auto& columns = grid->columns();
    for (std::size_t n = 0; n < count; ++n)
        for (int c = 0; c < int(columns.size()); ++c)
            if (columns[std::size_t(c)].field == QLatin1String(names[n]))
                grid->setColumnVisible(c, visible);
}

} // namespace

// The base class is built before the members, so its title is chosen from the parameter valuation;
// valuation_ has no value yet at that point. The order in the body matters too: buildCriteria
// creates depot_ and zero_, and variants_ has to exist before the resize handlers that size it are
// registered.
Trs_env_F::Trs_env_F(core::TData& data, bool valuation, Hooks hooks, QWidget* parent)
    : ui::ReportScreen(valuation ? kValuationTitle : kInOutTitle, data.stok(), data.source(QStringLiteral("stok_S")),
                       core::reportScreenOptions(data), parent),
      data_(data), valuation_(valuation), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("rs_env_F"));
    setShownName(stock::envanter_raporu_ekrani);
    setCountText(QStringLiteral(" Listelenen Kayıt Sayısı = "));
    buildColumns();
    setSortItems(stock::cardReportSortItems(), stock::kCardReportDefaultSort);
    buildCriteria();
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    setBeforeApply([this] { beforeApply(); });
    // The totals are taken from view(), so they are computed after the filter has settled which
    // cards are in it.
    setAfterFilter([this] { alt_toplami_hesapla(); });
    setBeforeFirstList([this] { fillLists(); });

    // The table may already be open, as it belongs to the shared data module. The destructor
    // closes it in either case.
    if (!data_.sb_tmp().isActive())
        data_.sb_tmp().open();
    const auto sub = [](const char* f, const QString& title, int width = 95) {
        return ui::GridColumn{QLatin1String(f), title, width};
    };
    // The order of these columns is relied on by number: 0 to 5 are quantities, 6 and 7 amounts, 8
    // is HESAP. The valuation block below, fitColumns and exportList all use these indexes, so a
    // column inserted here means changing them too.
    enableSubtotals(data_.source(QStringLiteral("sb_tmp_S")),
                    {sub("TOPGIREN", QStringLiteral("GİREN MİKTAR TOPLAMI")),
                     sub("TOPCIKAN", QStringLiteral("ÇIKAN MİKTAR TOPLAMI")),
                     sub(fields::kTotalRemaining, QStringLiteral("KALAN MİKTAR TOPLAMI")),
                     sub(fields::kTotalSecondUnitIn, QStringLiteral("BİRİM2 GİREN TOPLAMI")),
                     sub(fields::kTotalSecondUnitOut, QStringLiteral("BİRİM2 ÇIKAN TOPLAMI")),
                     sub(fields::kTotalSecondUnitRemaining, QStringLiteral("BİRİM2 KALAN TOPLAMI")),
                     sub("KPB_GIRENTUTARLARTOPLAMI", QStringLiteral("GİRİŞ TUTAR TOPLAMI"), 150),
                     sub("KPB_CIKANTUTARLARTOPLAMI", QStringLiteral("ÇIKIŞ TUTAR TOPLAMI"), 150),
                     sub("HESAP", QStringLiteral(" "), 50)},
                    {});
    // This report has neither of the two subtotal radios.
    for (QRadioButton* r : findChildren<QRadioButton*>())
        if (r->objectName() == QStringLiteral("RadioButton_orjinal")
            || r->objectName() == QStringLiteral("RadioButton_kpb"))
            r->hide();
    auto* totalsLabel =
        new QLabel(valuation_ ? QStringLiteral("Stok Maliyetleri Alttoplamı") : QStringLiteral("ALT TOPLAM"));
    totalsLabel->setObjectName(QStringLiteral("Label_alttoplam"));
    if (auto* panel = subtotalGrid()->parentWidget(); panel && panel->layout())
        if (auto* box = qobject_cast<QBoxLayout*>(panel->layout()))
            box->insertWidget(0, totalsLabel);
    // The valuation has no use for the quantity totals and reuses the two amount fields: column 6
    // carries the cost without VAT and column 7 the cost with VAT, so just the titles change.
    if (valuation_) {
        for (int c = 0; c < 6; ++c)
            subtotalGrid()->setColumnVisible(c, false);
        subtotalGrid()->setColumnTitle(6, QStringLiteral("Kdv Hariç Maliyet Toplamı"));
        subtotalGrid()->setColumnTitle(7, QStringLiteral("Kdv Dahil Maliyet Toplamı"));
    }

    // The variant rows of the current card (in/out only).
    auto* variantLabel = new QLabel(QStringLiteral("YUKARIDA SEÇİLİ ÜRÜNÜN, VARYANT BİLGİLERİ"));
    variantLabel->setObjectName(QStringLiteral("Label_aktif_stok_ayrintisi"));
    variants_ = new ui::DbGrid;
    variants_->setObjectName(QStringLiteral("dbgrid_aktifstok"));
    // This is the source for all depots. applyDepot moves the grid to sh_bky2_S while a depot is
    // chosen and back again afterwards.
    variants_->setDataSource(&data_.source(QStringLiteral("sh_bky_S")));
    variants_->setRowSelect(true);
    variants_->setMaximumHeight(120);
    // fitColumns shares the grid's width among the first eight columns, DEPONO to RENKKODU, by
    // index. PARTINO follows them with its own width of 80.
    std::vector<ui::GridColumn> vcolumns = {
        {QStringLiteral("DEPONO"), QStringLiteral("Depo No"), 70},
        {QStringLiteral("RENK"), QStringLiteral("Renk"), 70},
        {QStringLiteral("BEDENNO"), QStringLiteral("Beden No"), 70},
        {QStringLiteral("KALAN_MIKTAR"), QStringLiteral("KALAN MIKTAR"), 90},
        {QStringLiteral("BIRIMI"), QStringLiteral("Birimi"), 60},
        {QStringLiteral("BIRIM2_KALAN_MIKTAR"), QStringLiteral("2.BIRIM KALAN"), 90},
        {QStringLiteral("BIRIM2"), QStringLiteral("Birim2"), 60},
        {QStringLiteral("RENKKODU"), QStringLiteral("Renk Kodu"), 80},
        {QStringLiteral("PARTINO"), QStringLiteral("Parti No"), 80},
        {QStringLiteral("DEV_MIKTAR"), QStringLiteral("Miktar1_Devreden"), 90, false},
        {QStringLiteral("TOPGIREN"), QStringLiteral("Miktar1_Toplam Giren"), 90, false},
        {QStringLiteral("TOPCIKAN"), QStringLiteral("Miktar1_Toplam Çıkan"), 90, false},
        {QStringLiteral("BIRIM2_DEV_MIKTAR"), QStringLiteral("Miktar2_Devreden"), 90, false},
        {QStringLiteral("BIRIM2_MIKTARI_GIREN"), QStringLiteral("Miktar2_Toplam Giren"), 90, false},
        {QStringLiteral("BIRIM2_MIKTARI_CIKAN"), QStringLiteral("Miktar2_Toplam Çıkan"), 90, false},
        {QStringLiteral("KPB_TOPGIRISTUTARI"), QStringLiteral("KPB Toplam Giriş Tutarı"), 110, false},
        {QStringLiteral("KPB_TOPCIKISTUTARI"), QStringLiteral("KPB Toplam Çıkış Tutarı"), 110, false},
    };
    // A caption from variantFieldCaption replaces the built-in title; an empty one leaves the
    // title as written above. This has to happen before setColumns, which takes the vector over.
    for (ui::GridColumn& c : vcolumns)
        if (const QString caption = stock::variantFieldCaption(c.field); !caption.isEmpty())
            c.title = caption;
    variants_->setColumns(std::move(vcolumns));
    insertBelowList(variants_);
    insertBelowList(variantLabel);
    // In valuation the grid and its label are hidden but still created, so applyDepot and the
    // resize handlers can use variants_ without a null test.
    variantLabel->setVisible(!valuation_);
    variants_->setVisible(!valuation_);

    card_ = addActionButton(QStringLiteral("Stok &Kartını Aç"), QStringLiteral("stokkartini_ac"),
                            QStringLiteral("Stok Kart Kaydını Aç..     (F6)"));
    connect(card_, &QPushButton::clicked, this, [this] { stock::runReported([this] { stokkartini_ac(); }); });
    // The key calls the method without going through the button, so it has to repeat the button's
    // own condition: butongorunurlukleri disables the button when the list has no rows.
    bindKey(QKeySequence(Qt::Key_F6), [this] {
        if (card_->isEnabled())
            stokkartini_ac();
    });
    // F5 presses the stock number's finder button, so the key takes the same path as the mouse,
    // runReported included. The button is looked up by the object name given in buildCriteria.
    bindKey(QKeySequence(Qt::Key_F5), [this] {
        if (QPushButton* b = findChild<QPushButton*>(QStringLiteral("BitBtn_stok_bul2")); b && b->isEnabled())
            b->click();
    });
    setDoubleClickButton(card_);
    info_ = new QPushButton(QStringLiteral("Bilgi"));
    info_->setObjectName(QStringLiteral("SpeedButtonBILGI"));
    info_->setToolTip(QStringLiteral("Bilgi.."));
    info_->setAutoDefault(false);
    // The button goes directly before the sort button, wherever that stands in its strip.
    if (auto* strip = qobject_cast<QBoxLayout*>(sortButton()->parentWidget()->layout()))
        strip->insertWidget(strip->indexOf(sortButton()), info_);
    info_->setVisible(valuation_);
    connect(info_, &QPushButton::clicked, this, [this] { bilgi(); });

    setButtonRule([this](bool) { butongorunurlukleri(); });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
    // fitColumns sizes both grids in one go, so a change in the width of either one runs it.
    ui::whenResized(subtotalGrid(), [this] { fitColumns(); });
    ui::whenResized(variants_, [this] { fitColumns(); });

    // Hidden once, at construction. applyDepot brings columns back in the in/out mode alone, so
    // these stay hidden when the valuation is filtered again.
    if (valuation_)
        showColumns(grid(), kValuationHidden, std::size(kValuationHidden), false);
}

// Closes the shared tables this screen worked with; sh_bky2 is open only if a depot was chosen
// last. Closing may throw, and an exception leaving a destructor would end the program, so it is
// swallowed here.
Trs_env_F::~Trs_env_F()
{
    try {
        if (data_.sb_tmp().isActive())
            data_.sb_tmp().close();
        if (data_.sh_bky2().isActive())
            data_.sh_bky2().close();
    } catch (...) {
    }
}

// Holds back 90 pixels and divides the rest evenly. With a subtotal grid 890 wide, 800 remain: two
// cost columns of 400 in valuation, or eight columns of 100 in the in/out report. Integer division
// may leave a few pixels over.
void Trs_env_F::fitColumns()
{
    const int width = subtotalGrid()->width() - 90;
    if (valuation_) {
        subtotalGrid()->setColumnWidth(6, width / 2);
        subtotalGrid()->setColumnWidth(7, width / 2);
    } else {
        // Column 8, HESAP, is left out and keeps its width of 50, which fits in the pixels held
        // back.
        for (int c = 0; c < 8; ++c)
            subtotalGrid()->setColumnWidth(c, width / 8);
        for (int c = 0; c < 8; ++c)
            variants_->setColumnWidth(c, (variants_->width() - 90) / 8);
    }
}

// Both modes get the same full set of columns; the constructor then hides the ones valuation
// doesn't use. Visibility is switched by field name through showColumns, so columns can be moved
// here without touching that code.
void Trs_env_F::buildColumns()
{
    auto col = [](const char* f, const QString& title, int width = 90) {
        return ui::GridColumn{QLatin1String(f), title, width};
    };
    std::vector<ui::GridColumn> columns = {
        col("STOKKODU", QStringLiteral(" S.Kodu")),
        col("CINSI", QStringLiteral(" Stok Adı / Cinsi"), 200),
        col("GRUBU", QStringLiteral(" Grubu "), 100),
        col("DEV_MIKTAR", QStringLiteral(" Devreden Miktar")),
        col("HRKT_GIREN", QStringLiteral(" Gir.Mik.Top.")),
        col("HRKT_CIKAN", QStringLiteral(" Çık.Mik.Top.")),
        col("KALAN_MIKTAR", QStringLiteral(" Kalan Miktar")),
        col("BIRIMI", QStringLiteral(" Birimi"), 60),
        col("KPB_ALIS", QStringLiteral("  Alış Fiyatı")),
        col("DOVIZ_ALIS", QStringLiteral(" Dvz.Alış Fiyatı")),
        col("DOVIZ_PARASIMGE", QStringLiteral(" Dvz.Smg"), 60),
        col("BIRIM2_DEV_MIKTAR", QStringLiteral("Birim2 Devr. Miktar")),
        col("BIRIM2_HRKT_GIREN", QStringLiteral("Birim2 Giren Miktar")),
        col("BIRIM2_HRKT_CIKAN", QStringLiteral("Birim2 Çıkan Miktar")),
        col("BIRIM2_KALAN_MIKTAR", QStringLiteral("Birim2 Kalan Miktar")),
        col("BIRIM2", QStringLiteral("Birim2"), 60),
        col("KPB_SATIS_1", QStringLiteral("  Satış Fiyatı")),
        col("FIYATLARA_KDV_DHL_HRC", QStringLiteral("Fiyata Kdv"), 70),
        col("DOVIZFIYATLARINI_KULLAN", QStringLiteral(" Dvz.Fiyatlandırması")),
        col("DOVIZ_SATIS_1", QStringLiteral(" Dvz.Satış Fiyatı")),
        col("A_KDV", QStringLiteral(" Alış Kdvsi%"), 70),
        col("A_ISK", QStringLiteral(" Alış İsk% "), 70),
        col("S_KDV", QStringLiteral(" Satış Kdvsi%"), 70),
        col("S_ISK", QStringLiteral(" Satış İsk% "), 70),
        col("TURU", QStringLiteral(" Türü ")),
        col("KALITE", QStringLiteral(" Kalitesi")),
        col("OZKOD1", QStringLiteral(" Özel Kod 1")),
        col("OZKOD2", QStringLiteral(" Özel Kod 2")),
        col("TOPTANCISI", QStringLiteral(" Toptancısı")),
        col("YERNO", QStringLiteral(" Yer No"), 60),
        col("RAFNO", QStringLiteral(" Raf No"), 60),
        col("SONKULTARIHI", QStringLiteral(" Son Kull.Tarihi")),
        col("KAYITTARIHI", QStringLiteral(" Kayıt Tarihi")),
        col("KPB_SATIS_2", QStringLiteral("  Satış Fiyatı-2")),
        col("KPB_SATIS_3", QStringLiteral("  Satış Fiyatı-3")),
        col("KPB_SATIS_4", QStringLiteral("  Satış Fiyatı-4")),
        col("DOVIZ_SATIS_2", QStringLiteral(" Dvz.Satış Fiyatı-2")),
        col("DOVIZ_SATIS_3", QStringLiteral(" Dvz.Satış Fiyatı-3")),
        col("DOVIZ_SATIS_4", QStringLiteral(" Dvz.Satış Fiyatı-4")),
        col("AUTO_STOKNO", QStringLiteral(" S.No"), 60),
    };
    // Only the second unit's remaining quantity and its name take their captions from
    // variantFieldCaption; the other second-unit columns keep the titles above.
    for (ui::GridColumn& c : columns)
        if (c.field == QStringLiteral("BIRIM2_KALAN_MIKTAR") || c.field == QStringLiteral("BIRIM2"))
            if (const QString caption = stock::variantFieldCaption(c.field); !caption.isEmpty())
                c.title = caption;
    setColumns(std::move(columns));
}

// Creates the condition editors under fixed object names. criteria() later finds some of them
// again by name, so a name changed here has to change there as well.
void Trs_env_F::buildCriteria()
{
    auto comboOf = [](const char* name, int length, const QStringList& items = {}) {
        return ui::comboCriterion(QLatin1String(name), true, length, items);
    };
    // The button's closure owns its copy of the action, since it outlives this function, and runs
    // it through runReported.
    auto withButton = [this](QLineEdit* e, const char* name, std::function<void()> run) {
        return ui::withPickButton(e, QLatin1String(name), {}, this,
                                  [run = std::move(run)] { stock::runReported(run); });
    };
    QLineEdit* stockNo = ui::digitsCriterion(QStringLiteral("Edit_AutoKodu"), 10);
    QLineEdit* code = ui::textCriterion(QStringLiteral("Edit_StokKodu"), 20);
    // The finder leaves its choice on the current row of stok_2, a different table from the stok
    // rows listed here. Without a finder hook, or when it returns false, the edit keeps its text.
    QWidget* numberBox = withButton(stockNo, "BitBtn_stok_bul2", [this, stockNo] {
        if (hooks_.stockFinder && hooks_.stockFinder())
            stockNo->setText(QString::number(data_.stok_2().fieldByName("AUTO_STOKNO").asInteger()));
    });
    // Uses the same finder as the stock number, but takes the card's code from the chosen row.
    QWidget* codeBox = withButton(code, "BitBtn_stokbul", [this, code] {
        if (hooks_.stockFinder && hooks_.stockFinder())
            code->setText(data_.stok_2().fieldByName("STOKKODU").asString());
    });
    stock::addCardConditions(*this, QStringLiteral("Stok.No"), numberBox, codeBox);
    QComboBox* currencyPricing =
        comboOf("ComboBox_dvzfiyatlandirmasi", 3, {QStringLiteral("Var"), QStringLiteral("Yok")});
    addCriterion(0, QStringLiteral("Dvz.Fiyatlandırması"), currencyPricing, nullptr, 0, 2);
    addCriterion(0, QStringLiteral("Dvz.Smg"), comboOf("ComboBox_dvzsimgesi", 4), nullptr, 1, 2);
    depot_ = comboOf("ComboBoxDepo", 20);
    addCriterion(0, QStringLiteral("Depo Seç"), depot_, nullptr, 2, 2);
    for (QComboBox* c : {currencyPricing, combo(QStringLiteral("ComboBox_dvzsimgesi")), depot_})
        c->setMaximumWidth(85);
    if (valuation_) {
        // The valuation has no depot choice.
        QGridLayout* g = criteriaGroup(0);
        // The label is found by its caption, so this text has to stay equal to the one passed to
        // addCriterion above.
        for (int i = 0; i < g->count(); ++i)
            if (auto* l = qobject_cast<QLabel*>(g->itemAt(i)->widget()); l && l->text() == QStringLiteral("Depo Seç"))
                l->hide();
        // Hidden and not deleted, because chosenDepot reads its text before it looks at the mode.
        depot_->hide();
    }
    // On two lines, so that the conditions fit a 1024-wide screen.
    zero_ = new QCheckBox(QStringLiteral("Kalan Miktarı Sıfır Olanları\nRaporlama"));
    zero_->setObjectName(QStringLiteral("CheckBox_0_kalanlari_gosterme"));
    criteriaGroup(0)->addWidget(zero_, 3, 6, 2, 3);
    // Qt emits clicked for the user's action and not for setChecked, so code that sets the box
    // doesn't start a filter run.
    connect(zero_, &QCheckBox::clicked, this, [this] { filterClicked(); });

    stock::addCardRanges(*this, kRangeNames);
    // The order of these items is a contract: criteria() casts the item's position to
    // stock::QuantityCriterion. "Stokta Olan Ürünler", for example, is position 2 and becomes
    // QuantityCriterion(2). Insert or reorder items only together with that enum.
    QComboBox* quantity =
        comboOf("ComboBox_stok_miktar_kriteri", 20,
                {QStringLiteral("Kalan Miktarı Eksiye (-) Düşenler"), QStringLiteral("Stokta Kalmayan Ürünler"),
                 QStringLiteral("Stokta Olan Ürünler"), QStringLiteral("Alt Limiti Belirlenenler"),
                 QStringLiteral("Alt Limiti Belirlenmeyenler"), QStringLiteral("Üst Limiti Belirlenenler"),
                 QStringLiteral("Üst Limiti Belirlenmeyenler")});
    addCriterion(2, QStringLiteral("Stok Miktar Kriterleri"), quantity, nullptr, 0, 1);
}

// Fills the card lists in both modes and the depot list for in/out alone. The depot list is
// cleared first, so a repeated call doesn't add the names twice.
void Trs_env_F::fillLists()
{
    stock::fillCardLists(*this, data_);
    if (!valuation_) {
        depot_->clear();
        depot_->addItem(QStringLiteral("---"));
        depot_->addItems(stock::variantNames(data_).depots);
        // No item is left selected, so the empty text means all depots. Without this the combo
        // would settle on its first item, "---", and the report would start on the empty depot.
        depot_->setCurrentIndex(-1);
    }
}

// Keeps three cases apart: an empty text gives nullopt, "---" gives an empty string, and other
// text is returned as it stands, without a check against the list. Callers must test the optional
// before the string, since an empty string is a real choice here. In valuation the result is
// nullopt whatever the combo holds.
std::optional<QString> Trs_env_F::chosenDepot() const
{
    const QString text = depot_->currentText();
    if (valuation_ || text.isEmpty())
        return std::nullopt;
    return text == QStringLiteral("---") ? QString() : text;
}

// Conditions passed to fixed() are given twice, as filter text and as typed terms, and both must
// say the same. With "Var" chosen the text is DOVIZFIYATLARINI_KULLAN='TRUE' and the term is Equal
// true; "Yok" gives 'FALSE' and false. The depot gets no clause here: beforeApply deals with it.
void Trs_env_F::criteria(ui::CriteriaBuilder& b)
{
    stock::addCardConditionClauses(b, *this);
    // The word in quotes; another word is cleared and adds nothing.
    QComboBox* pricing = combo(QStringLiteral("ComboBox_dvzfiyatlandirmasi"));
    if (const auto foreign = ui::comboWord(pricing, QStringLiteral("Var"), QStringLiteral("Yok")))
        b.fixed(QStringLiteral("DOVIZFIYATLARINI_KULLAN='%1'")
                    .arg(*foreign ? QStringLiteral("TRUE") : QStringLiteral("FALSE")),
                {{QStringLiteral("DOVIZFIYATLARINI_KULLAN"), db::FilterTerm::Op::Equal, *foreign}});
    stock::addCardCodeClauses(b, *this);
    if (zero_->isChecked())
        b.fixed(QStringLiteral("KALAN_MIKTAR<>'0'"),
                {{QStringLiteral("KALAN_MIKTAR"), db::FilterTerm::Op::NotEqual, 0.0}});
    stock::addCardRangeClauses(b, *this, kRangeNames);
    QComboBox* quantity = combo(QStringLiteral("ComboBox_stok_miktar_kriteri"));
    // The position is looked up from the text shown, so a text that isn't in the list gives -1 and
    // adds no condition. quantityCondition may also return nothing, and then the filter stays as
    // it is.
    const int item = quantity->findText(quantity->currentText());
    if (!quantity->currentText().isEmpty() && item >= 0)
        if (const auto condition = stock::quantityCondition(stock::QuantityCriterion(item)))
            b.fixed(condition->text, condition->terms);
}

// Leaves the view without a record handler, then brings the variant grid and the columns in line
// with the depot choice, before the criteria are applied.
void Trs_env_F::beforeApply()
{
    view().setOnFilterRecord({});
    applyDepot();
}

// The depot choice: the variant grid on the chosen depot's rows and the all-depot totals hidden.
void Trs_env_F::applyDepot()
{
    const std::optional<QString> depot = chosenDepot();
    db::Table& rows = data_.sh_bky2();
    if (depot) {
        // The empty depot is compared with a written-out empty text; a named depot goes through
        // the builder's exact clause, which produces the filter text for it.
        if (depot->isEmpty()) {
            rows.setFilter(QStringLiteral("DEPONO=''"));
        } else {
            ui::CriteriaBuilder b;
            b.exact(QStringLiteral("DEPONO"), *depot);
            rows.setFilter(b.filter());
        }
        // The filter is in place before the table is opened, so the first opening already shows
        // just the chosen depot. When the depot is changed later the table is active and only its
        // filter is replaced.
        rows.setFiltered(true);
        if (!rows.isActive())
            rows.open();
        variants_->setDataSource(&data_.source(QStringLiteral("sh_bky2_S")));
        showColumns(grid(), kAllDepotColumns, std::size(kAllDepotColumns), false);
    } else {
        if (rows.isActive())
            rows.close();
        variants_->setDataSource(&data_.source(QStringLiteral("sh_bky_S")));
        // The mode test keeps valuation from getting back the columns its constructor hid. The
        // list holds the eight depot-dependent columns and also the sale prices and the sale VAT,
        // so those three become visible on this path too.
        if (!valuation_)
            showColumns(grid(), kInOutColumns, std::size(kInOutColumns), true);
    }
}

// Both branches total the filtered view into sb_tmp, the table behind the subtotal grid. Valuation
// needs the own currency's symbol, while in/out needs the depot, so that its totals match the
// variant rows shown.
void Trs_env_F::alt_toplami_hesapla()
{
    if (valuation_)
        stock::valuationTotals(view(), data_.sb_tmp(), accounts::ownCurrencySymbol());
    else
        stock::inOutTotals(view(), data_.sb_tmp(), chosenDepot());
}

void Trs_env_F::butongorunurlukleri()
{
    card_->setEnabled(hasRows());
}

// If the card screen is already shown, this report closes with reject() and doesn't open a second
// one. Otherwise the card hook runs and the user is asked about renewing the totals. Yes repeats
// the whole filter run, list included; No and Cancel leave list and totals as they were. The
// buttons are refreshed last, because the list may have become empty.
void Trs_env_F::stokkartini_ac()
{
    if (ui::isShown(stock::stok_karti_ekrani)) {
        reject();
        return;
    }
    if (hooks_.stockCard) {
        hooks_.stockCard();
        if (ui::messages().question(QStringLiteral("Soru"), QStringLiteral("Alt Toplam Yenilensin Mi?"),
                                    ui::Buttons::YesNoCancel)
            == ui::Answer::Yes)
            filtrele();
    }
    refreshButtons();
}

// Explains the cost rule as fixed text: purchase price without VAT times remaining quantity, with
// the purchase discount counted. The calculation itself is in stock::valuationTotals, so a change
// of the rule there has to be repeated in this wording.
void Trs_env_F::bilgi()
{
    ui::messages().information(
        QStringLiteral("Bilgi"),
        QStringLiteral("Stok Maliyet İşlemi Programda Şu Şekilde Hesaplanır;\r\rEğer stokta döviz fiyatlandırması "
                       "kullanılıyorsa döviz,\rkullanılmıyorsa kendi para birimi(kpb); \r\rStoğun Kart Kaydındaki Kdv "
                       "Hariç Alış Fiyatı * Stokta Kalan Miktarı olarak işlem yapılır..\r\r(Stok kartında Alış "
                       "İskontosu varsa, dikkate alınır..)"));
}

void Trs_env_F::exportList()
{
    // The total block: in valuation only the cost columns and the currency, in sheet columns 7 to 9.
    std::vector<ui::GridColumn> totals = subtotalGrid()->columns();
    // The six quantity columns are blanked, not removed, so the columns after them keep their
    // place in the sheet: index 6 still lands in column 7. The vector is a copy, so the grid on
    // the screen isn't affected.
    if (valuation_)
        for (int c = 0; c < 6; ++c)
            totals[std::size_t(c)] = ui::GridColumn{QString(), QStringLiteral(" ")};
    ui::openListInSpreadsheet(title(), core::reportSheetOptions(title()), grid()->shownColumns(), view(),
                              &data_.sb_tmp(), totals);
}

// Valuation prints its own layout without questions. For in/out, the variant detail is offered
// only when all depots are shown; with a depot chosen the question is skipped and variants stays
// false.
void Trs_env_F::printList()
{
    if (valuation_) {
        Tys_env_F layout(data_);
        report::preview(layout.report(), this);
        return;
    }
    const std::optional<QString> depot = chosenDepot();
    bool variants = false;
    if (!depot)
        variants = ui::messages().confirm(
            QStringLiteral("Onayla"),
            QStringLiteral("Miktar Alt Grubunuda Kapsayan Detaylı Bir Rapor Yazdırmak İster Misiniz?"));
    Tys_g_c_F layout(data_, depot, variants);
    report::preview(layout.report(), this);
}
