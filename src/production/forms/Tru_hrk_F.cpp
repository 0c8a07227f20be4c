/*
 * Lists the part rows of productions from u_hrkt3 with criteria, sort orders and subtotals, and
 * leads from a row to its production, its stock card or its stock movement. The constructor mostly
 * hands the base report screen its parts: columns, criteria, export and the callbacks around a
 * listing. When a filter runs, criteria() turns the input widgets into conditions, and
 * alt_toplami_hesapla then writes the totals of the listed rows into the work table ruh_tmp, which
 * the lower grid shows. The production is opened by closing the window with handOff_ filled; the
 * other two go through the caller's hooks.
 */
#include "production/forms/Tru_hrk_F.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/currency_caption.h"
#include "core/helpers/report_settings.h"
#include "core/rights/rights.h"
#include "core/startup/globals.h"
#include "db/data_source.h"
#include "db/table.h"
#include "invoices/forms/invoice_report_criteria.h"
#include "invoices/forms/report_lists.h"
#include "production/field_names.h"
#include "production/report_subtotals.h"
#include "stock/forms/variant_criteria.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/layout_store.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"
#include "ui/resize_watch.h"

namespace fields = production::fields;

namespace {

const QString kNoRight = QStringLiteral("YETKİNİZ YOK!");

// Checks the right to see the stock menu and tells the user when it is missing, so a caller only
// has to return on false. The stock card and the stock movement share it.
bool stockRight()
{
    if (core::hasRight(QStringLiteral("S_G")))
        return true;
    ui::messages().warning(kNoRight, QStringLiteral("Stok Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
    return false;
}

} // namespace

// The own currency symbol is read once here; the subtotal captions and the subtotal calculation
// use that same copy.
Tru_hrk_F::Tru_hrk_F(core::TData& data, Hooks hooks, QWidget* parent)
    : ui::ReportScreen(QStringLiteral("ÜRETİM GİRDİLERİ RAPORU"), data.u_hrkt3(),
                       data.source(QStringLiteral("u_hrkt3_S")), core::reportScreenOptions(data), parent),
      data_(data), hooks_(std::move(hooks)), ownSymbol_(accounts::ownCurrencySymbol())
{
    setObjectName(QStringLiteral("ru_hrk_F"));
    // The subtotal grid is bound to this table further down, and the totals are written into it
    // after a filter.
    if (!data_.ruh_tmp().isActive())
        data_.ruh_tmp().open();
    buildColumns();
    setSortItems({{QStringLiteral("Auto.U.Hrkt.No"), QString()},
                  {QStringLiteral("U.Hrkt Kodu"), QStringLiteral("i_u_h_kodu")},
                  {QStringLiteral("Özel Kodu"), QStringLiteral("i_u_h_ozkod1")},
                  {QStringLiteral("Auto.Uretim No"), QStringLiteral("i_urno")},
                  {QStringLiteral("Üretim Tarihi"), QStringLiteral("i_u_h_fat_tar")},
                  {QStringLiteral("Üretim Saati Saati"), QStringLiteral("i_u_h_fat_saat")},
                  {QStringLiteral("Evrak No"), QStringLiteral("i_u_h_evrak_no")},
                  {QStringLiteral("Ür. Emir Tarihi"), QStringLiteral("i_u_h_emir_tar")},
                  {QStringLiteral("Auto. Stok No"), QStringLiteral("i_u_h_stokno")},
                  {QStringLiteral("Stok Cinsi"), QStringLiteral("i_u_h_cinsi")},
                  {QStringLiteral("Auto.ÜretilenNo"), QStringLiteral("i_u_h_carino")},
                  {QStringLiteral("Üretilen Adı"), QStringLiteral("i_u_h_cari_adi")}},
                 4);
    buildCriteria();
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    setBeforeFirstList([this] { fillLists(); });
    // Recalculated after the filter, so the totals describe the rows listed and not the whole
    // table.
    setAfterFilter([this] { alt_toplami_hesapla(); });

    // simplified() also removes blanks at the ends and doubled ones inside, so " Hesap" is shown
    // as "Hesap".
    const auto sub = [this](const char* f, const QString& title, int width = 150) {
        // "Kpb" gives way to the own symbol (one blank after it).
        return ui::GridColumn{QLatin1String(f), core::kpb_yerine_simge_yaz(title, ownSymbol_).simplified(), width};
    };
    enableSubtotals(data_.source(QStringLiteral("ruh_tmp_S")),
                    {sub("HESAP", QStringLiteral(" Hesap"), 60),
                     sub("ALIS_TUTARLARI_TOPLAMI", QStringLiteral("Alış Tutarları Toplamı")),
                     sub("SATIS_TUTARLARI_TOPLAMI", QStringLiteral("Satış Tutarları Toplamı")),
                     sub("ALIS_KPB_KARSILIGI", QStringLiteral("Alış Tutarları Kpb Karşılığı")),
                     sub("SATIS_KPB_KARSILIGI", QStringLiteral("Satış Tutarları Kpb Karşılığı"))},
                    [this] {
                        // The own-currency switch decides both which total columns are visible and
                        // how the totals are worked out, so the two are redone together.
                        applySubtotalLayout();
                        alt_toplami_hesapla();
                    });
    // The total columns take their widths as shares of the grid's width, which has to be worked
    // out again when that changes.
    ui::whenResized(subtotalGrid(), [this] { applySubtotalLayout(); });

    production_ = addActionButton(QStringLiteral("Üretim Kartı"), QStringLiteral("faturasini_ac"),
                                  QStringLiteral("Üretimini Aç"));
    stock_ = addActionButton(QStringLiteral("St&ok Kartı"), QStringLiteral("SpeedButton_SKarti"),
                             QStringLiteral("Stok Kartını Aç (F6)"));
    movement_ = addActionButton(QStringLiteral("S.&Hareket"), QStringLiteral("hrkt_kartini_ac"),
                                QStringLiteral("Stok Hareketini Aç"));
    connect(production_, &QPushButton::clicked, this, [this] { uretimini_ac(); });
    connect(stock_, &QPushButton::clicked, this, [this] { stok_kartini_ac(); });
    connect(movement_, &QPushButton::clicked, this, [this] { hareketini_ac(); });
    // A double click on a row thus does the same as "Üretim Kartı".
    setDoubleClickButton(production_);
    // The key does not pass through the button, so the button's state is asked here.
    bindKey(QKeySequence(Qt::Key_F6), [this] {
        if (stock_->isEnabled())
            stok_kartini_ac();
    });
    // F9 fills the produced stock and F5 the consumed one, through the same stock finder.
    // Edit_carino holds a stock number here, not an account, in spite of its name.
    bindKey(QKeySequence(Qt::Key_F9),
            [this] { invoices::takeFoundStock(data_, hooks_.stockFinder, edit(QStringLiteral("Edit_carino"))); });
    bindKey(QKeySequence(Qt::Key_F5),
            [this] { invoices::takeFoundStock(data_, hooks_.stockFinder, edit(QStringLiteral("Edit_stokno"))); });
    // The three buttons work on the current row, so they are off while the list has none.
    setButtonRule([this](bool hasRows) {
        for (QPushButton* b : {production_, stock_, movement_})
            b->setEnabled(hasRows);
    });
    setExport([this] { exportList(); });
    // "Rapor Şablonunu Kaydet" keeps the window's place and size with the grid's columns; the next
    // opening takes them back.
    addLayoutPart(
        [this](ui::LayoutStore& store) {
            // Without a stored template there is no geometry, and the window keeps the size it was
            // given.
            if (store.contains(QStringLiteral("geometry")))
                restoreGeometry(store.value(QStringLiteral("geometry")).toByteArray());
        },
        [this](ui::LayoutStore& store) { store.setValue(QStringLiteral("geometry"), saveGeometry()); });
}

// ruh_tmp belongs to the data module and would stay open after the window is gone. An error while
// closing it is swallowed because a destructor must not throw.
Tru_hrk_F::~Tru_hrk_F()
{
    try {
        if (data_.ruh_tmp().isActive())
            data_.ruh_tmp().close();
    } catch (...) {
    }
}

void Tru_hrk_F::buildColumns()
{
    auto col = [](const char* f, const QString& title, int width = 80) {
        // " Kpb Fiyatı" loses the word: the prices are the own currency's.
        return ui::GridColumn{QLatin1String(f), core::kpb_yerine_simge_yaz(title, QString()), width};
    };
    // Each row names two stocks. CARI_ADI and CARINO are the produced one, CINSI and STOKNO the
    // part that went into it; the field names alone do not tell this.
    setColumns({
        col("EMIR_TAR", QStringLiteral("Ürt.Emir Tarihi")),
        col("UR_TAR", QStringLiteral("Ürt.Tarihi")),
        col("UR_SAAT", QStringLiteral("Ürt.Saati"), 65),
        col("CARI_ADI", QStringLiteral("Üretilen Ürün"), 140),
        col("CINSI", QStringLiteral(" Stok Cinsi"), 160),
        col("MIKTAR", QStringLiteral("Miktarı"), 70),
        col("BIRIM", QStringLiteral(" Birimi"), 55),
        col("BIRIM2_MIKTARI", QStringLiteral(" 2.Birim Miktarı"), 80),
        col("BIRIM2", QStringLiteral(" 2.Birimi"), 60),
        col("RENK", QStringLiteral("Renk"), 60),
        col("BEDENNO", QStringLiteral("Beden No"), 60),
        col("DEPONO", QStringLiteral("Depo No"), 70),
        col("KPB_FIYATI", QStringLiteral(" Kpb Fiyatı"), 90),
        col("ISK_YUZDE", QStringLiteral(" İsk.(%)"), 55),
        col("KDV_YUZDE", QStringLiteral(" Kdv.(%)"), 55),
        col("KDV_DHL_HRC", QStringLiteral("Kdv"), 45),
        col("HRKT_STR_TOP", QStringLiteral(" İşlem Tutarı"), 100),
        col("HRKT_PARASIMGE", QStringLiteral(" P.Birimi"), 55),
        col("HESAP", QStringLiteral("Hesap"), 45),
        col("EVRAK_NO", QStringLiteral(" Sipariş No"), 80),
        col("MUHASEBELENDI", QStringLiteral("Muhasebelendi mi?"), 90),
        col("OZKOD1", QStringLiteral(" Özel Kodu"), 80),
        col("MIKTAR_BRUT", QStringLiteral("Miktar(Brüt)"), 80),
        col("ACIKLAMA", QStringLiteral(" Açıklama"), 160),
        col("UH_KODU", QStringLiteral(" UH.Kodu"), 80),
        col("DVZ_FIYATI", QStringLiteral(" Döviz Fiyatı"), 90),
        col("DVZ_SMG", QStringLiteral(" Dvz.Smg"), 50),
        col("RENKKODU", QStringLiteral("Renk Kodu"), 70),
        col("PARTINO", QStringLiteral("Parti No"), 70),
        col("STOK_GRUBU", QStringLiteral("Stok Grubu"), 90),
        col("STOK_TURU", QStringLiteral("Stok Türü"), 80),
        col(fields::kRowOrder, QStringLiteral("Sipariş mi"), 60),
        col("BITIS_TAR", QStringLiteral("Ürt.Bitiş Tarihi")),
        col("CARINO", QStringLiteral("Ürtl.Stok A.No"), 70),
        col("STOKNO", QStringLiteral("Girdi Stok No"), 70),
        col("URNO", QStringLiteral("Auto.Ürt.No"), 70),
        col("AUTO_UHNO", QStringLiteral("Auto.Ü.Hrkt.No"), 80),
    });
}

// Builds the input widgets of the three panes. The object names given here are the keys by which
// criteria(), fillLists() and the F5 and F9 keys find the widgets again, so a name has to be
// changed in each of those places together.
void Tru_hrk_F::buildCriteria()
{
    auto text = [](const char* name, int length) { return ui::textCriterion(QLatin1String(name), length); };
    auto digits = [](const char* name, int length) { return ui::digitsCriterion(QLatin1String(name), length); };
    auto comboOf = [](const char* name, int length, const QStringList& items = {}) {
        return ui::comboCriterion(QLatin1String(name), true, length, items);
    };
    // A number field with a button that opens the stock finder. The button's handler keeps the
    // pointer to its own field, so the two finders made with this cannot fill each other's.
    auto finder = [this](const char* edit, const char* button, const char* hint) {
        QLineEdit* e = ui::digitsCriterion(QLatin1String(edit), 10);
        return ui::withPickButton(e, QLatin1String(button), QString::fromUtf8(hint), this,
                                  [this, e] { invoices::takeFoundStock(data_, hooks_.stockFinder, e); });
    };
    hideOrders_ = new QCheckBox(QStringLiteral("Siparişleri Gösterme"));
    hideOrders_->setObjectName(QStringLiteral("CheckBox_siparis"));
    // Order rows are left out from the start; the user has to clear the box to see them.
    hideOrders_->setChecked(true);
    hideOrders_->setProperty("kvKeptByShowAll", true);
    // Connected to clicked and not to toggled: a click of the user filters anew, while setChecked
    // from code does not.
    connect(hideOrders_, &QCheckBox::clicked, this, [this] { filterClicked(); });

    // One criterion with its caption. A label that is not null becomes the caption's object name,
    // under which it can be found later, as fillLists does with StaticText_ozkod1. The filters
    // flag puts the widget on the list given to setFiltersOnEnterOnly.
    struct Item {
        const char* caption;
        QWidget* widget;
        const char* label;
        bool filters;
    };
    // The first pane: the variants, the part row, the production and the consumed stock.
    const Item first[] = {
        {"Depo No", comboOf("ComboBox_depono", 5), "StaticText_depono", false},
        {"Parti No", text("Edit_partino", 20), "StaticText_partino", false},
        {"Renk", comboOf("ComboBox_renk", 5), "StaticText_renk", false},
        {"Renk Kodu", text("Edit_renkkodu", 20), "StaticText_renkkodu", false},
        {"Beden No", comboOf("ComboBox_bedenno", 5), "StaticText_bedenno", false},
        {"A.Ü.Hrkt.No", digits("Edit_uhno", 10), nullptr, false},
        {"Ü.Hrkt. Kodu", text("Edit_uh_kodu", 20), nullptr, false},
        {"Auto. Ürt.No", digits("Edit_urno", 10), nullptr, false},
        {"Ürtl.Stok A.No", finder("Edit_carino", "BitBtn_caribul", "Stok Bul (F9)"), nullptr, true},
        {"Üretim Grubu", comboOf("ComboBox_cari_grubu", 20), nullptr, true},
        {"Girdi Stok No", finder("Edit_stokno", "buton_stok_bul", "Stok Bul (F5)"), nullptr, true},
        {"Girdi Grubu", comboOf("ComboBox_stok_grubu", 30), nullptr, true},
    };
    // The second pane: the order, posting, currency and special code.
    const Item second[] = {
        {"Girdi Türü", comboOf("ComboBox_stok_turu", 20), nullptr, true},
        {"", hideOrders_, nullptr, true},
        {"Sipariş No", text("Edit_evrak_no", 20), nullptr, true},
        {"Muhasebelendi mi?", comboOf("ComboBox_muhasebelendi", 5, {QStringLiteral("Evet"), QStringLiteral("Hayır")}),
         nullptr, true},
        {"İşlem", comboOf("ComboBox_islem", 3, {QStringLiteral("Dvz"), QStringLiteral("Kpb")}), nullptr, true},
        {"Dvz.Smg", comboOf("ComboBox_dvz_smg", 4), nullptr, true},
        {"Özel Kodu", text("Edit_ozkod1", 20), "StaticText_ozkod1", true},
    };
    std::vector<QWidget*> filtering;
    auto place = [&](int group, const Item* items, int count) {
        for (int i = 0; i < count; ++i) {
            const QString caption = QString::fromUtf8(items[i].caption);
            // The position repeats every six items: i % 6 runs from 0 to 5 while i / 6 stays the
            // same. Item 7 of the first pane, "Auto. Ürt.No", gets 1 and 1; item 6 of the second,
            // "Özel Kodu", gets 0 and 1.
            addCriterion(group, caption, items[i].widget, nullptr, i % 6, i / 6);
            // Comes after addCriterion because the caption is looked up by its text and has to
            // exist by then.
            if (items[i].label)
                ui::nameCriterionCaption(criteriaGroup(group), caption, QLatin1String(items[i].label));
            // In the second pane (group 1) each widget joins the list, whatever its flag says; in
            // the first pane the flag decides, and it leaves out the variants and the row and
            // production numbers.
            if (items[i].filters || group == 1)
                filtering.push_back(items[i].widget);
        }
        criteriaGroup(group)->setVerticalSpacing(1);
    };
    place(0, first, int(std::size(first)));
    place(1, second, int(std::size(second)));

    auto amount = [](const char* name, const char* hint) {
        return ui::amountCriterion(QLatin1String(name), QString::fromUtf8(hint));
    };
    auto date = [](const char* name) { return ui::dateCriterion(QLatin1String(name)); };
    // Kept in an array because the fields are needed twice, for placing and for the list below.
    // Each pair is lower limit, then upper limit: 0 and 1 for the own currency, 2 and 3 for the
    // foreign one.
    QWidget* amounts[] = {amount("CurrencyEdit_kpb1", "Belirtilen Fiyattan İtibaren.."),
                          amount("CurrencyEdit_kpb2", "Belirtilen Fiyata Kadar.."),
                          amount("CurrencyEdit_dvz1", "Belirtilen Fiyattan İtibaren.."),
                          amount("CurrencyEdit_dvz2", "Belirtilen Fiyata Kadar..")};
    addCriterion(2, QStringLiteral("Kpb Fiyat Aralığı"), amounts[0], amounts[1], 0, 0);
    addCriterion(2, QStringLiteral("Dvz. Fiyat Aralığı"), amounts[2], amounts[3], 1, 0);
    addCriterion(2, QStringLiteral("Üretim Tarih Aralığı"), date("DateEdit_ur_tar1"), date("DateEdit_ur_tar2"), 2, 0);
    addCriterion(2, QStringLiteral("Üretim Saat Aralığı"), ui::timeCriterion(QStringLiteral("MaskEdit_ur_saat1")),
                 ui::timeCriterion(QStringLiteral("MaskEdit_ur_saat2")), 0, 1);
    addCriterion(2, QStringLiteral("Üretim Emir  Tarih Aralığı"), date("DateEdit_emir_tar1"),
                 date("DateEdit_emir_tar2"), 1, 1);
    addCriterion(2, QStringLiteral("Üretim Bitiş Tarihi Aralığı"), date("DateEdit_bitis_tar1"),
                 date("DateEdit_bitis_tar2"), 2, 1);
    // Of the third pane only the four amounts join the list; the date and time fields are not on
    // it.
    filtering.insert(filtering.end(), std::begin(amounts), std::end(amounts));
    setFiltersOnEnterOnly(filtering);
}

// Fills the combo boxes from the definition tables. The group of the produced stock comes from the
// production groups (u_grup), the group of the consumed stock from the stock groups (s_grup), so
// the two lists can differ.
void Tru_hrk_F::fillLists()
{
    ui::refillCombo(combo(QStringLiteral("ComboBox_stok_grubu")), invoices::columnTexts(data_.s_grup(), "ADI"));
    ui::refillCombo(combo(QStringLiteral("ComboBox_cari_grubu")), invoices::columnTexts(data_.u_grup(), "ADI"));
    ui::refillCombo(combo(QStringLiteral("ComboBox_stok_turu")), invoices::columnTexts(data_.s_tur(), "ADI"));
    ui::refillCombo(combo(QStringLiteral("ComboBox_dvz_smg")), invoices::columnTexts(data_.dvz_brm_2(), "SIMGESI"));
    stock::fillVariantLists(*this, data_);
    // The special code is not one of the variants, so its column and its caption are passed as an
    // extra pair.
    stock::applyVariantCaptions(*this, {grid()}, {{"OZKOD1", "StaticText_ozkod1"}});
}

// Translates the widgets into conditions on u_hrkt3. Numbers are compared exactly and texts by
// their beginning: 12 as "Auto. Ürt.No" finds production 12 but not 120, while 12 as "Sipariş No"
// also finds an order numbered 120.
void Tru_hrk_F::criteria(ui::CriteriaBuilder& b)
{
    auto text = [this](const char* name) { return edit(QLatin1String(name))->text(); };
    auto comboText = [this](const char* name) { return combo(QLatin1String(name))->currentText(); };
    // Gives true for the first word, false for the second and no value when neither is chosen.
    // "İşlem" passes "Dvz" first although ISLEM is true for the own currency, hence the negation
    // further down: "Kpb" gives false here and asks for ISLEM true.
    auto word = [this](const char* name, const QString& yes, const QString& no) {
        return ui::shownComboWord(combo(QLatin1String(name)), yes, no);
    };
    using Op = db::FilterTerm::Op;
    stock::addVariantClauses(b, *this);
    b.exact(QStringLiteral("AUTO_UHNO"), text("Edit_uhno"));
    b.prefix(QStringLiteral("UH_KODU"), text("Edit_uh_kodu"));
    b.exact(QStringLiteral("URNO"), text("Edit_urno"));
    b.exact(QStringLiteral("CARINO"), text("Edit_carino"));
    b.prefix(QStringLiteral("CARI_GRUBU"), comboText("ComboBox_cari_grubu"));
    b.exact(QStringLiteral("STOKNO"), text("Edit_stokno"));
    b.prefix(QStringLiteral("STOK_GRUBU"), comboText("ComboBox_stok_grubu"));
    b.prefix(QStringLiteral("STOK_TURU"), comboText("ComboBox_stok_turu"));
    // The text "LOGICAL5<>True" spells out the field that kRowOrder names, so the two have to
    // change together.
    if (hideOrders_->isChecked())
        b.fixed(QStringLiteral("LOGICAL5<>True"), {{QString::fromLatin1(fields::kRowOrder), Op::NotEqual, true}});
    b.prefix(QStringLiteral("EVRAK_NO"), text("Edit_evrak_no"));
    b.boolean(QStringLiteral("MUHASEBELENDI"),
              word("ComboBox_muhasebelendi", QStringLiteral("Evet"), QStringLiteral("Hayır")));
    // "Kpb" is a price entered in the own currency (ISLEM true).
    if (const std::optional<bool> foreign = word("ComboBox_islem", QStringLiteral("Dvz"), QStringLiteral("Kpb")))
        b.boolean(QStringLiteral("ISLEM"), !*foreign);
    b.prefix(QStringLiteral("DVZ_SMG"), comboText("ComboBox_dvz_smg"));
    b.prefix(QStringLiteral("OZKOD1"), text("Edit_ozkod1"));
    auto amount = [this](const char* name) { return ui::ReportScreen::amountValue(edit(QLatin1String(name))); };
    b.amountRange(QStringLiteral("KPB_FIYATI"), amount("CurrencyEdit_kpb1"), amount("CurrencyEdit_kpb2"));
    b.amountRange(QStringLiteral("DVZ_FIYATI"), amount("CurrencyEdit_dvz1"), amount("CurrencyEdit_dvz2"));
    b.dateRange(QStringLiteral("UR_TAR"), text("DateEdit_ur_tar1"), text("DateEdit_ur_tar2"));
    b.timeRange(QStringLiteral("UR_SAAT"), text("MaskEdit_ur_saat1"), text("MaskEdit_ur_saat2"));
    b.dateRange(QStringLiteral("EMIR_TAR"), text("DateEdit_emir_tar1"), text("DateEdit_emir_tar2"));
    b.dateRange(QStringLiteral("BITIS_TAR"), text("DateEdit_bitis_tar1"), text("DateEdit_bitis_tar2"));
}

// Works the totals out from view(), the listed rows, and writes them into ruh_tmp. It runs after a
// filter and after the own-currency switch, so ruh_tmp has to be open at both times.
void Tru_hrk_F::alt_toplami_hesapla()
{
    production::writeProductionSubtotals(data_.ruh_tmp(),
                                         production::partReportSubtotals(view(), ownSymbol_, subtotalsInOwnCurrency()));
}

// Shares the width of the lower grid among the visible total columns. Column 0, the account, is
// left alone. Columns 1 and 2 are the purchase and sales totals, 3 and 4 their own-currency
// equivalents, which are hidden while the subtotals are in the own currency.
void Tru_hrk_F::applySubtotalLayout()
{
    ui::DbGrid* g = subtotalGrid();
    const bool own = subtotalsInOwnCurrency();
    // At a width of 690 there is room for 600: four columns of 150, or two of 300. Below a width
    // of 210 the floor of 120 takes over, which gives 30 or 60 each and keeps a width from
    // reaching zero or less.
    const int room = std::max(120, g->width() - 90);
    const int shown = own ? 2 : 4;
    for (int c = 1; c <= 4; ++c) {
        g->setColumnVisible(c, c <= shown);
        if (c <= shown)
            g->setColumnWidth(c, room / shown);
    }
}

void Tru_hrk_F::showEvent(QShowEvent* event)
{
    // The table is shared through the data module and may have been closed since the constructor
    // opened it.
    if (!data_.ruh_tmp().isActive())
        data_.ruh_tmp().open();
    ui::ReportScreen::showEvent(event);
    // Done once, at the first showing; later changes of the width reach applySubtotalLayout
    // through the resize watch.
    if (!laidOut_) {
        laidOut_ = true;
        applySubtotalLayout();
    }
}

void Tru_hrk_F::uretimini_ac()
{
    // Also called by the double click, so the button's state and an empty list are checked here
    // too.
    if (!production_->isEnabled() || view().isEmpty())
        return;
    // UR_TURU true is a production and false a split; it picks the wording of the refusal as well
    // as the kind handed over.
    const bool production = view().fieldByName("UR_TURU").asBoolean();
    if (!core::hasRight(QStringLiteral("U_G"))) {
        ui::messages().warning(kNoRight,
                               production
                                   ? QStringLiteral("Üretim Kartı Görme İşlemi İçin Yetkilendirilmemişsiniz.")
                                   : QStringLiteral("uretim Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
        return;
    }
    // A row without a production number hands over 0.
    const db::Field& key = view().fieldByName("URNO");
    handOff_ = {production ? core::ProductionHandOff::Production : core::ProductionHandOff::ProductionSplit,
                {.production = key.isNull() ? 0 : int(key.asInteger())}};
    // The window opens no card itself. handOff_ has to be filled before this call, because
    // accepting ends the window and the choice is read from there.
    accept();
}

// Moves the stock table to the row's stock and then calls the hook, which receives no key and so
// depends on that position. When the stock is not found or no hook was given, no card opens.
void Tru_hrk_F::stok_kartini_ac()
{
    if (!stock_->isEnabled() || view().isEmpty() || !stockRight())
        return;
    if (data_.stok().locate(QStringLiteral("AUTO_STOKNO"), {view().fieldByName("STOKNO").value()}) && hooks_.stockCard)
        hooks_.stockCard();
    // Runs whether or not a card was opened, so the buttons match the list afterwards.
    refreshButtons();
}

void Tru_hrk_F::hareketini_ac()
{
    if (!movement_->isEnabled() || view().isEmpty() || !stockRight())
        return;
    // The movement the part row posted: origin "Ü" under the row's key.
    const QVariant key = view().fieldByName("AUTO_UHNO").value();
    // The order counts: first the stock, then its movement, and the form only when both were found
    // and a hook exists. The hook gets no arguments, so both tables must already stand on the
    // right rows.
    if (data_.stok().locate(QStringLiteral("AUTO_STOKNO"), {view().fieldByName("STOKNO").value()})
        && data_.s_hrkt().locate(QStringLiteral("FAT_HAREKETIYSE_AUTO_FHNO;ISLENDIGI_YER"), {key, QStringLiteral("Ü")})
        && hooks_.movementForm)
        hooks_.movementForm();
    refreshButtons();
}

void Tru_hrk_F::exportList()
{
    // Every column of the list and of the subtotals, the hidden ones too (as the production list).
    ui::ListSheetOptions options = core::reportSheetOptions(title());
    options.hiddenColumnsToo = true;
    // ruh_tmp goes along as a second table with its own columns, holding the figures of the last
    // calculation; nothing is worked out anew for the export.
    ui::openListInSpreadsheet(title(), options, grid()->shownColumns(), view(), &data_.ruh_tmp(),
                              subtotalGrid()->shownColumns());
}
