/*
 * Lists stock movements by the criteria the user fills in, with subtotals under the list, opening
 * of cards, grouping, export and printing. The constructor registers callbacks with
 * ui::ReportScreen: a filter run takes its terms from criteria(), lets beforeApply() stop it, and
 * afterFilter() then recomputes what depends on the listed rows. When opened for one stock,
 * formActivate() fills the stock number at show and at later activations, and a carried-over view
 * can add running balances, held in balance_ and not in the rows. The tables belong to the shared
 * core::TData, so their cursors are shared state: stok must be positioned before the card hooks
 * run, and is put back on the criterion's stock afterwards.
 */
#include "stock/forms/rs_hrk_U.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/currency_symbols.h"
#include "core/helpers/report_settings.h"
#include "db/data_source.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/sql_names.h"
#include "db/table.h"
#include "platform/xlsx_writer.h"
#include "report/output.h"
#include "stock/card_form_rules.h"
#include "stock/field_names.h"
#include "stock/forms/run_reported.h"
#include "stock/forms/variant_criteria.h"
#include "stock/forms/ys_hrk_U.h"
#include "stock/stock_state.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"
#include "ui/report_subtotals.h"
#include "ui/resize_watch.h"
#include "ui/sheet_export.h"

namespace fields = stock::fields;

namespace {

const QString kTitle = QStringLiteral("STOK HAREKET RAPORU");
const QString kOneStockTitle = QStringLiteral("Stok Eski Hareketleri");

// Column indexes of DBGrid1 as the screen builds it (a saved layout may reorder the columns, so
// the running-balance columns are found by their fields once the screen is up).
constexpr int kRunningColumn = 4;   // NUMBER6
// Both indexes count from zero in the list inside buildColumns(): MIKTAR is 3, so its running
// total is 4, and BIRIM2_MIKTARI is 9, so the second total is 10. A column inserted before them
// means changing these numbers too.
constexpr int kRunning2Column = 10; // NUMBER5
const QString kRunningFields[] = {QString::fromLatin1(fields::kMovementRunningTotal),
                                  QString::fromLatin1(fields::kMovementRunningTotal2)};
// Subtotal columns.
constexpr int kSubHesap = 0, kSubIn = 1, kSubInAmount = 5, kSubOutAmount = 6;
// Carried-over grid columns.
constexpr int kCarriedTotal = 6, kCarriedTotal2 = 9;

// Returns the non-empty values of one column in Turkish alphabetical order, to fill a criterion's
// list. Duplicates are kept. The column name goes into the SQL as it stands, so it must be a plain
// column identifier; the table name is quoted.
QStringList namesOf(db::Table& table, const char* column)
{
    QStringList names;
    db::Query q(table.database(),
                QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 COLLATE TR")
                    .arg(QLatin1String(column), db::quotedTableName(table)));
    q.open();
    for (q.first(); !q.eof(); q.next())
        if (!q.field(0).asString().isEmpty())
            names << q.field(0).asString();
    q.close();
    return names;
}

QString bothLines(const QString& first, const QString& second)
{
    return first + QLatin1Char('\n') + second;
}

} // namespace

// The build functions run in this order because later ones use earlier widgets: buildButtons()
// places its button beside the sort button and binds F5 to the stock number button made in
// buildCriteria(). The callbacks capture this and reach members such as carriedGrid_ that are
// created further down, so they must not run before the constructor is through.
Trs_hrk_F::Trs_hrk_F(core::TData& data, Hooks hooks, stock::MovementReportOpening opening, QWidget* parent)
    : ui::ReportScreen(kTitle, data.s_hrkt_2(), data.source(QStringLiteral("s_hrkt_2_S")),
                       core::reportScreenOptions(data), parent),
      data_(data), hooks_(std::move(hooks)), opening_(std::move(opening))
{
    setObjectName(QStringLiteral("rs_hrk_F"));
    setShownName(stock::stok_hareket_raporu_ekrani);
    setTooLongMessage(QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Şartı Girdiniz."));
    buildColumns();
    setSortItems({{QStringLiteral("Stok Kodu"), QStringLiteral("i_stokkodu")},
                  {QStringLiteral("Stok Grubu"), QStringLiteral("i_stokgrubu")},
                  {QStringLiteral("Bilg.Kodu"), QStringLiteral("i_bilgkodu")},
                  {QStringLiteral("Hrkt.Kodu"), QStringLiteral("i_hrktkodu")},
                  {QStringLiteral("Özel Kodu"), QStringLiteral("i_ozelkodu")},
                  {QStringLiteral("Evrak No"), QStringLiteral("i_evrakno")},
                  {QStringLiteral("İşlem Türü"), QStringLiteral("i_isl_tur")},
                  {QStringLiteral("İşlem Tarihi"), QStringLiteral("i_isl_trh")},
                  {QStringLiteral("Vade Tarihi"), QStringLiteral("i_vade_trh")}},
                 7);
    buildCriteria();
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    setBeforeApply([this] { beforeApply(); });
    setAfterFilter([this] { afterFilter(); });
    setAfterClear([this] { afterClear(); });
    setBeforeFirstList([this] { fillLists(); });
    // One stock: the list comes with the activation, from what the opener handed over.
    setListAtShow(!opening_.oneStock);
    const auto sub = [](const char* f, const QString& title, int width = 110) {
        return ui::GridColumn{QLatin1String(f), title, width};
    };
    // The order of these columns is fixed by the kSub constants: HESAP is 0, TOPGIREN is 1 and the
    // two amount totals are 5 and 6. The carried-over view hides or retitles them by those
    // indexes.
    enableSubtotals(data_.source(QStringLiteral("sh_tmp_S")),
                    {sub("HESAP", QStringLiteral(" Hesap"), 60), sub("TOPGIREN", QStringLiteral("Top.Giren Miktar")),
                     sub("TOPCIKAN", QStringLiteral("Top.Çıkan Miktar")),
                     sub(fields::kSubtotalSecondUnitIn, QStringLiteral("Top.Giren Miktar-2")),
                     sub(fields::kSubtotalSecondUnitOut, QStringLiteral("Top.Çıkan Miktar-2")),
                     sub("GIRENTUTARLARTOPLAMI", QStringLiteral("Giren Tutarlar Toplamı  "), 150),
                     sub("CIKANTUTARLARTOPLAMI", QStringLiteral("Çıkan Tutarlar Toplamı  "), 150)},
                    [this] { alt_toplami_hesapla(); });
    buildButtons();
    buildMenu();
    // The subtotal columns share the grid's width.
    ui::whenResized(subtotalGrid(), [this] {
        // Column 0 keeps its own width; 90 pixels are set aside and the rest is split evenly over
        // columns 1 to 6. A grid 1050 pixels wide gives (1050 - 90) / 6 = 160 for each of them.
        const int width = (subtotalGrid()->width() - 90) / 6;
        for (int c = 1; c <= 6; ++c)
            subtotalGrid()->setColumnWidth(c, width);
    });
    // Set after buildButtons() and buildMenu(), since the rule dereferences card_, movement_,
    // groupMenu_ and bulk_, which those two create.
    setButtonRule([this](bool) { buton_gorunurlukleri(); });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
}

// The tables belong to data_, which this screen only refers to, so they would stay open after the
// screen is gone. An exception leaving a destructor would end the program, so whatever closing
// throws is swallowed here.
Trs_hrk_F::~Trs_hrk_F()
{
    // The carried-over grid's rows are closed with the screen; the subtotal rows too.
    try {
        if (data_.sh_bky3().isActive())
            data_.sh_bky3().close();
        data_.source(QStringLiteral("sh_bky3_S")).setEnabled(false);
        if (data_.sh_tmp().isActive())
            data_.sh_tmp().close();
    } catch (...) {
    }
}

void Trs_hrk_F::buildColumns()
{
    auto col = [](const char* f, const QString& title, int width = 90) {
        return ui::GridColumn{QLatin1String(f), title, width};
    };
    std::vector<ui::GridColumn> columns = {
        col("ISL_TRH", QStringLiteral(" İşlem Tarihi"), 80),
        col("ISL_SAAT", QStringLiteral(" İşlem Saati"), 70),
        col("STOKCINSI", QStringLiteral(" Stok Adı / Cinsi"), 200),
        col("MIKTAR", QStringLiteral(" Miktarı"), 70),
        col(fields::kMovementRunningTotal, QStringLiteral("D.Toplam"), 80),
        col("BIRIM", QStringLiteral(" Birimi"), 50),
        col("TUTAR_TUR", QStringLiteral("Hrkt.Türü"), 60),
        col("H_TUTARI", QStringLiteral("İşlem Tutarı "), 90),
        col("H_PARASIMGE", QStringLiteral(" P.Birimi"), 50),
        col("BIRIM2_MIKTARI", QStringLiteral(" 2.Birim Miktarı"), 90),
        col(fields::kMovementRunningTotal2, QStringLiteral("D2.Toplam"), 80),
        col("BIRIM2", QStringLiteral("2.Birimi"), 50),
        col("RENK", QStringLiteral("Renk"), 60),
        col("BEDENNO", QStringLiteral("Beden No"), 60),
        col("DEPONO", QStringLiteral("Depo No"), 60),
        col("PARTINO", QStringLiteral("Parti No"), 70),
        col("RENKKODU", QStringLiteral("Renk Kodu"), 70),
        col(fields::kMovementWaste, QStringLiteral("Fire Mi"), 50),
        col("ISL_TUR", QStringLiteral(" İşlem Türü"), 80),
        col("EVRAKNO", QStringLiteral(" Evrak No"), 80),
        col("VADE_TRH", QStringLiteral(" Vade Tarihi"), 80),
        col("CARI_ADI_SOYADI", QStringLiteral(" Cari Adı-Soyadı"), 150),
        col("OZELKODU", QStringLiteral(" Özel Kodu"), 80),
        col("STOKKODU", QStringLiteral(" Stok Kodu"), 90),
        col("STOKGRUBU", QStringLiteral(" Grubu"), 90),
        col("STOK_OZELKOD1", QStringLiteral(" Stok Kart Öz.Kod 1"), 110),
        col("STOK_OZELKOD2", QStringLiteral(" Stok Kart Öz.Kod 2"), 110),
        col("ACIKLAMA", QStringLiteral(" Açıklama"), 150),
        col("HRKT_KODU", QStringLiteral("SH.Kodu"), 80),
        col("ISLENDIGI_YER", QStringLiteral("İşl.Modül"), 50),
        col("FAT_HAREKETIYSE_AUTO_FHNO", QStringLiteral("İşl.M.HNo"), 60),
        col("AUTO_STOKHAREKETNO", QStringLiteral("SH.No"), 60),
    };
    // The running balance is the screen's own: computed for display, never stored in the rows.
    const auto running = [this](bool second) {
        // The grid calls this with the row's AUTO_STOKHAREKETNO, and balance_ returns the pair of
        // totals reached after that movement. A movement without a total gives an empty value, so
        // its cell stays blank.
        return [this, second](const QVariant& key) -> QVariant {
            const auto q = balance_.afterMovement(key.toLongLong());
            if (!q)
                return {};
            // In the format of the quantity it sums.
            return view()
                .fieldByName(second ? QStringLiteral("BIRIM2_MIKTARI") : QStringLiteral("MIKTAR"))
                .displayTextOf(second ? q->second : q->first);
        };
    };
    // Hidden at first, because the totals exist only in the carried-over view;
    // showRunningColumns() brings them up. keyField names the field whose value is handed to the
    // callback, and the comparison with kRunning2Column makes column 4 show the first total of the
    // pair and column 10 the second.
    for (int c : {kRunningColumn, kRunning2Column}) {
        columns[std::size_t(c)].visible = false;
        columns[std::size_t(c)].keyField = QStringLiteral("AUTO_STOKHAREKETNO");
        columns[std::size_t(c)].value = running(c == kRunning2Column);
    }
    setColumns(std::move(columns));
}

// Creates the criteria in three groups. The object names given here are the only link to the rest
// of the class: criteria(), beforeApply(), fillLists() and formActivate() look the widgets up by
// these strings at run time, so a renamed widget compiles but is no longer found.
void Trs_hrk_F::buildCriteria()
{
    auto text = [](const char* name, int length) { return ui::textCriterion(QLatin1String(name), length); };
    auto digits = [](const char* name, int length) { return ui::digitsCriterion(QLatin1String(name), length); };
    auto comboOf = [](const char* name, int length, const QStringList& items = {}) {
        return ui::comboCriterion(QLatin1String(name), true, length, items);
    };
    // Adds one criterion. A non-null label gives its caption an object name, so that the
    // configured variant captions can replace the text later; a null label leaves the caption as
    // written here.
    auto labelled = [this](int group, const char* label, const QString& caption, QWidget* w, int row, int column) {
        addCriterion(group, caption, w, nullptr, row, column);
        // The caption label takes the object name the variant captions are written to.
        if (label)
            ui::nameCriterionCaption(criteriaGroup(group), caption, QLatin1String(label));
    };
    // Puts a pick button beside the field. The action is moved into the click handler because it
    // has to outlive this call, and it runs through stock::runReported like the other button
    // actions.
    auto withButton = [this](QLineEdit* e, const char* name, std::function<void()> run) {
        return ui::withPickButton(e, QLatin1String(name), {}, this,
                                  [run = std::move(run)] { stock::runReported(run); });
    };

    // Group 1: the variant criteria, the stock and the scrap choice.
    labelled(0, "StaticText_depono", QStringLiteral("Depo No"), comboOf("ComboBox_depono", 5), 0, 0);
    labelled(0, "StaticText_partino", QStringLiteral("Parti No"), text("Edit_partino", 20), 1, 0);
    labelled(0, "StaticText_renk", QStringLiteral("Renk"), comboOf("ComboBox_renk", 5), 2, 0);
    labelled(0, "StaticText_renkkodu", QStringLiteral("Renk Kodu"), text("Edit_renkkodu", 20), 3, 0);
    labelled(0, "StaticText_bedenno", QStringLiteral("Beden No"), comboOf("ComboBox_bedenno", 5), 4, 0);
    labelled(0, nullptr, QStringLiteral("Stok Grubu"), comboOf("ComboBox_grubu", 30), 0, 1);
    QLineEdit* stockNo = digits("Edit_stokno", 10);
    labelled(0, nullptr, QStringLiteral("Auto.Stok No"),
             withButton(stockNo, "BitBtn_stokno", [this] { findStockNumber(); }), 1, 1);
    // textChanged also fires when the code sets the text, so the stock finder, the reset after
    // clearing and formActivate() all reach stockCriterionChanged() just as typing does.
    connect(stockNo, &QLineEdit::textChanged, this, [this] { stockCriterionChanged(); });
    labelled(0, nullptr, QStringLiteral("S.Hrkt.Kodu"), text("Edit_hrktkodu", 20), 2, 1);
    labelled(0, "StaticText_ozelkodu", QStringLiteral("Özel Kodu"), text("Edit_ozelkodu", 20), 3, 1);
    labelled(0, nullptr, QStringLiteral("Stok Hrkt.Türü"),
             comboOf("ComboBox_tutarturu", 5, {QStringLiteral("Çıkış"), QStringLiteral("Giriş")}), 4, 1);
    auto* scrapBox = new QWidget;
    scrapBox->setObjectName(QStringLiteral("RadioGroup_Fire"));
    auto* scrapRow = new QHBoxLayout(scrapBox);
    scrapRow->setContentsMargins(0, 0, 0, 0);
    scrap_ = new QButtonGroup(this);
    const QStringList scrapItems = {QStringLiteral("Fireleri de Göster"), QStringLiteral("Fireleri Gösterme"),
                                    QStringLiteral("Sadece Fireliler")};
    // The button ids are the values criteria() tests: 0 lists waste and other movements together,
    // 1 leaves waste out, 2 lists waste alone. Reordering the captions would change what each
    // choice filters.
    for (int i = 0; i < scrapItems.size(); ++i) {
        auto* r = new QRadioButton(scrapItems[i]);
        scrap_->addButton(r, i);
        scrapRow->addWidget(r);
    }
    scrap_->button(0)->setChecked(true);
    criteriaGroup(0)->addWidget(scrapBox, 5, 0, 1, 6);
    // idClicked comes from a click and not from setChecked(), so choosing the default here or in
    // afterClear() does not start a filter run.
    connect(scrap_, &QButtonGroup::idClicked, this, [this](int item) { setScrapChoice(item); });
    variantPick_ = new QPushButton(QStringLiteral("Alt Grup Seç"));
    variantPick_->setObjectName(QStringLiteral("oxGraphicButton_stokdetay"));
    variantPick_->setToolTip(QStringLiteral("Stok Miktarı Detaylarını Görüntüle.. "));
    variantPick_->setAutoDefault(false);
    variantPick_->hide();
    criteriaGroup(0)->addWidget(variantPick_, 0, 6);
    connect(variantPick_, &QPushButton::clicked, this, [this] { stock::runReported([this] { alt_grup_sec(); }); });

    // Group 2: codes, kinds and the account.
    QLineEdit* code = text("Edit_stokkodu", 20);
    labelled(1, nullptr, QStringLiteral("Stok Kodu"), withButton(code, "BitBtn_stokbul", [this] { findStockCode(); }),
             0, 0);
    labelled(1, nullptr, QStringLiteral("S.Hrkt. No"), digits("Edit_bilgkodu", 10), 1, 0);
    labelled(1, nullptr, QStringLiteral("Evrak No"), text("Edit_evrakno", 20), 2, 0);
    labelled(
        1, nullptr, QStringLiteral("İşlem Türü"),
        comboOf("ComboBox_islemturu", 15,
                {QStringLiteral("Nakit"), QStringLiteral("Çek"), QStringLiteral("Senet"), QStringLiteral("Kredi Kartı"),
                 QStringLiteral("Dekont"), QStringLiteral("Virman"), QStringLiteral("Slip"), QStringLiteral("Taksit"),
                 QStringLiteral("Fatura"), QStringLiteral("Taahhüt"), QStringLiteral("Maaş"), QStringLiteral("Evrak"),
                 QStringLiteral("Mahsup"), QStringLiteral("Üretim")}),
        3, 0);
    QComboBox* module =
        comboOf("ComboBox_islendigi_yer", 4, {QStringLiteral("F"), QStringLiteral("T"), QStringLiteral("U")});
    module->setToolTip(QStringLiteral("F : Fatura\nT : Taksit \nU : Üretim"));
    labelled(1, nullptr, QStringLiteral("İşl.Modül"), module, 4, 0);
    labelled(1, nullptr, QStringLiteral("Para Birimi"), comboOf("ComboBox_parabirimi", 4), 0, 1);
    labelled(1, nullptr, QStringLiteral("İşlem"),
             comboOf("ComboBox_islem", 5, {QStringLiteral("Kpb."), QStringLiteral("Döviz")}), 1, 1);
    labelled(1, nullptr, QStringLiteral("Hesap"),
             comboOf("ComboBox_hesap", 5, {QStringLiteral("Kpb."), QStringLiteral("Döviz")}), 2, 1);
    labelled(1, nullptr, QStringLiteral("Evrak Tahsilatı"),
             comboOf("ComboBox_evrak_tahsilati", 5, {QStringLiteral("Yapılanlar"), QStringLiteral("Yapılmayanlar")}), 3,
             1);
    labelled(1, nullptr, QStringLiteral("Auto.Cari No"),
             withButton(digits("Edit_carino", 10), "BitBtn_carino", [this] { findAccount(); }), 4, 1);

    // Group 3: the ranges.
    addCriterion(2, QStringLiteral("İşlem Tarihi Aralığı"),
                 ui::dateCriterion(QStringLiteral("DateEdit_isl_trh_baslangic")),
                 ui::dateCriterion(QStringLiteral("DateEdit_isl_trh_bitis")), 0, 0);
    addCriterion(2, QStringLiteral("İşlem Saati Aralığı"),
                 ui::timeCriterion(QStringLiteral("MaskEdit_isl_saat_baslangic")),
                 ui::timeCriterion(QStringLiteral("MaskEdit_isl_saat_bitis")), 1, 0);
    addCriterion(2, QStringLiteral("Vade Tarihi Aralığı"),
                 ui::dateCriterion(QStringLiteral("DateEdit_vade_trh_baslangic")),
                 ui::dateCriterion(QStringLiteral("DateEdit_vade_trh_bitis")), 0, 1);
    addCriterion(2, QStringLiteral("İşlem Tutarı Aralığı"),
                 ui::amountCriterion(QStringLiteral("CurrencyEdit_isl_tutar_baslangic"),
                                     QStringLiteral("Belirtilen Tutardan İtibaren..")),
                 ui::amountCriterion(QStringLiteral("CurrencyEdit_isl_tutar_bitis"),
                                     QStringLiteral("Belirtilen Tutara Kadar..")),
                 1, 1);
}

void Trs_hrk_F::buildButtons()
{
    card_ = addActionButton(QStringLiteral("&Stok Kartını Aç"), QStringLiteral("stok_kartini_ac"),
                            QStringLiteral("Stok Kart Kaydını Aç..       (F6)"));
    connect(card_, &QPushButton::clicked, this, [this] { stock::runReported([this] { stok_kartini_ac(); }); });
    movement_ = addActionButton(QStringLiteral("&Hrkt.Kartını Aç"), QStringLiteral("hrkt_kartini_ac"),
                                QStringLiteral("Stok Hareket Kaydını Aç..       (Alt+ H)"));
    connect(movement_, &QPushButton::clicked, this, [this] { stock::runReported([this] { hrkt_kartini_ac(); }); });
    // A shortcut does not pass through the button, so the enabled state is checked here; without
    // it F6 would work while the button rule has switched the card button off.
    bindKey(QKeySequence(Qt::Key_F6), [this] {
        if (card_->isEnabled())
            stok_kartini_ac();
    });
    bindKey(QKeySequence(Qt::Key_F5), [this] {
        if (findChild<QPushButton*>(QStringLiteral("BitBtn_stokno"))->isEnabled())
            findStockNumber();
    });
    setDoubleClickButton(movement_);

    // The hand-back panel: only while the variant picker opened this report.
    handBackPanel_ = new QWidget;
    handBackPanel_->setObjectName(QStringLiteral("Panel_stok_grubunu_getir"));
    auto* panelLayout = new QVBoxLayout(handBackPanel_);
    handBack_ = new QPushButton(QStringLiteral("STOK\nALT MİKTAR\nGRUBUNU\nSEÇ GETİR"));
    handBack_->setObjectName(QStringLiteral("oxButton_stok_grubunu_getir"));
    handBack_->setMinimumHeight(90);
    handBack_->setAutoDefault(false);
    panelLayout->addWidget(handBack_);
    panelLayout->addStretch();
    // Shares the layout of the action buttons. showEvent() hides the two card buttons when this
    // panel appears, so the panel takes their place.
    card_->parentWidget()->layout()->addWidget(handBackPanel_);
    handBackPanel_->hide();
    connect(handBack_, &QPushButton::clicked, this, [this] { stock::runReported([this] { stok_grubunu_getir(); }); });

    // "Devirli Göster", left of "Sırala" (one stock only).
    carriedButton_ = new QPushButton(bothLines(QStringLiteral("Devirli"), QStringLiteral("Göster")));
    carriedButton_->setObjectName(QStringLiteral("oxbutton_devirliGoster"));
    carriedButton_->setAutoDefault(false);
    // This property is the one record of whether the carried-over view is on: 0 is off, 1 is on.
    // carriedOverShown() reads it, and filtering, subtotals, export and printing branch on the
    // answer.
    carriedButton_->setProperty("tag", 0);
    if (auto* strip = qobject_cast<QBoxLayout*>(sortButton()->parentWidget()->layout()))
        strip->insertWidget(strip->indexOf(sortButton()), carriedButton_);
    carriedButton_->setVisible(opening_.oneStock);
    connect(carriedButton_, &QPushButton::clicked, this,
            [this] { stock::runReported([this] { oxbutton_devirliGosterClick(); }); });

    // The carried-over grid over the list, hidden until the carried-over view is on.
    carriedGrid_ = new ui::DbGrid;
    carriedGrid_->setObjectName(QStringLiteral("DBGrid_altmiktarlar"));
    carriedGrid_->setDataSource(&data_.source(QStringLiteral("sh_bky3_S")));
    carriedGrid_->setRowSelect(true);
    // The grid sits above the movement list, so its height is capped to leave the list room
    // however many variants there are.
    carriedGrid_->setMaximumHeight(130);
    const auto carried = [this](bool second) {
        return [this, second](const QVariant& key) -> QVariant {
            // Looks up the totals by the variant row's key. The table is tested as well because
            // the number is formatted through a field of sh_bky3, and that table is closed
            // whenever the carried-over view is off.
            const auto q = balance_.afterVariant(key.toLongLong());
            if (!q || !data_.sh_bky3().isActive())
                return {};
            return data_.sh_bky3()
                .fieldByName(second ? QStringLiteral("BIRIM2_DEV_MIKTAR") : QStringLiteral("DEV_MIKTAR"))
                .displayTextOf(second ? q->second : q->first);
        };
    };
    std::vector<ui::GridColumn> columns = {
        {QStringLiteral("RENK"), QStringLiteral("Renk"), 70},
        {QStringLiteral("BEDENNO"), QStringLiteral("Beden No"), 70},
        {QStringLiteral("DEPONO"), QStringLiteral("Depo No"), 70},
        {QStringLiteral("RENKKODU"), QStringLiteral("Renk Kodu"), 70},
        {QStringLiteral("PARTINO"), QStringLiteral("Parti No"), 70},
        {QStringLiteral("DEV_MIKTAR"), QStringLiteral("DEVREDEN"), 80},
        {QString::fromLatin1(fields::kVariantCarriedTotal), QStringLiteral("D.Toplam"), 80},
        {QStringLiteral("BIRIMI"), QStringLiteral("Birimi"), 60},
        {QStringLiteral("BIRIM2_DEV_MIKTAR"), QStringLiteral("Birim2DEVİR"), 80},
        {QString::fromLatin1(fields::kVariantCarriedTotal2), QStringLiteral("D2.Toplam"), 80},
        {QStringLiteral("BIRIM2"), QStringLiteral("Birim2"), 60},
    };
    // Positions in the list above, counted from zero: DEV_MIKTAR is 5 and its running total 6,
    // BIRIM2_DEV_MIKTAR is 8 and its running total 9. Their values come from balance_ through the
    // row's AUTO_SH_AYRINTINO.
    for (int c : {kCarriedTotal, kCarriedTotal2}) {
        columns[std::size_t(c)].keyField = QStringLiteral("AUTO_SH_AYRINTINO");
        columns[std::size_t(c)].value = carried(c == kCarriedTotal2);
    }
    carriedGrid_->setColumns(std::move(columns));
    insertAboveList(carriedGrid_);
    carriedGrid_->hide();
}

void Trs_hrk_F::buildMenu()
{
    QMenu* menu = gridMenu();
    menu->addSeparator();
    QMenu* group = menu->addMenu(QStringLiteral("Görüntülenen Kayıtları Gruplandır"));
    groupMenu_ = group->menuAction();
    groupMenu_->setObjectName(QStringLiteral("GrntlenenKaytlarGruplandr1"));
    QAction* byGroup = group->addAction(QStringLiteral("Stok Grubuna Göre"));
    byGroup->setObjectName(QStringLiteral("StokGrubunaGre1"));
    QAction* byName = group->addAction(QStringLiteral("Stok Adına Göre"));
    byName->setObjectName(QStringLiteral("StokCinsineGre1"));
    // The first argument is the grouping, 1 per stock group and 2 per stock; the second is false
    // because the user works the grouped rows, while bulkPurchase() passes true. The hook is
    // tested first, since calling an empty std::function throws.
    connect(byGroup, &QAction::triggered, this, [this] {
        if (hooks_.grouped)
            stock::runReported([this] { hooks_.grouped(1, false, account_); });
    });
    connect(byName, &QAction::triggered, this, [this] {
        if (hooks_.grouped)
            stock::runReported([this] { hooks_.grouped(2, false, account_); });
    });
    menu->addSeparator();
    // Purchase documents are made through the purchase invoice screen: offered once it exists.
    bulk_ = menu->addAction(QStringLiteral("Görüntülenen Kayıtları Alış Faturasına Toplu Giriş Yap"));
    bulk_->setObjectName(QStringLiteral("GrntlenenKaytlarAlFaturasnaTopluGiriYap1"));
    bulk_->setEnabled(false);
    connect(bulk_, &QAction::triggered, this, [this] { stock::runReported([this] { bulkPurchase(); }); });
    // bulkPurchase() writes one account after another into this same criterion, so the command is
    // not offered when the user has already put an account there.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        if (!edit(QStringLiteral("Edit_carino"))->text().isEmpty())
            bulk_->setVisible(false);
    });
}

int Trs_hrk_F::scrapChoice() const
{
    return scrap_->checkedId();
}

// Reached from a click and from formActivate(). The list is filtered again at once, except while
// formActivate() is presetting the choice, because it filters by itself afterwards, and except in
// a report opened for waste, where a click changes the radio button and the list follows at the
// next filter run. An id without a button leaves the choice as it was.
void Trs_hrk_F::setScrapChoice(int item)
{
    if (QAbstractButton* b = scrap_->button(item))
        b->setChecked(true);
    if (presetting_ || opening_.scrap)
        return;
    filterClicked();
}

bool Trs_hrk_F::carriedOverShown() const
{
    return carriedButton_->property("tag").toInt() == 1;
}

// Runs once, before the first listing, and reads the groups and currencies from the database. The
// captions go to both grids, so carriedGrid_ must already exist.
void Trs_hrk_F::fillLists()
{
    QComboBox* group = combo(QStringLiteral("ComboBox_grubu"));
    group->clear();
    group->addItems(namesOf(data_.s_grup(), "ADI"));
    // Filling an empty combo box makes its first item current. Without this reset the first stock
    // group would be taken for a criterion and the first listing would be cut down to it; the
    // currency list below is reset for the same reason.
    group->setCurrentIndex(-1);
    QComboBox* currency = combo(QStringLiteral("ComboBox_parabirimi"));
    currency->clear();
    currency->addItem(accounts::ownCurrencySymbol());
    currency->addItems(core::currencySymbols(data_));
    currency->setCurrentIndex(-1);
    stock::fillVariantLists(*this, data_);
    stock::applyVariantCaptions(*this, {grid(), carriedGrid_}, {{"OZELKODU", "StaticText_ozelkodu"}});
}

// Turns the widgets into filter clauses on the movements. Record numbers are matched exactly and
// codes by their beginning: 12 as the stock number finds stock 12 and not 120, while AB as the
// stock code also finds AB1. Variant clauses come from the shared helper, which beforeApply()
// calls again for the carried-over rows.
void Trs_hrk_F::criteria(ui::CriteriaBuilder& b)
{
    auto comboText = [this](const char* name) { return combo(QLatin1String(name))->currentText(); };
    auto text = [this](const char* name) { return edit(QLatin1String(name))->text(); };
    stock::addVariantClauses(b, *this);
    b.prefix(QStringLiteral("STOKKODU"), text("Edit_stokkodu"));
    b.prefix(QStringLiteral("stokGRUBU"), comboText("ComboBox_grubu"));
    b.exact(QStringLiteral("AUTO_STOKHAREKETNO"), text("Edit_bilgkodu"));
    b.exact(QStringLiteral("STOKNO"), text("Edit_stokno"));
    b.prefix(QStringLiteral("HRKT_KODU"), text("Edit_hrktkodu"));
    b.prefix(QStringLiteral("OZELKODU"), text("Edit_ozelkodu"));
    b.prefix(QStringLiteral("EVRAKNO"), text("Edit_evrakno"));
    b.prefix(QStringLiteral("ISL_TUR"), comboText("ComboBox_islemturu"));
    b.exact(QStringLiteral("ISLENDIGI_YER"), comboText("ComboBox_islendigi_yer"));
    // Choice 0 adds no clause, so both kinds are listed. The condition is given twice, as text and
    // as a filter term, and the two forms must say the same thing.
    if (scrapChoice() == 1)
        b.fixed(QStringLiteral("LOGICAL5<>TRUE"),
                {{QString::fromLatin1(fields::kMovementWaste), db::FilterTerm::Op::NotEqual, true}});
    else if (scrapChoice() == 2)
        b.fixed(QStringLiteral("LOGICAL5=TRUE"),
                {{QString::fromLatin1(fields::kMovementWaste), db::FilterTerm::Op::Equal, true}});
    b.boolean(
        QStringLiteral("TUTAR_TUR"),
        ui::comboWord(combo(QStringLiteral("ComboBox_tutarturu")), QStringLiteral("Çıkış"), QStringLiteral("Giriş")));
    b.prefix(QStringLiteral("H_PARASIMGE"), comboText("ComboBox_parabirimi"));
    // The two words change places between ISLEM, which passes "Kpb." first, and HESAP, which
    // passes "Döviz" first. The order decides which word means true, so the two calls must not be
    // made alike.
    b.boolean(QStringLiteral("ISLEM"),
              ui::comboWord(combo(QStringLiteral("ComboBox_islem")), QStringLiteral("Kpb."), QStringLiteral("Döviz")));
    b.boolean(QStringLiteral("HESAP"),
              ui::comboWord(combo(QStringLiteral("ComboBox_hesap")), QStringLiteral("Döviz"), QStringLiteral("Kpb.")));
    b.boolean(QString::fromLatin1(fields::kMovementCollected),
              ui::comboWord(combo(QStringLiteral("ComboBox_evrak_tahsilati")), QStringLiteral("Yapılanlar"),
                            QStringLiteral("Yapılmayanlar")));
    b.exact(QStringLiteral("CARI_NO"), text("Edit_carino"));
    b.dateRange(QStringLiteral("ISL_TRH"), text("DateEdit_isl_trh_baslangic"), text("DateEdit_isl_trh_bitis"));
    b.timeRange(QStringLiteral("ISL_SAAT"), text("MaskEdit_isl_saat_baslangic"), text("MaskEdit_isl_saat_bitis"));
    b.dateRange(QStringLiteral("VADE_TRH"), text("DateEdit_vade_trh_baslangic"), text("DateEdit_vade_trh_bitis"));
    b.amountRange(QStringLiteral("H_TUTARI"), amountValue(edit(QStringLiteral("CurrencyEdit_isl_tutar_baslangic"))),
                  amountValue(edit(QStringLiteral("CurrencyEdit_isl_tutar_bitis"))));
}

// Runs once the movement filter passed its length check: the account number and the variant filter.
void Trs_hrk_F::beforeApply()
{
    const QString account = edit(QStringLiteral("Edit_carino"))->text();
    if (!account.isEmpty()) {
        // The text is turned into a number here so that account_ can be passed to the grouping
        // hook as a key. Text that is not a valid account number is reported, and the exception
        // leaves before account_ or the variant filter is touched.
        const std::optional<qint64> number = stock::accountCriterion(account);
        if (!number) {
            ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("Auto.Cari No Geçersiz: ") + account);
            throw db::Abort();
        }
        account_ = *number;
    }
    // The carried-over rows get the variant part of the criteria and nothing else. Without it, a
    // list narrowed to one depot would be added to quantities carried over from other depots.
    ui::CriteriaBuilder variants;
    stock::addVariantClauses(variants, *this);
    if (variants.tooLong()) {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Şartı Girdiniz."));
        throw db::Abort();
    }
    db::Table& rows = data_.sh_bky3();
    // The filter is set whether or not the table is open; miktarlari_devrettirerek_gel() opens it
    // later when the carried-over view needs it.
    rows.setFilter(variants.filter());
    rows.setFiltered(true);
    variantFilter_ = variants.text();
}

// The balances are recomputed before the subtotals, because in the carried-over view
// alt_toplami_hesapla() reads the carried-over quantities from balance_. The other way round, the
// subtotals would come from the previous list.
void Trs_hrk_F::afterFilter()
{
    if (carriedGrid_->isVisible() || carriedOverShown())
        miktarlari_devrettirerek_gel();
    alt_toplami_hesapla();
}

void Trs_hrk_F::afterClear()
{
    {
        // The rollback restores the flag when the block is left, also through an exception, so a
        // failure cannot leave the waste radio buttons unable to filter.
        const QScopedValueRollback<bool> quiet(presetting_, true);
        scrap_->button(0)->setChecked(true);
    }
    account_ = -1;
    // A report opened for one stock has to stay on it, so clearing the criteria puts the number
    // back. oneStockNo_ still holds it, because stockCriterionChanged() does not record an empty
    // text.
    if (opening_.oneStock)
        edit(QStringLiteral("Edit_stokno"))->setText(oneStockNo_);
}

// Fills sh_tmp from the listed movements in one of two ways. The carried-over view adds the
// quantities held in balance_, so the balance must be computed first; the plain view follows the
// user's choice about own currency.
void Trs_hrk_F::alt_toplami_hesapla()
{
    const QString own = accounts::ownCurrencySymbol();
    if (carriedOverShown())
        stock::carriedOverSubtotals(view(), balance_.carriedOver(), data_.sh_tmp(), own);
    else
        ui::computeSubtotals(view(), data_.sh_tmp(), stock::movementSubtotalSpec(own), subtotalsInOwnCurrency());
    if (data_.sh_bky3().isActive())
        data_.sh_bky3().last();
}

// Decides what can be clicked for the current list: the cards need a row, grouping also needs its
// hook, and the bulk command needs the purchase invoice screen on top of both. In a one-stock
// report it also moves stok back to the listed stock, which opening a card may have left
// elsewhere.
void Trs_hrk_F::buton_gorunurlukleri()
{
    const bool rows = hasRows();
    card_->setEnabled(rows);
    movement_->setEnabled(rows);
    groupMenu_->setEnabled(rows && bool(hooks_.grouped));
    bulk_->setEnabled(rows && bool(hooks_.grouped) && hooks_.purchaseInvoices);
    if (opening_.oneStock)
        relocateCriterionStock();
}

void Trs_hrk_F::relocateCriterionStock()
{
    const QString stockNo = edit(QStringLiteral("Edit_stokno"))->text();
    if (!stockNo.isEmpty())
        locateStock(stockNo.toDouble());
}

// Moves the shared stok cursor to the stock and returns false when it is not there. The move is
// the point: the card and picker hooks take no stock number, so the position is what tells them
// which stock is meant.
bool Trs_hrk_F::locateStock(const QVariant& stockNo)
{
    return data_.stok().locate(QStringLiteral("AUTO_STOKNO"), {stockNo});
}

// Remembers the last non-empty number for afterClear(), and offers the variant picker only while a
// stock number is given, since the picker works on a single stock.
void Trs_hrk_F::stockCriterionChanged()
{
    const QString stockNo = edit(QStringLiteral("Edit_stokno"))->text();
    if (opening_.oneStock && !stockNo.isEmpty())
        oneStockNo_ = stockNo;
    variantPick_->setVisible(!edit(QStringLiteral("Edit_stokno"))->text().isEmpty());
}

// Matches by field name and not by index, so the two columns are found wherever the layout has put
// them.
void Trs_hrk_F::showRunningColumns(bool shown)
{
    const auto& columns = grid()->columns();
    for (int c = 0; c < int(columns.size()); ++c)
        for (const QString& field : kRunningFields)
            if (columns[std::size_t(c)].field == field)
                grid()->setColumnVisible(c, shown);
}

// Switches the carried-over view on or off; it exists only in a one-stock report. Both directions
// set the tag before anything is recomputed, because the methods called afterwards decide by
// carriedOverShown().
void Trs_hrk_F::oxbutton_devirliGosterClick()
{
    if (!opening_.oneStock)
        return;
    if (!carriedOverShown()) {
        // Puts stok on the listed stock before sh_bky3 is opened further down, as other actions
        // may have moved it.
        relocateCriterionStock();
        carriedButton_->setText(bothLines(QStringLiteral("Deviri"), QStringLiteral("Gizle")));
        carriedButton_->setProperty("tag", 1);
        carriedGrid_->show();
        showRunningColumns(true);
        for (int c : {kSubHesap, kSubInAmount, kSubOutAmount})
            subtotalGrid()->setColumnVisible(c, false);
        subtotalGrid()->setColumnTitle(kSubIn, QStringLiteral("Devir+Top.Giren Miktar"));
        // The tag is already 1 here; with 0 this call would return at once and the subtotals would
        // be computed the plain way. The balance comes first because the subtotals use it.
        miktarlari_devrettirerek_gel();
        alt_toplami_hesapla();
        return;
    }
    carriedGrid_->hide();
    if (data_.sh_bky3().isActive())
        data_.sh_bky3().close();
    data_.source(QStringLiteral("sh_bky3_S")).setEnabled(false);
    carriedButton_->setText(bothLines(QStringLiteral("Devirli"), QStringLiteral("Göster")));
    carriedButton_->setProperty("tag", 0);
    showRunningColumns(false);
    for (int c : {kSubHesap, kSubInAmount, kSubOutAmount})
        subtotalGrid()->setColumnVisible(c, true);
    subtotalGrid()->setColumnTitle(kSubIn, QStringLiteral("Top.Giren Miktar"));
    balance_.clear();
    // Filters again after the view is off and the balance is empty, so afterFilter() skips the
    // balances and refills the subtotals without the carried-over quantities.
    filterClicked();
}

// Recomputes the running balances from the listed movements and the carried-over rows. It does
// nothing while the view is off, which lets afterFilter() call it freely. The source is enabled
// and the table opened before compute(), which reads the rows.
void Trs_hrk_F::miktarlari_devrettirerek_gel()
{
    if (!carriedOverShown())
        return;
    db::Table& rows = data_.sh_bky3();
    data_.source(QStringLiteral("sh_bky3_S")).setEnabled(true);
    if (!rows.isActive())
        rows.open();
    balance_.compute(view(), rows);
    if (!rows.isEmpty())
        rows.last();
    // The totals are produced by callbacks while painting and are not stored in the rows, so a
    // change in balance_ has to be followed by a repaint of both grids.
    grid()->viewport()->update();
    carriedGrid_->viewport()->update();
}

// Asked after a card was opened from the list, since the user may have changed data there. Yes
// runs the whole filter again, not just the subtotals; No and Cancel both leave the list as it is.
void Trs_hrk_F::askToRefresh()
{
    if (ui::messages().question(QStringLiteral("Soru"), QStringLiteral("Alt Toplam Yenilensin Mi?"),
                                ui::Buttons::YesNoCancel)
        == ui::Answer::Yes)
        filtrele();
}

// Puts stok on the current row's stock and opens its card. If the card screen is already up,
// closing the report is enough, because that screen now stands on the stock just located.
// Otherwise the hook opens it, and stok is returned to the criterion's stock at the end.
void Trs_hrk_F::stok_kartini_ac()
{
    if (view().isEmpty())
        return;
    if (locateStock(view().fieldByName("STOKNO").value())) {
        if (ui::isShown(stock::stok_karti_ekrani)) {
            reject(); // back to the card this report was opened from
            return;
        }
        if (hooks_.stockCard) {
            hooks_.stockCard();
            askToRefresh();
        }
    }
    refreshButtons();
    relocateCriterionStock();
}

void Trs_hrk_F::hrkt_kartini_ac()
{
    if (view().isEmpty())
        return;
    // The key is read before any cursor is moved. Both tables must be positioned, the stock first;
    // if the stock is not found, the movement is not looked up and no form opens.
    const QVariant key = view().fieldByName("AUTO_STOKHAREKETNO").value();
    if (locateStock(view().fieldByName("STOKNO").value())
        && data_.s_hrkt().locate(QStringLiteral("AUTO_STOKHAREKETNO"), {key})) {
        if (ui::isShown(stock::stok_hareket_formu_ekrani)) {
            reject();
            return;
        }
        if (hooks_.movementForm) {
            hooks_.movementForm();
            askToRefresh();
        }
    }
    refreshButtons();
}

// Lets the user pick a variant of the criterion's stock and copies its five values into the
// criteria. An empty value in the chosen variant empties its criterion. When the picker is
// cancelled the criteria stay as they are, and the list is filtered again all the same.
void Trs_hrk_F::alt_grup_sec()
{
    const QString stockNo = edit(QStringLiteral("Edit_stokno"))->text();
    if (stockNo.isEmpty()) {
        variantPick_->hide();
        return;
    }
    if (!locateStock(stockNo.toDouble()) || !hooks_.variantPicker)
        return;
    const std::optional<stock::Variant> chosen = hooks_.variantPicker();
    if (chosen) {
        combo(QStringLiteral("ComboBox_depono"))->setEditText(chosen->depono);
        edit(QStringLiteral("Edit_partino"))->setText(chosen->partino);
        combo(QStringLiteral("ComboBox_renk"))->setEditText(chosen->renk);
        edit(QStringLiteral("Edit_renkkodu"))->setText(chosen->renkkodu);
        combo(QStringLiteral("ComboBox_bedenno"))->setEditText(chosen->bedenno);
    }
    filterClicked();
}

// The way back to the variant picker that opened this report: the variant of the current row is
// kept in handedBack_ and the screen closes as accepted. An empty list has no variant to give, so
// the screen stays open.
void Trs_hrk_F::stok_grubunu_getir()
{
    if (view().isEmpty())
        return;
    handedBack_ = stock::variantOf(view());
    accept();
}

// One purchase document per account that has listed movements under the other criteria: the
// accounts are walked in the account view's order, each put into the account criterion in turn.
void Trs_hrk_F::bulkPurchase()
{
    if (!hooks_.grouped || !hooks_.purchaseInvoices)
        return;
    db::Table& accounts = data_.cari_2();
    std::vector<qint64> keys;
    // The keys are collected before the work begins, because filtering and the grouping screen may
    // move the account cursor, and a walk over the live table could then skip or repeat accounts.
    ui::forEachListedRow(accounts, [&] { keys.push_back(accounts.fieldByName("AUTO_CARINO").asInteger()); });
    QLineEdit* account = edit(QStringLiteral("Edit_carino"));
    for (qint64 key : keys) {
        // The account reaches the hook through the filter run: key 57 is written as "57",
        // beforeApply() turns it into account_ = 57, and the grouping is opened with 2, true and
        // 57. A failed run ends the whole walk, and an account without listed movements gets no
        // document.
        account->setText(QString::number(key));
        if (!filtrele())
            break;
        if (!view().isEmpty())
            hooks_.grouped(2, true, account_);
    }
}

// Runs the stock finder and returns whether a stock was chosen, which is then the current row of
// stok_2. Cancelling also forgets the stock chosen earlier; a missing hook changes nothing.
bool Trs_hrk_F::runStockFinder()
{
    if (!hooks_.stockFinder)
        return false;
    const bool chosen = hooks_.stockFinder();
    // One stock: the stock chosen here is the one listed at the next activations.
    opening_.chosenStock =
        chosen ? std::optional<qint64>(data_.stok_2().fieldByName("AUTO_STOKNO").asInteger()) : std::nullopt;
    return chosen;
}

void Trs_hrk_F::findStockCode()
{
    if (runStockFinder())
        edit(QStringLiteral("Edit_stokkodu"))->setText(data_.stok_2().fieldByName("STOKKODU").asString());
}

void Trs_hrk_F::findStockNumber()
{
    if (runStockFinder())
        edit(QStringLiteral("Edit_stokno"))
            ->setText(QString::number(data_.stok_2().fieldByName("AUTO_STOKNO").asInteger()));
    refreshButtons();
}

void Trs_hrk_F::findAccount()
{
    if (hooks_.accountFinder && hooks_.accountFinder())
        edit(QStringLiteral("Edit_carino"))
            ->setText(QString::number(data_.cari_2().fieldByName("AUTO_CARINO").asInteger()));
}

void Trs_hrk_F::showEvent(QShowEvent* event)
{
    // Opened before the base class handles the event, since the base may list the movements there,
    // and the subtotals computed after a listing are written into this table.
    if (!data_.sh_tmp().isActive())
        data_.sh_tmp().open();
    handBackPanel_->setVisible(ui::isShown(stock::stok_detay_ekrani));
    if (handBackPanel_->isVisible()) {
        card_->hide();
        movement_->hide();
    }
    ui::ReportScreen::showEvent(event);
    stockCriterionChanged();
    // A one-stock report does not list by itself at show, so it is done here. The flag makes
    // event() ignore the activation that belongs to this show: show lists, the first activation
    // clears the flag, and the next one lists again.
    if (opening_.oneStock && !activatedAtShow_) {
        activatedAtShow_ = true;
        stock::runReported([this] { formActivate(); });
    }
}

bool Trs_hrk_F::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        // The first activation is the show's, which has listed already.
        if (activatedAtShow_)
            activatedAtShow_ = false;
        else
            stock::runReported([this] { formActivate(); });
    }
    return ui::ReportScreen::event(event);
}

// Brings a one-stock report up to date each time it is activated: fills the stock number from the
// source that applies, then filters once. Other reports return at once, so activating them leaves
// the user's criteria alone.
void Trs_hrk_F::formActivate()
{
    if (!opening_.oneStock)
        return;
    if (auto* title = findChild<QLabel*>(QStringLiteral("Label_baslik")))
        title->setText(kOneStockTitle);
    // Preset before the stock is filled in, so that the single filter run below takes both. The
    // guard keeps the choice from starting a run of its own.
    if (opening_.scrap) {
        const QScopedValueRollback<bool> quiet(presetting_, true);
        setScrapChoice(2);
    }
    QLineEdit* stockNo = edit(QStringLiteral("Edit_stokno"));
    const auto chosenNumber = [](const db::Table& t) {
        return QString::number(t.fieldByName("AUTO_STOKNO").asInteger());
    };
    bool filled = true;
    // The first source that applies wins: the variant picker, then a finished transfer, then an
    // open stock card, then the stock last chosen with the finder. With none of them, filled
    // becomes false and the list stays as it is.
    if (opening_.fromPicker) {
        if (opening_.fromPicker->stockNo != 0)
            stockNo->setText(QString::number(opening_.fromPicker->stockNo));
        const stock::Variant& v = opening_.fromPicker->variant;
        const std::pair<const char*, QString> texts[] = {{"ComboBox_depono", v.depono},
                                                         {"Edit_partino", v.partino},
                                                         {"ComboBox_renk", v.renk},
                                                         {"Edit_renkkodu", v.renkkodu},
                                                         {"ComboBox_bedenno", v.bedenno}};
        // Empty parts of the variant are skipped, so they do not erase a criterion already there.
        // combo() returning null is how a line edit is told from a combo box.
        for (const auto& [name, value] : texts) {
            if (value.isEmpty())
                continue;
            if (QComboBox* c = combo(QLatin1String(name)))
                c->setEditText(value);
            else
                edit(QLatin1String(name))->setText(value);
        }
    } else if (opening_.afterTransfer) {
        // The transferred stock is the one the transfer's finder chose: later activations list it.
        stockNo->setText(chosenNumber(data_.stok_2()));
        // Clearing the flag makes this branch run once. If stok_2 stands on 42, this activation
        // lists 42 and remembers it; a later one finds 42 in chosenStock, even if stok_2 has moved
        // by then.
        opening_.chosenStock = data_.stok_2().fieldByName("AUTO_STOKNO").asInteger();
        opening_.afterTransfer = false;
    } else if (ui::isShown(stock::stok_karti_ekrani)) {
        stockNo->setText(chosenNumber(data_.stok()));
    } else if (opening_.chosenStock) {
        stockNo->setText(QString::number(*opening_.chosenStock));
    } else {
        filled = false;
    }
    if (filled)
        filterClicked();
    // Stops typing but not setText(), so the finder and later activations can still change the
    // stock.
    stockNo->setReadOnly(true);
}

// The common spreadsheet with this report's differences: the list's data two rows below its titles;
// with the carried-over view, the carried-over rows first (titles in row 4, each column at its
// position in that grid) and the list's titles two rows below them; every subtotal column.
ui::ListSheetOptions Trs_hrk_F::exportOptions()
{
    ui::ListSheetOptions options = core::reportSheetOptions(title());
    options.blankRowsAfterHeader = 1;
    db::Table& variants = data_.sh_bky3();
    // With 3 carried-over rows, their titles are in row 4 and the rows in 5 to 7; the list's
    // titles go to 4 + 3 + 2 = 9, which leaves row 8 blank. The blank row set above then puts the
    // list's data in row 11.
    if (carriedOverShown() && variants.isActive())
        options.headerRow = 4 + variants.recordCount() + 2;
    return options;
}

// Returns the step that writes the carried-over rows into the sheet, or nothing when that view is
// off. Its fixed rows, titles in 4 and data from 5, must agree with the header row worked out in
// exportOptions().
ui::ListSheetExtras Trs_hrk_F::exportExtras(const ui::ListSheetOptions& options)
{
    db::Table& variants = data_.sh_bky3();
    if (!carriedOverShown() || !variants.isActive())
        return {};
    // The writer runs this later, so the options are copied into it. The table is held by
    // reference, which holds because it belongs to data_ and not to this function.
    return {[this, options, &variants](platform::Sheet& sheet) {
                const auto& columns = carriedGrid_->columns();
                std::vector<std::pair<int, QString>> titles;
                std::vector<platform::HorizontalAlignment> alignments;
                for (int c = 0; c < int(columns.size()); ++c) {
                    if (carriedGrid_->isColumnHidden(c))
                        continue;
                    // The sheet column is the grid index plus one, hidden columns included: with
                    // RENK hidden, BEDENNO still goes to column 2 and column 1 stays empty. The
                    // loop below subtracts one to get back to the grid column.
                    titles.emplace_back(c + 1, carriedGrid_->model()->headerData(c, Qt::Horizontal).toString());
                    const db::Field* f = variants.findField(columns[std::size_t(c)].field);
                    alignments.push_back(f && f->isNumeric() ? platform::HorizontalAlignment::Right
                                                             : platform::HorizontalAlignment::Left);
                }
                ui::writeTitleRow(sheet, 4, titles, ui::subtotalCaptionFill(), alignments);
                int row = 5;
                ui::forEachListedRow(variants, [&] {
                    for (std::size_t t = 0; t < titles.size(); ++t) {
                        const ui::GridColumn& column = columns[std::size_t(titles[t].first - 1)];
                        platform::CellStyle style;
                        style.bold = true;
                        style.horizontal = alignments[t];
                        // Computed columns have no field to read, so the total is taken from
                        // balance_ and written as a number, not as the text shown in the grid. A
                        // row without a total still gets its cell style.
                        if (column.value) {
                            const auto q = balance_.afterVariant(variants.fieldByName(column.keyField).asInteger());
                            if (q)
                                sheet.setNumber(row, titles[t].first,
                                                column.field == QString::fromLatin1(fields::kVariantCarriedTotal2)
                                                    ? q->second
                                                    : q->first);
                            style.numberFormat = options.numberFormat;
                            sheet.setStyle(row, titles[t].first, style);
                        } else {
                            ui::writeFieldCell(sheet, row, titles[t].first, variants.fieldByName(column.field), options,
                                               style);
                        }
                    }
                    ++row;
                });
            },
            {}};
}

platform::Sheet Trs_hrk_F::exportSheet()
{
    // Worked out once and given to both the list and the extras, so the header row and the
    // carried-over rows above it come from the same count.
    const ui::ListSheetOptions options = exportOptions();
    return ui::listSheet(options, grid()->shownColumns(), view(), &data_.sh_tmp(), subtotalGrid()->shownColumns(),
                         exportExtras(options));
}

void Trs_hrk_F::writeExport(const QString& path)
{
    const ui::ListSheetOptions options = exportOptions();
    ui::writeListSheet(path, options, grid()->columns(), view(), &data_.sh_tmp(), subtotalGrid()->columns(),
                       exportExtras(options));
}

void Trs_hrk_F::exportList()
{
    ui::exportSpreadsheet(title(), [this](const QString& path) { writeExport(path); });
}

// A one-stock report has its own layout, which is told whether the carried-over view is on. Both
// layouts are local objects that own the report being previewed, so each has to live until
// preview() returns.
void Trs_hrk_F::printList()
{
    if (opening_.oneStock) {
        Tys_eht_F layout(data_, carriedOverShown());
        report::preview(layout.report(), this);
    } else {
        Tys_hrk_F layout(data_);
        report::preview(layout.report(), this);
    }
}
