/*
 * Shows the productions in one of three modes: the plain list, the orders alone, or a picker that
 * chooses the order for a new partial production. The constructor registers callbacks with the
 * report screen: the criteria widgets are built once, their drop-down lists are filled before the
 * first listing, and criteria() turns their contents into filter terms when a filter is built.
 * Outside the picker, a finished filter also recomputes the subtotals into ru_tmp, which the
 * subtotal grid, the export and the printout share. Opening a row stores the production in
 * handOff_ and accepts the dialog, so the caller must read the result after closing. The first
 * show needs a filled list in order to stand on the production passed as standOn.
 */
#include "production/forms/Tru_lst_F.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/currency_caption.h"
#include "core/helpers/report_settings.h"
#include "core/rights/rights.h"
#include "core/settings/state_words_global.h"
#include "core/startup/globals.h"
#include "db/data_source.h"
#include "db/table.h"
#include "invoices/forms/invoice_report_criteria.h"
#include "invoices/forms/report_lists.h"
#include "production/forms/Tyu_lst_F.h"
#include "production/list_state.h"
#include "production/report_subtotals.h"
#include "report/output.h"
#include "stock/forms/variant_criteria.h"
#include "stock/stock_state.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"
#include "ui/resize_watch.h"

namespace {

// Starts from the general report options and overrides openEmpty alone. With standOn 0 the setting
// stays as configured; with standOn 57 the list must be filled at opening, since showEvent() looks
// for row 57 in it.
ui::ReportScreen::Options listOptions(core::TData& data, int standOn)
{
    ui::ReportScreen::Options options = core::reportScreenOptions(data);
    // Sent back by the production screen: the list is filled and stands on that production.
    if (standOn >= 1)
        options.openEmpty = false;
    return options;
}

// The state word that marks a production as an order. The modes for orders write it into the state
// box, and criteria() uses the same word(4) to leave orders out, so the two must keep the same
// index.
QString orderWord()
{
    return core::hesap_kelimeleri().word(4);
}

} // namespace

// Called while the base class is still being constructed, so it gets the mode as an argument and
// must not depend on members such as mode_. List leaves the switch and takes the final return.
QString Tru_lst_F::titleOf(Mode mode)
{
    switch (mode) {
    case Mode::Orders: return QStringLiteral("ÜRETİM SİPARİŞLERİ LİSTESİ");
    case Mode::Picker: return QStringLiteral("ÜRETİM SİPARİŞİNİ SEÇİNİZ..");
    case Mode::List: break;
    }
    return QStringLiteral("ÜRETİM LİSTESİ");
}

Tru_lst_F::Tru_lst_F(core::TData& data, Mode mode, Hooks hooks, int standOn, QWidget* parent)
    : ui::ReportScreen(titleOf(mode), data.uretim(), data.source(QStringLiteral("uretim_S")),
                       listOptions(data, standOn), parent),
      data_(data), mode_(mode), hooks_(std::move(hooks)), standOn_(standOn), ownSymbol_(accounts::ownCurrencySymbol())
{
    setObjectName(QStringLiteral("ru_lst_F"));
    setShownName(stock::uretim_listesi_ekrani);
    // ru_tmp must be open before the subtotals are shown or written. It belongs to the data module
    // and may already be active, hence the check; the destructor closes it again.
    if (!data_.ru_tmp().isActive())
        data_.ru_tmp().open();
    buildColumns();
    setSortItems({{QStringLiteral("Auto.No"), QString()},
                  {QStringLiteral("Üretim No"), QStringLiteral("i_u_ur_no")},
                  {QStringLiteral("Üretim Kodu"), QStringLiteral("i_u_ur_kodu")},
                  {QStringLiteral("Üretim Tarihi"), QStringLiteral("i_u_ur_tarihi")},
                  {QStringLiteral("Üretim Saati"), QStringLiteral("i_u_ur_saati")},
                  {QStringLiteral("Emir Tarihi"), QStringLiteral("i_u_emir_tar")},
                  {QStringLiteral("Bitiş Tarihi"), QStringLiteral("i_u_ur_bitis_tar")},
                  {QStringLiteral("Stok Auto.No"), QStringLiteral("i_u_ur_stokno")},
                  {QStringLiteral("Evrak No"), QStringLiteral("i_u_evrak_no")},
                  {QStringLiteral("Grubu"), QStringLiteral("i_u_ur_grubu")},
                  {QStringLiteral("Özel Kod1"), QStringLiteral("i_u_ur_ozkod1")},
                  {QStringLiteral("Özel Kod2"), QStringLiteral("i_u_ur_ozkod2")}},
                 3);
    buildCriteria();
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    // The drop-down lists are read from their tables when the first listing is made, not in the
    // constructor, so the widgets created by buildCriteria() must already exist by then.
    setBeforeFirstList([this] { fillLists(); });
    // The orders' modes keep the state box on the order word.
    setAfterClear([this] {
        if (mode_ != Mode::List)
            combo(QStringLiteral("ComboBox_hesap"))->setEditText(orderWord());
    });

    // The picker has no subtotal grid and no recalculation after a filter. applySubtotalLayout(),
    // exportList() and printList() depend on this and must treat the picker separately too.
    if (mode_ != Mode::Picker) {
        setAfterFilter([this] { alt_toplami_hesapla(); });
        const auto sub = [this](const char* f, const QString& title, int width = 150) {
            return ui::GridColumn{QLatin1String(f), title, width};
        };
        // applySubtotalLayout() addresses these columns by position: 0 is the currency, 1 the
        // subtotal, 2 its equivalent in the own currency. Reordering them here means changing the
        // indexes there. The callback adjusts the columns first and then refills ru_tmp for the
        // chosen currency view.
        enableSubtotals(data_.source(QStringLiteral("ru_tmp_S")),
                        {sub("HESAP", QStringLiteral(" HESAP"), 60),
                         sub("ALIS_TUTARLARI_TOPLAMI", QStringLiteral("GENEL MALİYETLER ALT TOPLAMI")),
                         sub("ALIS_KPB_KARSILIGI", QStringLiteral("ALT TOPLAM %1 KARŞILIĞI").arg(ownSymbol_))},
                        [this] {
                            applySubtotalLayout();
                            alt_toplami_hesapla();
                        });
        // The column widths are worked out from the grid's width, so they have to be set anew when
        // it changes.
        ui::whenResized(subtotalGrid(), [this] { applySubtotalLayout(); });
    }

    open_ = addActionButton(QStringLiteral("Ü&retim"), QStringLiteral("uretimini_ac"), QStringLiteral("Üretimini Aç"));
    stock_ = addActionButton(QStringLiteral("St&ok Kartı"), QStringLiteral("SpeedButton_stkarti"),
                             QStringLiteral("Stok Kartını Aç (F10)"));
    if (mode_ == Mode::Picker) {
        open_->setText(QStringLiteral("Yeni Parçalı\nÜretim Oluştur"));
        open_->setToolTip(QStringLiteral("Seçili Siparişin, Yeni Parçalı Üretimini Oluştur"));
        QFont bold = open_->font();
        bold.setBold(true);
        open_->setFont(bold);
        // The size hint depends on the two-line text and the bold font, so the height is taken
        // after both are set.
        open_->setMinimumHeight(open_->sizeHint().height() + 40);
        open_->setStyleSheet(QStringLiteral("QPushButton { background: #ffe8a0; }"));
        // This mark is what uretimini_ac() reads to tell a request for a partial production from
        // plain opening. Without it the picker would hand over an ordinary production.
        open_->setProperty("Tag", 1);
    }
    connect(open_, &QPushButton::clicked, this, [this] { uretimini_ac(); });
    connect(stock_, &QPushButton::clicked, this, [this] { stok_kartini_ac(); });
    setDoubleClickButton(open_);
    // A shortcut does not pass through the button, so the disabled state has to be checked here as
    // well.
    bindKey(QKeySequence(Qt::Key_F10), [this] {
        if (stock_->isEnabled())
            stok_kartini_ac();
    });
    // F9 does the same as the pick button beside the stock number: a stock chosen in the finder
    // goes into Edit_stokno, from where criteria() takes it.
    bindKey(QKeySequence(Qt::Key_F9),
            [this] { invoices::takeFoundStock(data_, hooks_.stockFinder, edit(QStringLiteral("Edit_stokno"))); });
    // Both actions work on the current row, so an empty list disables them. The methods still
    // check for themselves, because they are public entry points or can be reached by key.
    setButtonRule([this](bool hasRows) {
        open_->setEnabled(hasRows);
        stock_->setEnabled(hasRows);
    });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
}

// An exception leaving a destructor would end the program, so a failure while closing ru_tmp is
// swallowed.
Tru_lst_F::~Tru_lst_F()
{
    try {
        if (data_.ru_tmp().isActive())
            data_.ru_tmp().close();
    } catch (...) {
    }
}

void Tru_lst_F::buildColumns()
{
    auto col = [](const char* f, const QString& title, int width = 90, bool visible = true) {
        // "Kpb" in a list title gives way to a blank: the amounts are the own currency's.
        return ui::GridColumn{QLatin1String(f), core::kpb_yerine_simge_yaz(title, QString()), width, visible};
    };
    // KPB_SIMGE appears twice on purpose of position: once after the unit cost and once after the
    // total cost, giving each amount its currency. HESAP is also there twice; the second one is
    // hidden on the screen but still reaches the spreadsheet, because exportList() asks for hidden
    // columns.
    setColumns({
        col("HESAP", QStringLiteral("Üretim Durumu"), 85),
        col("FASON_URETIM", QStringLiteral("Fason Mu?"), 72),
        col("FASONCU_TIC_UNVAN", QStringLiteral("Fasoncu Ünvanı"), 140),
        col("UR_EVRAKNO", QStringLiteral(" Sipariş No"), 80),
        col("UR_TARIHI", QStringLiteral(" Üretim Tarihi"), 80),
        col("UR_SAATI", QStringLiteral(" Üretim Saati"), 70),
        col("UR_STOKCINSI", QStringLiteral(" Üretilen Ürün Adı"), 180),
        col("UR_STOKMIKTARI", QStringLiteral(" Üretilen Miktar"), 90),
        col("UR_STOKBIRIMI", QStringLiteral(" Birimi"), 55),
        col("UR_KPB_BIRIMMALIYET", QStringLiteral(" Üretim Birim Maliyeti "), 110),
        col("KPB_SIMGE", QStringLiteral("P.Birimi"), 50),
        col("UR_KPB_GENELMALIYET", QStringLiteral(" Üretim Genel Maliyeti "), 110),
        col("KPB_SIMGE", QStringLiteral("P.Birimi"), 50),
        col("UR_EMIR_TARIHI", QStringLiteral(" Ür.Emir Tarihi"), 80),
        col("DEPONO", QStringLiteral("Depo No"), 70),
        col("RENK", QStringLiteral("Renk"), 60),
        col("BEDENNO", QStringLiteral("Beden No"), 60),
        col("RENKKODU", QStringLiteral("Renk Kodu"), 70),
        col("PARTINO", QStringLiteral("Parti No"), 70),
        col("UR_KODU", QStringLiteral(" Üretimin Kodu"), 90),
        col("UR_NO", QStringLiteral(" Üretim No"), 80),
        col("UR_BITIS_TARIHI", QStringLiteral(" Ür.Bitiş Tarihi"), 80),
        col("UR_DVZ_GENELMALIYET", QStringLiteral("Üretim Genel Maliyeti (Döviz)"), 120),
        col("DVZ_SIMGE", QStringLiteral("Dvz.Smg"), 50),
        col("C_HESAP", QStringLiteral("Hesap"), 45),
        col("HESAP", QStringLiteral(" Ür.Hesabı"), 70, false),
        col("UR_GRUBU", QStringLiteral(" Grubu"), 90),
        col("UR_OZKOD1", QStringLiteral(" Özel Kod 1"), 80),
        col("UR_OZKOD2", QStringLiteral(" Özel Kod 2"), 80),
        col("MUHASEBELENDI", QStringLiteral(" Muhasebelendi Mi?"), 100),
        col("AUTO_URNO", QStringLiteral("Auto.Ürtm.No"), 70),
    });
}

// The object names given here are the keys by which criteria(), fillLists() and the finders look
// the widgets up again. Renaming one means renaming it in those places too.
void Tru_lst_F::buildCriteria()
{
    auto text = [](const char* name, int length) { return ui::textCriterion(QLatin1String(name), length); };
    auto digits = [](const char* name, int length) { return ui::digitsCriterion(QLatin1String(name), length); };
    auto comboOf = [](const char* name, int length, const QStringList& items = {}) {
        return ui::comboCriterion(QLatin1String(name), true, length, items);
    };
    QWidget* stockBox = ui::withPickButton(
        text("Edit_stokno", 10), QStringLiteral("BitBtn_caribul"), QStringLiteral("Stok Bul (F9)"), this,
        [this] { invoices::takeFoundStock(data_, hooks_.stockFinder, edit(QStringLiteral("Edit_stokno"))); });
    QWidget* subcontractorBox = ui::withPickButton(
        text("Edit_fasoncu", 10), QStringLiteral("BitBtn_fasoncu"), QStringLiteral("Fasoncu Seç"), this,
        [this] { invoices::takeFoundAccount(data_, hooks_.accountFinder, edit(QStringLiteral("Edit_fasoncu"))); });
    // The state word fits the field; a longer limit than the six characters typed lets the
    // completed word be chosen from the list.
    QComboBox* state = comboOf("ComboBox_hesap", 15);
    // A change of the state text, typed or set by code, updates the two check boxes at once,
    // before a new filter is run.
    connect(state, &QComboBox::editTextChanged, this, [this] { showStateChecks(); });

    hideOrders_ = new QCheckBox(QStringLiteral("Siparişleri Gösterme"));
    hideOrders_->setObjectName(QStringLiteral("CheckBox_siparis"));
    hideOrders_->setChecked(true);
    hideQuotes_ = new QCheckBox(QStringLiteral("Teklifleri Gösterme"));
    hideQuotes_->setObjectName(QStringLiteral("CheckBox_teklif"));
    // The connection is to clicked, which Qt does not emit for setChecked(). A user's click
    // therefore filters immediately, while showEvent() can change the box in code and decide
    // itself when to filter.
    for (QCheckBox* box : {hideOrders_, hideQuotes_}) {
        box->setProperty("kvKeptByShowAll", true);
        connect(box, &QCheckBox::clicked, this, [this] { filterClicked(); });
    }

    const struct {
        const char* caption;
        QWidget* widget;
        const char* label;
    } conditions[] = {
        {"Auto Ür.No", digits("Edit_urno", 10), nullptr},
        {"Üretim No", digits("Edit_ur_no", 20), nullptr},
        {"Üretim Kodu", text("Edit_ur_kodu", 20), nullptr},
        {"Üretilen Stok No", stockBox, nullptr},
        {"Üretim Durumu", state, nullptr},
        {"Sipariş No", text("Edit_evrak_no", 20), nullptr},
        {"Üretim Grubu", comboOf("ComboBox_grubu", 20), nullptr},
        {"Özel Kod 1", text("Edit_ozkod1", 20), nullptr},
        {"Özel Kod 2", text("Edit_ozkod2", 20), nullptr},
        {"Muhasebelendi mi?", comboOf("ComboBox_muhasebelendi", 5, {QStringLiteral("Evet"), QStringLiteral("Hayır")}),
         nullptr},
        {"Üretici", comboOf("ComboBox_uretici", 7, {QStringLiteral("Fasoncu"), QStringLiteral("İşyeri")}), nullptr},
        {"Fasoncu Seç", subcontractorBox, nullptr},
        {"Hesap", comboOf("ComboBox_c_hesap", 3, {QStringLiteral("Dvz"), QStringLiteral("Kpb")}), nullptr},
        {"Dvz.Smg", comboOf("ComboBox_dvz_smg", 4), nullptr},
        {"Depo No", comboOf("ComboBox_depono", 5), "StaticText_depono"},
        {"Beden No", comboOf("ComboBox_bedenno", 3), "StaticText_bedenno"},
        {"Renk", comboOf("ComboBox_renk", 4), "StaticText_renk"},
        {"Renk Kodu", digits("Edit_renkkodu", 20), "StaticText_renkkodu"},
        {"Parti No", digits("Edit_partino", 20), "StaticText_partino"},
    };
    // Conditions: six rows in two columns of the first group, the rest in the second group with
    // the two check boxes.
    int i = 0;
    // Entries 0 to 11 fill the first group and the rest the second, down the rows first. Entry 7
    // goes to row 7 % 6 = 1, column 7 / 6 = 1. The last one, entry 18, has slot 6 and lands in row
    // 0, column 1.
    for (const auto& c : conditions) {
        const int group = i < 12 ? 0 : 1;
        const int slot = i < 12 ? i : i - 12;
        const QString caption = QString::fromUtf8(c.caption);
        addCriterion(group, caption, c.widget, nullptr, slot % 6, slot / 6);
        if (c.label)
            ui::nameCriterionCaption(criteriaGroup(group), caption, QLatin1String(c.label));
        criteriaGroup(group)->setVerticalSpacing(1);
        ++i;
    }
    // The check boxes take rows 1 and 2 below the last condition in the second column. One more
    // condition would get slot 7, which is row 1, column 1, so the boxes would have to move down.
    addCriterion(1, QString(), hideOrders_, nullptr, 1, 1);
    addCriterion(1, QString(), hideQuotes_, nullptr, 2, 1);

    // Ranges: three rows in two columns of the third group.
    auto amount = [](const char* name, const char* hint) {
        return ui::amountCriterion(QLatin1String(name), QString::fromUtf8(hint));
    };
    auto date = [](const char* name) { return ui::dateCriterion(QLatin1String(name)); };
    addCriterion(2, QStringLiteral("Kpb Genel Toplam Aralığı"),
                 amount("CurrencyEdit_kpb1", "Belirtilen Tutardan İtibaren.."),
                 amount("CurrencyEdit_kpb2", "Belirtilen Tutara Kadar.."), 0, 0);
    addCriterion(2, QStringLiteral("Dvz. Genel Toplam Aralığı"),
                 amount("CurrencyEdit_dvz1", "Belirtilen Tutardan İtibaren.."),
                 amount("CurrencyEdit_dvz2", "Belirtilen Tutara Kadar.."), 1, 0);
    addCriterion(2, QStringLiteral("Üretim Tarih Aralığı"), date("DateEdit_ur_tar1"), date("DateEdit_ur_tar2"), 2, 0);
    addCriterion(2, QStringLiteral("Üretim Saat Aralığı"), ui::timeCriterion(QStringLiteral("MaskEdit_ur_saat1")),
                 ui::timeCriterion(QStringLiteral("MaskEdit_ur_saat2")), 0, 1);
    addCriterion(2, QStringLiteral("Üretim Emir  Tarih Aralığı"), date("DateEdit_emir_tar1"),
                 date("DateEdit_emir_tar2"), 1, 1);
    addCriterion(2, QStringLiteral("Üretim Bitiş Tarihi Aralığı"), date("DateEdit_bitis_tar1"),
                 date("DateEdit_bitis_tar2"), 2, 1);

    // In the modes for orders the state is fixed: the box holds the order word and cannot be
    // edited, so criteria() narrows the list to orders through the ordinary HESAP condition.
    if (mode_ != Mode::List) {
        state->setEditText(orderWord());
        state->setEnabled(false);
    }
    // Sets the starting visibility explicitly, since in the plain list no text change has
    // triggered it.
    showStateChecks();
}

void Tru_lst_F::fillLists()
{
    QComboBox* state = combo(QStringLiteral("ComboBox_hesap"));
    ui::refillCombo(state, production::listStateItems(), true);
    ui::refillCombo(combo(QStringLiteral("ComboBox_grubu")), invoices::columnTexts(data_.u_grup(), "ADI"));
    ui::refillCombo(combo(QStringLiteral("ComboBox_dvz_smg")), invoices::columnTexts(data_.dvz_brm_2(), "SIMGESI"));
    stock::fillVariantLists(*this, data_);
    stock::applyVariantCaptions(*this, {grid()});
    // Written again after the refill, so that the box ends on the order word whatever the refill
    // leaves in it. Otherwise the first listing could lose its restriction to orders.
    if (mode_ != Mode::List)
        state->setEditText(orderWord());
    showStateChecks();
}

void Tru_lst_F::showStateChecks()
{
    // The two boxes stand for "no state chosen" in the plain list only.
    const QComboBox* state = combo(QStringLiteral("ComboBox_hesap"));
    // Once a state is chosen, it decides alone what is listed, and the boxes disappear. The same
    // condition is repeated in criteria(); both must be changed together.
    const bool shown = mode_ == Mode::List && state && state->currentText().isEmpty();
    // The pointers are checked because this can be called while buildCriteria() is still creating
    // the widgets.
    if (hideOrders_)
        hideOrders_->setVisible(shown);
    if (hideQuotes_)
        hideQuotes_->setVisible(shown);
}

// Translates the criteria widgets into filter terms on the columns of the production table. Codes
// and names that may be typed in part use prefix(), while keys and variant values use exact().
void Tru_lst_F::criteria(ui::CriteriaBuilder& b)
{
    auto text = [this](const char* name) { return edit(QLatin1String(name))->text(); };
    auto comboText = [this](const char* name) { return combo(QLatin1String(name))->currentText(); };
    auto word = [this](const char* name, const QString& yes, const QString& no) {
        return ui::shownComboWord(combo(QLatin1String(name)), yes, no);
    };
    const core::StateWords& words = core::hesap_kelimeleri();
    b.exact(QStringLiteral("AUTO_URNO"), text("Edit_urno"));
    b.prefix(QStringLiteral("UR_NO"), text("Edit_ur_no"));
    b.prefix(QStringLiteral("UR_KODU"), text("Edit_ur_kodu"));
    b.exact(QStringLiteral("UR_STOKAUTONO"), text("Edit_stokno"));
    {
        // A partly typed state is completed to a state word, and the completed word is put back
        // into the box so that the user sees what was filtered. It is written just when it
        // differs, which avoids a needless change signal.
        QComboBox* state = combo(QStringLiteral("ComboBox_hesap"));
        const QString chosen = production::listStateWord(state->currentText());
        if (chosen != state->currentText())
            state->setEditText(chosen);
        b.exact(QStringLiteral("HESAP"), chosen);
    }
    showStateChecks();
    using Op = db::FilterTerm::Op;
    // Evaluated after the state has been completed. It tests the mode and text instead of the
    // boxes' isVisible(), which is false in Qt as long as the window itself is not shown, as may
    // be the case for the first listing.
    const bool checksShown = mode_ == Mode::List && comboText("ComboBox_hesap").isEmpty();
    // The condition is given twice, as filter text and as a structured term. Both forms must
    // express the same thing; this holds for the other fixed() calls as well.
    if (checksShown && hideOrders_->isChecked())
        b.fixed(QStringLiteral("HESAP<>'%1'").arg(words.word(4)),
                {{QStringLiteral("HESAP"), Op::NotEqual, words.word(4)}});
    if (checksShown && hideQuotes_->isChecked())
        b.fixed(QStringLiteral("HESAP<>'%1'").arg(words.word(3)),
                {{QStringLiteral("HESAP"), Op::NotEqual, words.word(3)}});
    b.prefix(QStringLiteral("UR_EVRAKNO"), text("Edit_evrak_no"));
    b.prefix(QStringLiteral("UR_GRUBU"), comboText("ComboBox_grubu"));
    b.prefix(QStringLiteral("UR_OZKOD1"), text("Edit_ozkod1"));
    b.prefix(QStringLiteral("UR_OZKOD2"), text("Edit_ozkod2"));
    b.prefix(QStringLiteral("RENKKODU"), text("Edit_renkkodu"));
    b.prefix(QStringLiteral("PARTINO"), text("Edit_partino"));
    b.boolean(QStringLiteral("MUHASEBELENDI"),
              word("ComboBox_muhasebelendi", QStringLiteral("Evet"), QStringLiteral("Hayır")));
    // The result has three outcomes: true for a subcontractor, false for the own workplace, and no
    // value when neither is chosen, in which case no condition is added.
    if (const std::optional<bool> subcontracted =
            word("ComboBox_uretici", QStringLiteral("Fasoncu"), QStringLiteral("İşyeri"))) {
        if (*subcontracted)
            b.fixed(QStringLiteral("FASON_URETIM='True'"), {{QStringLiteral("FASON_URETIM"), Op::Equal, true}});
        else
            b.fixed(QStringLiteral("FASON_URETIM<>'True'"), {{QStringLiteral("FASON_URETIM"), Op::NotEqual, true}});
    }
    b.exact(QStringLiteral("FASONCU_AUTO_NO"), text("Edit_fasoncu"));
    b.boolean(QStringLiteral("C_HESAP"), word("ComboBox_c_hesap", QStringLiteral("Dvz"), QStringLiteral("Kpb")));
    b.prefix(QStringLiteral("DVZ_SIMGE"), comboText("ComboBox_dvz_smg"));
    b.exact(QStringLiteral("DEPONO"), comboText("ComboBox_depono"));
    b.exact(QStringLiteral("BEDENNO"), comboText("ComboBox_bedenno"));
    b.exact(QStringLiteral("RENK"), comboText("ComboBox_renk"));
    auto amount = [this](const char* name) { return ui::ReportScreen::amountValue(edit(QLatin1String(name))); };
    b.amountRange(QStringLiteral("UR_KPB_GENELMALIYET"), amount("CurrencyEdit_kpb1"), amount("CurrencyEdit_kpb2"));
    b.amountRange(QStringLiteral("UR_DVZ_GENELMALIYET"), amount("CurrencyEdit_dvz1"), amount("CurrencyEdit_dvz2"));
    b.dateRange(QStringLiteral("UR_TARIHI"), text("DateEdit_ur_tar1"), text("DateEdit_ur_tar2"));
    b.timeRange(QStringLiteral("UR_SAATI"), text("MaskEdit_ur_saat1"), text("MaskEdit_ur_saat2"));
    b.dateRange(QStringLiteral("UR_EMIR_TARIHI"), text("DateEdit_emir_tar1"), text("DateEdit_emir_tar2"));
    b.dateRange(QStringLiteral("UR_BITIS_TARIHI"), text("DateEdit_bitis_tar1"), text("DateEdit_bitis_tar2"));
}

// Computes the subtotals from the rows in view() and stores them in ru_tmp. It runs after a filter
// and after a switch of the currency view, so the stored figures follow both.
void Tru_lst_F::alt_toplami_hesapla()
{
    production::writeProductionSubtotals(
        data_.ru_tmp(), production::productionListSubtotals(view(), ownSymbol_, subtotalsInOwnCurrency()));
}

void Tru_lst_F::applySubtotalLayout()
{
    ui::DbGrid* g = subtotalGrid();
    // showEvent() calls this in the picker too, where subtotals were not enabled.
    if (!g)
        return;
    const bool own = subtotalsInOwnCurrency();
    // The amount columns share the width left after 90 pixels, with a floor of 60. A grid 500 wide
    // leaves 410: one column of 410 in the own currency, otherwise two of 205. At 120 the rest
    // would be 30, so 60 is used and split into 30 and 30.
    const int room = std::max(60, g->width() - 90);
    // With subtotals already in the own currency, the column with the equivalent would add
    // nothing, so it is hidden and its room goes to column 1.
    g->setColumnVisible(2, !own);
    if (own) {
        g->setColumnWidth(1, room);
    } else {
        g->setColumnWidth(1, room / 2);
        g->setColumnWidth(2, room / 2);
    }
}

void Tru_lst_F::showEvent(QShowEvent* event)
{
    // Covers a table that was closed after the constructor opened it; the base class may need it
    // while showing the screen.
    if (!data_.ru_tmp().isActive())
        data_.ru_tmp().open();
    ui::ReportScreen::showEvent(event);
    // Standing on the wanted production happens at the first show alone. A later show leaves the
    // user's row and check boxes as they are.
    if (!locatedAtShow_) {
        locatedAtShow_ = true;
        applySubtotalLayout();
        const int wanted = standOn_;
        // The order of the tests matters: locate() runs just on an active list with a wanted
        // number, and when it succeeds it has already moved to the row, so nothing further is
        // needed. The retry with orders applies to the plain list while orders are hidden.
        if (wanted > 0 && view().isActive() && !view().locate(QStringLiteral("AUTO_URNO"), {wanted})
            && mode_ == Mode::List && hideOrders_->isChecked()) {
            // An order sent back from the production screen is listed with the orders shown.
            hideOrders_->setChecked(false);
            // setChecked() does not filter by itself, so the list is rebuilt explicitly. If the
            // production is still not found, orders were not the reason, and the box and the list
            // go back to their former state.
            if (filtrele() && !view().locate(QStringLiteral("AUTO_URNO"), {wanted})) {
                hideOrders_->setChecked(true);
                filtrele();
            }
        }
        // Starts with an empty result, so closing the screen without opening a row hands nothing
        // over.
        handOff_ = {};
    }
}

// Leaves the current row as the screen's result and closes. UR_TURU decides the target: true means
// a production, false a split. For production 57 the plain list hands over Production with 57; the
// picker hands over the same with partialProduction set.
void Tru_lst_F::uretimini_ac()
{
    if (!open_->isEnabled() || view().isEmpty())
        return;
    const bool production = view().fieldByName("UR_TURU").asBoolean();
    const bool picker = open_->property("Tag").toInt() == 1;
    if (picker && !production) {
        // A split has no production screen: nothing opens and no partial production is asked for.
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("Parçalama Kayıtlarından Parçalı Üretim Oluşturulamaz.\r\r"
                                              "Lütfen, Bir Üretim Siparişi Seçiniz.."));
        return;
    }
    // The result must be complete before accept(), which ends the dialog. A null key is handed
    // over as 0.
    const db::Field& key = view().fieldByName("AUTO_URNO");
    handOff_ = {production ? core::ProductionHandOff::Production : core::ProductionHandOff::ProductionSplit,
                {.production = key.isNull() ? 0 : int(key.asInteger()), .partialProduction = picker}};
    accept();
}

void Tru_lst_F::stok_kartini_ac()
{
    if (!stock_->isEnabled() || view().isEmpty())
        return;
    // The right to see the stock menu is checked before the stock table is moved, so a refused
    // user changes nothing.
    if (!core::hasRight(QStringLiteral("S_G"))) {
        ui::messages().warning(QStringLiteral("YETKİNİZ YOK!"),
                               QStringLiteral("Stok Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
        return;
    }
    // locate() makes the row's stock the current one in data_.stok(), and this must come before
    // the hook, which takes no argument. When the stock is not found, no card is opened.
    if (data_.stok().locate(QStringLiteral("AUTO_STOKNO"), {view().fieldByName("UR_STOKAUTONO").value()})
        && hooks_.stockCard)
        hooks_.stockCard();
    refreshButtons();
}

void Tru_lst_F::exportList()
{
    // Every column of the list and of the subtotals, the hidden ones too.
    ui::ListSheetOptions options = core::reportSheetOptions(title());
    options.hiddenColumnsToo = true;
    // The picker does not compute subtotals and has no grid for them, so its sheet gets the list
    // alone.
    if (mode_ == Mode::Picker)
        ui::openListInSpreadsheet(title(), options, grid()->shownColumns(), view());
    else
        ui::openListInSpreadsheet(title(), options, grid()->shownColumns(), view(), &data_.ru_tmp(),
                                  subtotalGrid()->shownColumns());
}

void Tru_lst_F::printList()
{
    // The button stays disabled during the preview, so a second print cannot be started from it.
    printButton()->setEnabled(false);
    {
        // The short-circuit keeps the picker from passing on a currency choice for subtotals it
        // does not have. The inner block keeps the layout alive through the preview and destroys
        // it before the button is enabled again.
        const bool subtotals = mode_ != Mode::Picker;
        Tyu_lst_F layout(data_, title(), subtotals, subtotals && subtotalsInOwnCurrency());
        report::preview(layout.report(), this);
    }
    printButton()->setEnabled(true);
}
