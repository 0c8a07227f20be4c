/*
 * Shows the stock cards of Data.stok as a filterable list and runs commands over the listed rows:
 * name casing, purchase price refresh, web flags, an order to a firm, spreadsheet export and
 * print. The constructor hands callbacks to ui::ReportScreen, which owns the filter controls, the
 * grid and the view. For a filter, criteria() turns the controls into clauses, while
 * setRecordCheck() puts on the view the rules that clauses cannot express. The bulk commands take
 * the AUTO_STOKNO keys of the listed rows and finish by refreshing the buttons. Order marks live
 * with the rows and are read back through view(), so the order frame itself keeps only the
 * quantity to write and the chosen firm.
 */
#include "stock/forms/rs_lst_U.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "core/helpers/run_notices.h"
#include "db/table.h"
#include "platform/xlsx_writer.h"
#include "report/output.h"
#include "stock/card_filters.h"
#include "stock/card_form_rules.h"
#include "stock/field_names.h"
#include "stock/forms/card_report_criteria.h"
#include "stock/forms/run_reported.h"
#include "stock/forms/ys_lst_U.h"
#include "stock/order_marks.h"
#include "stock/rule_context.h"
#include "stock/stock_list.h"
#include "stock/stock_list_export.h"
#include "stock/stock_state.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/messages.h"
#include "ui/sheet_export.h"

namespace fields = stock::fields;

namespace {

// Passed to the base screen, to both exportSpreadsheet calls and to both sheet writers, so a
// change here shows in the exported sheets as well as on the screen.
const QString kTitle = QStringLiteral("STOK LİSTESİ");

// Object names of the range edits, filled by position, so the order must follow the members of
// CardRangeNames. addCardRanges() receives this set when the edits are made and
// addCardRangeClauses() receives the same set when they are read; passing different names to the
// two would break the link between edit and clause.
const stock::CardRangeNames kRangeNames = {
    QStringLiteral("DateEdit_kayit1"), QStringLiteral("DateEdit_kayit2"), QStringLiteral("DateEdit_skt1"),
    QStringLiteral("DateEdit_skt2"),   QStringLiteral("Edit_kalan1"),     QStringLiteral("Edit_kalan2"),
    QStringLiteral("Edit_alt1"),       QStringLiteral("Edit_alt2"),       QStringLiteral("Edit_ust1"),
    QStringLiteral("Edit_ust2"),
};

} // namespace

// Sets up the whole screen, and the order matters: data_ and hooks_ are initialised before the
// body because buildOrderFrame() already tests the hooks and counts marks in the view. The
// callbacks registered here run later and look the controls up by object name at that time, so
// they see the current input and not the state at construction.
Trs_lst_F::Trs_lst_F(core::TData& data, Hooks hooks, QWidget* parent)
    : ui::ReportScreen(kTitle, data.stok(), data.source(QStringLiteral("stok_S")), core::reportScreenOptions(data),
                       parent),
      data_(data), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("rs_lst_F"));
    whileShown(stock::ruleContext().stockList);
    setCountText(QStringLiteral(" Listelenen Kayıt Sayısı = "));

    auto col = [](const char* field, const QString& title, int width = 90) {
        return ui::GridColumn{QLatin1String(field), title, width};
    };
    std::vector<ui::GridColumn> columns = {
        col("STOKKODU", QStringLiteral("Stok Kodu")),
        col("GRUBU", QStringLiteral("Grubu "), 100),
        col("CINSI", QStringLiteral(" Stok Adı / Cinsi"), 200),
        col("KALAN_MIKTAR", QStringLiteral("Kalan Miktar")),
        col("BIRIMI", QStringLiteral("Birimi"), 60),
        col("BIRIM2_KALAN_MIKTAR", QStringLiteral(" Kalan Miktarı-2")),
        col("BIRIM2", QStringLiteral("Birimi-2"), 60),
        col("KPB_ALIS", QStringLiteral(" Alış Fiyatı")),
        col("KPB_SATIS_1", QStringLiteral(" Satış Fiyatı")),
        col(fields::kPlannedPrice, QStringLiteral("Planlanan Fiyat")),
        col("A_KDV", QStringLiteral("Alış Kdvsi"), 70),
        col("S_KDV", QStringLiteral("Satış Kdvsi"), 70),
        col("A_ISK", QStringLiteral("Alış İsk."), 70),
        col("S_ISK", QStringLiteral("Satış İsk."), 70),
        col("KPB_SATIS_2", QStringLiteral(" Satış Fiyatı-2")),
        col("KPB_SATIS_3", QStringLiteral(" Satış Fiyatı-3")),
        col("KPB_SATIS_4", QStringLiteral(" Satış Fiyatı-4")),
        col("DOVIZFIYATLARINI_KULLAN", QStringLiteral("Dvz.Fiyatlandırması")),
        col("DOVIZ_PARASIMGE", QStringLiteral("Dvz.Smg"), 60),
        col("DOVIZ_ALIS", QStringLiteral("Dvz.Alış Fiyatı")),
        col("DOVIZ_SATIS_1", QStringLiteral("Dvz.Satış Fiyatı")),
        col("TURU", QStringLiteral("Türü ")),
        col("DOVIZ_SATIS_2", QStringLiteral("Dvz.Satış Fiyatı-2")),
        col("DOVIZ_SATIS_3", QStringLiteral("Dvz.Satış Fiyatı-3")),
        col("DOVIZ_SATIS_4", QStringLiteral("Dvz.Satış Fiyatı-4")),
        col("TOPTANCISI", QStringLiteral("TOPTANCISI")),
        col("KALITE", QStringLiteral("Kalitesi")),
        col("OZKOD1", QStringLiteral("Özel Kod 1")),
        col("OZKOD2", QStringLiteral("Özel Kod 2")),
        col("YERNO", QStringLiteral("Yer No"), 60),
        col("RAFNO", QStringLiteral("Raf No"), 60),
        col("SONKULTARIHI", QStringLiteral("Son Kull.Tarihi")),
        col("KAYITTARIHI", QStringLiteral("Kayıt Tarihi")),
        col("ALTLIMIT", QStringLiteral("Alt Limit Miktarı")),
        col("USTLIMIT", QStringLiteral("Üst Limit Miktarı")),
        col("AUTO_STOKNO", QStringLiteral("S.No"), 60),
        col(fields::kProduced, QStringLiteral("Kullanım Durumu")),
    };
    // The index counts from zero in the list above: STOKKODU is 0, KPB_SATIS_1 is 8 and the
    // planned price is 9. A column inserted before it must move this number too, and the flag has
    // to be set before the vector is moved into setColumns().
    columns[9].visible = false; // the planned price shows only during a repricing
    setColumns(std::move(columns));
    setSortItems(stock::cardReportSortItems(), stock::kCardReportDefaultSort);
    buildCriteria();
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    // The record check is renewed together with the filter, so both halves of a quantity or expiry
    // choice come from the same state of the combo boxes.
    setBeforeApply([this] {
        setRecordCheck();
        bulkFilterRun();
    });
    // The combo lists are read from the data for the first listing, not while the screen is being
    // constructed.
    setBeforeFirstList([this] { fillCombos(); });

    card_ = addActionButton(QStringLiteral("Stok Kartını Aç"), QStringLiteral("stokkartini_ac"),
                            QStringLiteral("Stok Kart Kaydını Aç..     (F6)"));
    connect(card_, &QPushButton::clicked, this, [this] { stokkartini_ac(); });
    // A key binding does not pass through the button, so the enabled state is tested here; without
    // the test F6 would try to open a card on an empty list.
    bindKey(QKeySequence(Qt::Key_F6), [this] {
        if (card_->isEnabled())
            stokkartini_ac();
    });
    setDoubleClickButton(card_);
    buildBulkTools();
    buildOrderFrame();
    // The argument is ignored because butongorunurlukleri() asks hasRows() itself and can
    // therefore be called from anywhere.
    setButtonRule([this](bool) { butongorunurlukleri(); });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
    buildMenu();
}

Trs_lst_F::~Trs_lst_F() = default;

// Builds the controls that criteria() and setRecordCheck() later find by object name. A name
// changed here must be changed there as well.
void Trs_lst_F::buildCriteria()
{
    // Conditions: three columns of criteria.
    stock::addCardConditions(*this, QStringLiteral("Stok No"), ui::digitsCriterion(QStringLiteral("Edit_AutoKodu"), 10),
                             ui::textCriterion(QStringLiteral("Edit_StokKodu"), 20));
    // criteria() compares the chosen text with these two words literally: Hammadde asks for
    // kProduced false, Üretim for true. Rewording an entry here alone would leave the choice
    // without any effect on the list.
    auto* use = ui::comboCriterion(QStringLiteral("ComboBox_kullanim_durumu"), true, 0,
                                   {QStringLiteral("Hammadde"), QStringLiteral("Üretim")});
    addCriterion(0, QStringLiteral("Kullanım Durumu"), use, nullptr, 0, 2);
    addCriterion(0, QStringLiteral("Dvz.Simgesi"), ui::comboCriterion(QStringLiteral("ComboBox_dvzsimgesi"), true, 4),
                 nullptr, 1, 2);
    zero_ = new QCheckBox(QStringLiteral("Kalan Miktarı 0 Olanları Raporlama"));
    zero_->setObjectName(QStringLiteral("CheckBox_0_kalanlari_gosterme"));
    criteriaGroup(0)->addWidget(zero_, 2, 6, 1, 3);
    // The signal is clicked, not toggled, so a click by the user filters at once while setting the
    // box from code does not start a filter.
    connect(zero_, &QCheckBox::clicked, this, [this] { filterClicked(); });

    // Ranges 1: prices and dates; ranges 2: quantities, limits, the import batch and the fixed
    // conditions.
    stock::addCardRanges(*this, kRangeNames);
    addCriterion(2, QStringLiteral("Toplu İşlem Başlama No - Bitiş No"),
                 ui::digitsCriterion(QStringLiteral("Edit_toplu1"), 20),
                 ui::digitsCriterion(QStringLiteral("Edit_toplu2"), 20), 3, 0);
    auto* quantity = ui::comboCriterion(QStringLiteral("ComboBox_stok_miktar_kriteri"), false);
    // The position of each entry is its meaning: criteria() and setRecordCheck() cast the current
    // index to stock::QuantityCriterion. New entries must keep the order of that enum, and the
    // texts can be reworded freely.
    quantity->addItems({QStringLiteral("Kalan Miktarı Eksiye (-) Düşenler"), QStringLiteral("Stokta Kalmayan Ürünler"),
                        QStringLiteral("Stokta Olan Ürünler"), QStringLiteral("Alt Limiti Belirlenenler"),
                        QStringLiteral("Alt Limiti Belirlenmeyenler"), QStringLiteral("Üst Limiti Belirlenenler"),
                        QStringLiteral("Üst Limiti Belirlenmeyenler"), QStringLiteral("Alt Limitin > Altındakiler"),
                        QStringLiteral("Üst Limitin > Üstündekiler")});
    // Qt selects the first entry when items are added to an empty combo box. Without this reset
    // the list would open already narrowed to the cards with a negative quantity.
    quantity->setCurrentIndex(-1);
    addCriterion(2, QStringLiteral("Stok Miktar Kriterleri"), quantity, nullptr, 0, 1);
    auto* expiry = ui::comboCriterion(QStringLiteral("ComboBox_skt_riski_"), false);
    // The index is cast to stock::ExpiryCriterion, so the order of these two entries is bound to
    // that enum in the same way as the quantity entries.
    expiry->addItems({QStringLiteral("S.K.Tarihi Riskini Yaşayanlar"), QStringLiteral("S.K.Tarihi Bitmiş Olanlar")});
    expiry->setCurrentIndex(-1);
    addCriterion(2, QStringLiteral("Son Kullanım Tarihi"), expiry, nullptr, 1, 1);
}

void Trs_lst_F::buildMenu()
{
    QMenu* menu = gridMenu();
    // Adds one entry and routes its command through stock::runReported, as the order buttons do. A
    // new command should be added through this helper so that it is run the same way as the
    // others.
    auto item = [this](QMenu* into, const char* name, const QString& text, std::function<void()> run) {
        QAction* a = into->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [run = std::move(run)] { stock::runReported(run); });
    };
    QMenu* names = menu->addMenu(QStringLiteral("Stok İsimlerinin - Harf Görünümünü Değiştir"));
    item(names, "BYKHARFYAP1", QStringLiteral("BÜYÜK HARF YAP"), [this] { changeNames(stock::NameCase::Upper); });
    item(names, "kkharfyap1", QStringLiteral("küçük harf yap"), [this] { changeNames(stock::NameCase::Lower); });
    item(names, "lkHarfiBykYap1", QStringLiteral("İlk Harfi Büyük Yap"),
         [this] { changeNames(stock::NameCase::FirstLetters); });
    QMenu* prices = menu->addMenu(QStringLiteral("Görüntülenen Stokların, Alış Fiyatını Güncelle"));
    // The argument selects the source of the new price: true takes the latest purchase, false the
    // average of the entries.
    item(prices, "AlFaturasndakiEnSonTarihliAlmBazAlarak1",
         QStringLiteral("Alış Faturasındaki, En Son Tarihli Alımı Baz Alarak"),
         [this] { refreshPurchasePrices(true); });
    item(prices, "mGirilerdekiOrtalamaFiyatBazAlarak1", QStringLiteral("Tüm Girişlerdeki, Ortalama Fiyatı Baz Alarak"),
         [this] { refreshPurchasePrices(false); });
    QMenu* web = menu->addMenu(QStringLiteral("Webde Gösterim Kriteri"));
    // The parameter of markWeb() is `hidden`, so the entry that shows the cards on the web passes
    // false and the one that hides them passes true.
    item(web, "GrntlenenleriWebdeGsterOlarakaretle1", QStringLiteral("Görüntülenenleri Webde Göster Olarak İşaretle"),
         [this] { markWeb(false); });
    item(web, "GrntlenenleriWebdeGstermeOlarakaretle1",
         QStringLiteral("Görüntülenenleri Webde Gösterme Olarak İşaretle"), [this] { markWeb(true); });
}

void Trs_lst_F::fillCombos()
{
    stock::fillCardLists(*this, data_);
}

// Turns the present input into filter clauses. The choices tested here add a clause only when they
// are set, so an unset one leaves the list as wide as before.
void Trs_lst_F::criteria(ui::CriteriaBuilder& b)
{
    auto text = [this](const char* name) { return edit(QLatin1String(name))->text(); };
    auto comboText = [this](const char* name) { return combo(QLatin1String(name))->currentText(); };
    stock::addCardConditionClauses(b, *this);
    // Exact words only: another spelling adds nothing.
    const QString use = comboText("ComboBox_kullanim_durumu");
    if (use == QStringLiteral("Hammadde"))
        b.boolean(QString::fromLatin1(fields::kProduced), false);
    else if (use == QStringLiteral("Üretim"))
        b.boolean(QString::fromLatin1(fields::kProduced), true);
    // The same condition is given twice, as filter text and as a term, and the two must be changed
    // together. Only a quantity of exactly 0 is excluded: a card at -3 stays in the list.
    if (zero_->isChecked())
        b.fixed(QStringLiteral("KALAN_MIKTAR<>'0'"),
                {{QStringLiteral("KALAN_MIKTAR"), db::FilterTerm::Op::NotEqual, 0.0}});
    stock::addCardCodeClauses(b, *this);
    stock::addCardRangeClauses(b, *this, kRangeNames);
    b.range(QString::fromLatin1(fields::kImportBatch), text("Edit_toplu1"), text("Edit_toplu2"));
    // With nothing chosen the index is -1 and is cast like any other. quantityCondition() may
    // return no condition, and then no clause is added here; a choice such as the quantity below
    // the lower limit compares two fields and is left to setRecordCheck().
    const auto quantity =
        stock::QuantityCriterion(combo(QStringLiteral("ComboBox_stok_miktar_kriteri"))->currentIndex());
    if (const auto condition = stock::quantityCondition(quantity))
        b.fixed(condition->text, condition->terms);
    // Only the expired choice becomes a clause, with today's date read anew at each filter. The
    // other entry, cards nearing expiry, depends on a count of days and is left to the record
    // check.
    if (combo(QStringLiteral("ComboBox_skt_riski_"))->currentIndex() == int(stock::ExpiryCriterion::Expired)) {
        const stock::ListCondition expired = stock::expiredCondition(QDate::currentDate());
        b.fixed(expired.text, expired.terms);
    }
}

// The two criteria a filter text cannot state (a field against another, the days to expiry) are a
// record check on the view (the first in SQL), for as long as the list shows.
void Trs_lst_F::setRecordCheck()
{
    stock::CardListCriteria rules;
    // Both indexes are read and cast as in criteria(), so clause and check follow the same choice.
    // The rules are handed to the view at every filter, also when both combo boxes are at -1, and
    // not only when something is chosen.
    rules.quantity = stock::QuantityCriterion(combo(QStringLiteral("ComboBox_stok_miktar_kriteri"))->currentIndex());
    rules.expiry = stock::ExpiryCriterion(combo(QStringLiteral("ComboBox_skt_riski_"))->currentIndex());
    stock::setCardListRecordCheck(view(), rules, QDate::currentDate());
}

// Brings the card button, the bulk tools and the order frame in line with whether the list has
// rows. It changes no data, so it can be run after any command.
void Trs_lst_F::butongorunurlukleri()
{
    card_->setEnabled(hasRows());
    bulkButtonStates(hasRows());
    showOrderState();
}

// ---- The order frame ----------------------------------------------------------------------------

void Trs_lst_F::buildOrderFrame()
{
    // Two short lines, so that the list keeps its width on a small screen: the cards, the firm.
    orderFrame_ = new QGroupBox(QStringLiteral("Sipariş"));
    orderFrame_->setObjectName(QStringLiteral("fraspr"));
    auto* lines = new QGridLayout(orderFrame_);
    lines->setContentsMargins(6, 2, 6, 2);
    lines->setVerticalSpacing(2);
    auto button = [&](const char* name, const QString& text, const QString& hint, std::function<void()> run) {
        auto* b = new QPushButton(text);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        // Push buttons in a Qt dialog are auto-default, so Enter typed in the quantity box could
        // otherwise press one of them and mark a card or save the order.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [run = std::move(run)] { stock::runReported(run); });
        return b;
    };
    lines->addWidget(new QLabel(QStringLiteral("Sipariş Adedi :")), 0, 0);
    orderQuantity_ = new QDoubleSpinBox;
    orderQuantity_->setObjectName(QStringLiteral("Edit_siparis_adedi"));
    orderQuantity_->setDecimals(2);
    // The minimum is 0.01, not 0, because markForOrder() is called with 0.0 to take a card out of
    // the order. The box can therefore never turn an add into a removal.
    orderQuantity_->setRange(0.01, 999999999.0);
    orderQuantity_->setValue(1);
    orderQuantity_->setMinimumWidth(90);
    lines->addWidget(orderQuantity_, 0, 1);
    lines->addWidget(button("Button_siparise_ekle", QStringLiteral("Siparişe Ekle"),
                            QStringLiteral("Seçili Stoğu, Yazılan Adetle Sipariş Edilecekler Arasına Ekle.."),
                            [this] { markCurrentForOrder(true); }),
                     0, 2);
    lines->addWidget(button("Button_siparisten_cikar", QStringLiteral("Siparişten Çıkar"),
                            QStringLiteral("Seçili Stoğu, Sipariş Edilecekler Arasından Çıkar.."),
                            [this] { markCurrentForOrder(false); }),
                     0, 3);
    orderCount_ = new QLabel;
    orderCount_->setObjectName(QStringLiteral("Label_siparis_sayisi"));
    lines->addWidget(orderCount_, 0, 4);
    lines->addWidget(new QLabel(QStringLiteral("Firma :")), 1, 0);
    orderFirmName_ = new QLabel;
    orderFirmName_->setObjectName(QStringLiteral("Label_siparis_firma"));
    lines->addWidget(orderFirmName_, 1, 1, 1, 2);
    QPushButton* firm = button("Button_firma_sec", QStringLiteral("Firma Seç"),
                               QStringLiteral("Sipariş Yapılacak Firmayı Seç.."), [this] { chooseOrderFirm(); });
    // Decided once, from the hook given at construction. showOrderState() does not touch this
    // button, so a firm can be chosen even while the list is empty.
    firm->setEnabled(bool(hooks_.accountFinder));
    lines->addWidget(firm, 1, 3);
    lines->addWidget(
        button("oxButton1", QStringLiteral("Siparişi Kaydet"),
               QStringLiteral("Listedeki, Sipariş Edilecek Stokları Firmaya Alış Faturası Olarak Kaydet.."),
               [this] { saveOrder(); }),
        1, 4, Qt::AlignLeft);
    // Column 5 holds no widget and takes the spare width, which keeps the controls together at the
    // left.
    lines->setColumnStretch(5, 1);
    insertBelowList(orderFrame_);
    // Has to come after the buttons are in the layout: adding them there makes them children of
    // the frame, and showOrderState() finds them among its children and uses the results directly.
    showOrderState();
}

// Recounts the marks from the view on every call instead of keeping a counter, so the label cannot
// drift from the rows. With three marked cards it ends in 3 and saving is offered, provided both
// hooks are set; on an empty list it shows 0 and the frame's mark and save buttons are disabled.
void Trs_lst_F::showOrderState()
{
    // Lets the button rule run before the order frame has been built.
    if (!orderFrame_)
        return;
    const bool rows = hasRows();
    const std::size_t marked = rows ? stock::cardsMarkedForOrder(view()).size() : 0;
    orderCount_->setText(QStringLiteral("Sipariş Edilecek Stok Sayısı : ") + QString::number(marked));
    for (const char* name : {"Button_siparise_ekle", "Button_siparisten_cikar"})
        orderFrame_->findChild<QPushButton*>(QLatin1String(name))->setEnabled(rows);
    // A chosen firm is not among the conditions, because saveOrder() asks for one when it is
    // missing.
    orderFrame_->findChild<QPushButton*>(QStringLiteral("oxButton1"))
        ->setEnabled(marked > 0 && bool(hooks_.purchaseOrder) && bool(hooks_.accountFinder));
}

// Writes the quantity of the box as the mark, or 0.0 to remove it. With 2.5 in the box, adding
// passes 2.5 and removing passes 0.0 whatever the box holds. The frame is refreshed at once
// because the count and the save button depend on the marks.
void Trs_lst_F::markCurrentForOrder(bool marked)
{
    if (!hasRows())
        return;
    stock::markForOrder(view(), marked ? orderQuantity_->value() : 0.0);
    showOrderState();
}

void Trs_lst_F::chooseOrderFirm()
{
    // When the finder is left without a choice, the firm chosen earlier and its label stay as they
    // are.
    if (!hooks_.accountFinder || !hooks_.accountFinder())
        return;
    const db::Table& chosen = data_.cari_2();
    orderFirm_ = qint64(chosen.fieldByName("AUTO_CARINO").asFloat());
    const QString title = chosen.fieldByName("TICARIUNVANI").asString();
    // Trimming removes the joining space when one part is empty: "ALI" with no surname gives
    // "ALI", not "ALI ". The name is shown only for an account without a trade title.
    const QString name =
        (chosen.fieldByName("ADI").asString() + QLatin1Char(' ') + chosen.fieldByName("SOYADI").asString()).trimmed();
    orderFirmName_->setText(title.isEmpty() ? name : title);
}

// Checks the marks first and the firm second, so nobody is asked for a firm when there is nothing
// to order. If the firm is missing, the finder opens and the save goes on in the same run once one
// is chosen. The firm stays set after a successful save and serves the next order too.
void Trs_lst_F::saveOrder()
{
    if (!hooks_.purchaseOrder)
        return;
    const std::vector<QVariant> marked = stock::cardsMarkedForOrder(view());
    if (marked.empty()) {
        ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("Listede Sipariş Edilecek Stok Yok.."));
        return;
    }
    if (orderFirm_ <= 0) {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("Lütfen Önce Sipariş Yapılacak Firmayı Seçiniz.."));
        chooseOrderFirm();
        if (orderFirm_ <= 0)
            return;
    }
    const qint64 invoice = hooks_.purchaseOrder(orderFirm_);
    // An order that was not saved keeps its marks for the next try.
    if (invoice > 0) {
        // Clears the keys collected before the hook ran, so the marks removed are those that were
        // counted and checked above, and the number in the message agrees with them.
        stock::clearOrderMarks(data_, marked);
        ui::messages().information(
            QStringLiteral("Bilgi"),
            QStringLiteral("Sipariş, Alış Faturası Olarak Kaydedildi.\r\rSipariş Edilen Stok Sayısı: ")
                + QString::number(marked.size()));
    }
    // Reached after a successful and a failed save alike, so the count and the buttons show the
    // marks as they now stand.
    refreshButtons();
}

// Shared by the button, the double click and F6. If a card screen is already open, this list
// closes and returns to it instead of opening a second one.
void Trs_lst_F::stokkartini_ac()
{
    if (ui::isShown(stock::stok_karti_ekrani)) {
        reject(); // back to the card this list was opened from
        return;
    }
    if (hooks_.stockCard)
        hooks_.stockCard();
    refreshButtons();
}

// Changes the names of the listed cards only. The collected warnings are shown before a failure
// message, and a success is not announced. If the run stops early, the message gives the number of
// cards already changed, so the user knows the list may be partly converted.
void Trs_lst_F::changeNames(stock::NameCase mode)
{
    core::RunWarnings warnings;
    const stock::BulkResult result =
        stock::applyNameCase(data_, view(), listedKeys(QStringLiteral("AUTO_STOKNO")), mode);
    warnings.show();
    if (!result.ok())
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("İşlem Yarıda Kaldı: ") + result.error
                                   + QStringLiteral("\r\rDeğiştirilen Stok Sayısı: ")
                                   + QString::number(result.changed));
    refreshButtons();
}

// Overwrites the purchase price of the listed cards, so anything but Yes ends it before the keys
// are gathered. Both sources return the same kind of result, which lets one block report the error
// together with the count of cards updated up to then.
void Trs_lst_F::refreshPurchasePrices(bool fromLatest)
{
    const QString question = fromLatest
        ? QStringLiteral("Görüntülenen Stokların Alış Fiyatı; \rAlış Faturasındaki, En Son Tarihli Alımı Baz "
                         "Alarak Güncellenecektir. \r\rGörüntülenen Stokların Alış Fiyatları Güncellensin "
                         "Mi?\r\r\r(iade girişleri kapsam dışıdır)")
        : QStringLiteral("Görüntülenen Stokların Alış Fiyatı; \rTüm Stok Hareket Girişlerinin, Ortalama Fiyatı "
                         "Baz Alınarak Güncellenecektir. \r\rGörüntülenen Stokların Alış Fiyatları "
                         "Güncellensin Mi?\r\r\r(iade girişleri kapsam dışıdır)");
    if (ui::messages().question(QStringLiteral("ONAYLA"), question, ui::Buttons::YesNoCancel) != ui::Answer::Yes)
        return;
    const std::vector<QVariant> keys = listedKeys(QStringLiteral("AUTO_STOKNO"));
    const stock::BulkResult result = fromLatest ? stock::refreshPurchasePriceFromLatest(data_, view(), keys)
                                                : stock::refreshPurchasePriceFromAverage(data_, view(), keys);
    if (!result.ok()) {
        ui::messages().warning(QStringLiteral("Hata"),
                               QStringLiteral("Alış Fiyatları Güncellenirken Hata Oluştu: ") + result.error
                                   + QStringLiteral("\r\rGüncellenen Stok Sayısı: ") + QString::number(result.changed));
    } else {
        ui::messages().information(
            QStringLiteral("İŞLEM TAMAM"),
            fromLatest
                ? QStringLiteral("Görüntülenen Stokların Alış Fiyatı; \r\rEn Son Yapılan Girişlere Göre GÜNCELLENDİ.")
                : QStringLiteral("Görüntülenen Stokların Alış Fiyatı; \r\rOrtalama Alış Fiyatı Olarak GÜNCELLENDİ."));
    }
    refreshButtons();
}

// `hidden` true marks the listed cards as not shown on the web. The result is tested in a fixed
// order: failure first, then cancellation, then success, so a failed run is never reported as
// cancelled or completed.
void Trs_lst_F::markWeb(bool hidden)
{
    const std::vector<QVariant> keys = listedKeys(QStringLiteral("AUTO_STOKNO"));
    core::RunWarnings warnings;
    const stock::BulkResult result = stock::applyWebFlag(view(), keys, hidden);
    warnings.show();
    if (!result.ok()) {
        // A refused run gets no message about stopping halfway; that text is kept for errors in a
        // run that was not refused.
        if (!result.refused)
            ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("İşlem Yarıda Kaldı: ") + result.error);
    } else if (result.cancelled) {
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("İşlem İptal Edildi.\r\rDeğiştirilen Stok Sayısı: ")
                                       + QString::number(result.changed));
    } else if (!keys.empty()) {
        // An empty list gives no completion message, since no card was there to mark.
        ui::messages().information(QStringLiteral("Bilgi"), QStringLiteral("İşlem Tamamlandı"));
    }
    refreshButtons();
}

// Yes to both questions writes each card and its variants on one row. Yes and then another answer
// writes the ordinary sheet with variants included, and any answer but Yes to the first question
// writes it without them. The writers capture locals by reference, so exportSpreadsheet() has to
// call them before this method returns.
void Trs_lst_F::exportList()
{
    const ui::Answer variants = ui::messages().question(
        QStringLiteral("Soru"), QStringLiteral("Stokların Varyant (Alt Kırım) Bilgileri de Gönderilsin mi?"),
        ui::Buttons::YesNoCancel);
    const QDateTime now = QDateTime::currentDateTime();
    if (variants == ui::Answer::Yes
        && ui::messages().question(QStringLiteral("Soru"),
                                   QStringLiteral("Varyant (Alt Kırım) Bilgileri Ürünle Aynı Satırda Olsun Mu ?"),
                                   ui::Buttons::YesNoCancel)
            == ui::Answer::Yes) {
        ui::exportSpreadsheet(kTitle, [&](const QString& path) {
            stock::writeStockListSideBySideSheet(path, data_, view(), kTitle, now);
        });
        return;
    }
    // Takes the columns from the grid at the time of export, in the grid's order. Only field and
    // title are copied, so width and visibility do not reach the sheet writer.
    std::vector<stock::ListColumn> columns;
    for (const ui::GridColumn& c : grid()->columns())
        columns.push_back({c.field, c.title});
    ui::exportSpreadsheet(kTitle, [&](const QString& path) {
        stock::writeStockListSheet(path, data_, view(), columns, variants == ui::Answer::Yes, kTitle, now);
    });
}

// The layout is a local object that owns the report being previewed, so the preview must be
// finished with it before this method returns.
void Trs_lst_F::printList()
{
    Tys_lst_F layout(data_);
    report::preview(layout.report(), this);
}
