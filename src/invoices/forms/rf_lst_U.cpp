/*
 * Configures ui::ReportScreen as a list of invoice headers with per-currency totals in the work
 * table rf_tmp. The constructor builds the widgets and registers callbacks: lists are filled
 * before the first listing, criteria() produces the filter, and the totals are recalculated after
 * each filtering. The first showEvent() completes what needs a visible, filled screen, namely the
 * subtotal widths and the position on a requested invoice. The screen's result is handOff_, which
 * faturasini_ac() fills before it closes the screen. The work table is opened by the constructor
 * or on showing and closed by the destructor.
 */
#include "invoices/forms/rf_lst_U.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <optional>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/currency_caption.h"
#include "core/helpers/report_settings.h"
#include "core/settings/program_options.h"
#include "db/data_source.h"
#include "db/table.h"
#include "invoices/field_names.h"
#include "invoices/forms/invoice_report_criteria.h"
#include "invoices/forms/line_report_commands.h"
#include "invoices/forms/report_lists.h"
#include "invoices/forms/yf_lst_U.h"
#include "invoices/instalment_invoices.h"
#include "invoices/invoice_list_subtotals.h"
#include "platform/xlsx_writer.h"
#include "report/output.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"
#include "ui/resize_watch.h"

namespace fields = invoices::fields;

namespace {

const QString kTitle = QStringLiteral("FATURA LİSTESİ");

// A free function because the base class needs the options in the constructor's initializer list,
// before this class's own members exist. With the default invoice number 0, the user's "open
// empty" setting is left as it is.
ui::ReportScreen::Options listOptions(core::TData& data, double invoiceToShow)
{
    ui::ReportScreen::Options options = core::reportScreenOptions(data);
    // An invoice handed over is shown in a filled list.
    if (invoiceToShow >= 1)
        options.openEmpty = false;
    return options;
}

} // namespace

// The order of the steps matters: rf_tmp is open before anything can write totals to it, and both
// action buttons exist before the key bindings and the button rule that dereference them are
// registered.
Trf_lst_F::Trf_lst_F(core::TData& data, Hooks hooks, QWidget* parent, double invoiceToShow)
    : ui::ReportScreen(kTitle, data.fatura(), data.source(QStringLiteral("fatura_S")), listOptions(data, invoiceToShow),
                       parent),
      data_(data), hooks_(std::move(hooks)), ownSymbol_(accounts::ownCurrencySymbol()), invoiceToShow_(invoiceToShow)
{
    setObjectName(QStringLiteral("rf_lst_F"));
    // The table belongs to the shared data object and may already be open, hence the test;
    // showEvent() repeats it in case the table was closed in between.
    if (!data_.rf_tmp().isActive())
        data_.rf_tmp().open();
    buildColumns();
    setSortItems({{QStringLiteral("Auto.No"), QString()},
                  {QStringLiteral("Fatura No"), QStringLiteral("i_fat_no")},
                  {QStringLiteral("Fatura Kodu"), QStringLiteral("i_fat_kodu")},
                  {QStringLiteral("Fatura Tarihi"), QStringLiteral("i_fat_tar")},
                  {QStringLiteral("Fatura Saati"), QStringLiteral("i_fat_saat")},
                  {QStringLiteral("İrsaliye Tarihi"), QStringLiteral("i_irs_tar")},
                  {QStringLiteral("Vade Tarihi"), QStringLiteral("i_vade_tar")},
                  {QStringLiteral("Cari Auto.No"), QStringLiteral("i_carino")},
                  {QStringLiteral("Fatura Hesabı"), QStringLiteral("i_hesap")},
                  {QStringLiteral("Fatura Karşılığı"), QStringLiteral("i_isl_tur")},
                  {QStringLiteral("Evrak No"), QStringLiteral("i_evrak_no")},
                  {QStringLiteral("Grubu"), QStringLiteral("i_grubu")},
                  {QStringLiteral("Özel Kod1"), QStringLiteral("i_ozkod1")},
                  {QStringLiteral("Özel Kod2"), QStringLiteral("i_ozkod2")}},
                 3);
    buildCriteria();
    // The builder callback reads the widgets at the time of filtering, so it picks up whatever the
    // user has entered by then.
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    setBeforeFirstList([this] { fillLists(); });
    // Keeps rf_tmp in step with the list: a changed filter changes the rows, and the totals are
    // sums over exactly those rows.
    setAfterFilter([this] { alt_toplami_hesapla(); });

    const auto sub = [this](const char* f, const QString& title, int width = 110) {
        return ui::GridColumn{QLatin1String(f), core::kpb_yerine_simge_yaz(title, ownSymbol_), width};
    };
    // Positions matter again: applySubtotalLayout() decides by index which columns show, from
    // HESAP at 0 to the deferred share at 8. The callback at the end lays out the columns and
    // recalculates, because both the visible columns and the amounts depend on the currency mode.
    enableSubtotals(data_.source(QStringLiteral("rf_tmp_S")),
                    {sub("HESAP", QStringLiteral(" Hesap"), 60),
                     sub("ALIS_TUTARLARI_TOPLAMI", QStringLiteral("Alış Tutarları Toplamı")),
                     sub("SATIS_TUTARLARI_TOPLAMI", QStringLiteral("Satış Tutarları Toplamı")),
                     sub("ALIS_KPB_KARSILIGI", QStringLiteral("Alış Tutarları Kpb. Karşılığı")),
                     sub("SATIS_KPB_KARSILIGI", QStringLiteral("Satış Tutarları Kpb. Karşılığı")),
                     sub(fields::kListPurchaseVat, QStringLiteral("Alış KDV'leri Kpb.Toplamı")),
                     sub(fields::kListSalesVat, QStringLiteral("Satış KDV'leri Kpb.Toplamı")),
                     sub(fields::kListCashShare, QStringLiteral("Nakit % Kpb. Alt Toplamı")),
                     sub(fields::kListCreditShare, QStringLiteral("Vadeli % Kpb. Alt Toplamı"))},
                    [this] {
                        applySubtotalLayout();
                        alt_toplami_hesapla();
                    });
    // The column widths are fixed pixel numbers derived from the grid's width, so they must be
    // worked out anew whenever that width changes.
    ui::whenResized(subtotalGrid(), [this] { applySubtotalLayout(); });

    invoice_ =
        addActionButton(QStringLiteral("F&atura"), QStringLiteral("faturasini_ac"), QStringLiteral("Faturasını Aç"));
    account_ = addActionButton(QStringLiteral("&Cari Kartı"), QStringLiteral("SpeedButton_crkarti"),
                               QStringLiteral("Cari Kartını Aç (F10)"));
    connect(invoice_, &QPushButton::clicked, this, [this] { faturasini_ac(); });
    connect(account_, &QPushButton::clicked, this, [this] { cari_kartini_ac(); });
    setDoubleClickButton(invoice_);
    // A shortcut does not pass through the button, so a disabled button would not stop it; the
    // state is therefore tested here.
    bindKey(QKeySequence(Qt::Key_F10), [this] {
        if (account_->isEnabled())
            cari_kartini_ac();
    });
    // Needs no such test: the finder fills a criterion and does not depend on a current row, so it
    // also works on an empty list.
    bindKey(QKeySequence(Qt::Key_F9), [this] { cari_bul(); });
    // Both actions work on the current invoice row, so they are switched off together when the
    // list has none.
    setButtonRule([this](bool hasRows) {
        invoice_->setEnabled(hasRows);
        account_->setEnabled(hasRows);
    });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
}

// An exception leaving a destructor would end the program, so a failure to close the work table is
// swallowed here.
Trf_lst_F::~Trf_lst_F()
{
    try {
        if (data_.rf_tmp().isActive())
            data_.rf_tmp().close();
    } catch (...) {
    }
}

void Trf_lst_F::buildColumns()
{
    auto col = [](const char* f, const QString& title, int width = 90) {
        // "Kpb" in a list title gives way to nothing: the amounts are the own currency's.
        return ui::GridColumn{QLatin1String(f), core::kpb_yerine_simge_yaz(title, QString()), width};
    };
    setColumns({
        col("GIRIS_TURU", QStringLiteral("Giriş Türü"), 80),
        col("FAT_TAR", QStringLiteral(" Fatura Tarihi"), 80),
        col("FAT_SAAT", QStringLiteral(" Fatura Saati"), 70),
        col("FAT_TURU", QStringLiteral(" Fat.Türü"), 55),
        col("TICUNV", QStringLiteral(" Cari Ticari Ünvanı"), 180),
        col("ADI", QStringLiteral(" Cari Adı"), 110),
        col("SOYADI", QStringLiteral(" Soyadı"), 90),
        col("KPB_GENTOP", QStringLiteral("Kpb.Genel Toplamı"), 100),
        col("KPB_KDVTUTAR", QStringLiteral("Kpb.Kdv Tutarı"), 90),
        col(fields::kItemList, QStringLiteral("  Fatura İçeriği"), 180),
        col("DVZ_GENTOP", QStringLiteral("Dvz.Genel Toplamı"), 100),
        col("DVZ_SMG", QStringLiteral("Dvz.Smg"), 50),
        col("HESAP", QStringLiteral(" Fat.Hesabı"), 70),
        col("EVRAK_NO", QStringLiteral(" Evrak No"), 80),
        col("C_HESAP", QStringLiteral("Hesap"), 45),
        col("VADE_TAR", QStringLiteral(" Vade Tarihi"), 80),
        col("IRS_TAR", QStringLiteral(" İrsaliye Tarihi"), 80),
        col("IRS_NO", QStringLiteral(" İrsaliye No"), 80),
        col("FAT_NO", QStringLiteral(" Fatura No"), 80),
        col("GRUBU", QStringLiteral(" Grubu"), 80),
        col("OZKOD1", QStringLiteral(" Özel Kod 1"), 80),
        col("OZKOD2", QStringLiteral(" Özel Kod 2"), 80),
        col("MUHASEBELENDI", QStringLiteral(" Muhasebelendi Mi?"), 100),
        col("NAKITYUZDE_TOPLAM", QStringLiteral("Nakit % Toplamı"), 90),
        col("NAKITYUZDE_DISI_TOPLAM", QStringLiteral("Vadeli % Toplamı"), 90),
        col("ISL_TUR", QStringLiteral(" Fatura Karşılığı"), 90),
        col("FAT_KODU", QStringLiteral(" F.Kodu"), 70),
        col("E_UUID", QStringLiteral("EETN ( UUID )"), 150),
        col("E_SONUCU", QStringLiteral("E - GÖNDERİM SONUCU"), 120),
        col("E_TURU", QStringLiteral("E - GÖNDERİM TÜRÜ"), 110),
        col("HESAP_PRM", QStringLiteral("Hesap Kodu"), 70),
        col("AUTO_FATNO", QStringLiteral(" F.No"), 60),
    });
}

// Lays out nineteen conditions in groups 0 and 1, then the ranges and the instalment choice in
// group 2. The object names given here are the ones fillLists(), criteria() and cari_bul() look
// up.
void Trf_lst_F::buildCriteria()
{
    auto text = [](const char* name, int length) { return ui::textCriterion(QLatin1String(name), length); };
    auto digits = [](const char* name, int length) { return ui::digitsCriterion(QLatin1String(name), length); };
    auto comboOf = [](const char* name, int length, const QStringList& items = {}) {
        return ui::comboCriterion(QLatin1String(name), true, length, items);
    };
    // The edit sits inside a wrapper together with its ".." button, so the wrapper is what gets
    // placed, while the edit is still reached by its own name, Edit_carino.
    QWidget* box = ui::withPickButton(digits("Edit_carino", 12), QStringLiteral("BitBtn_caribul"),
                                      QStringLiteral("Cari Bul (F9)"), this, [this] { cari_bul(); });

    // Conditions: five rows in two columns in each of the first two groups (one group of four
    // columns would not fit a 1024-pixel screen beside the action buttons).
    const struct {
        const char* caption;
        QWidget* widget;
    } conditions[] = {
        {"F.No", digits("Edit_fatno", 12)},
        {"Fatura No", digits("Edit_fat_no", 20)},
        {"F.Kodu", text("Edit_fat_kodu", 20)},
        {"Cari Auto.No", box},
        {"Fatura Türü", comboOf("ComboBox_fat_turu", 5, {QStringLiteral("Satış"), QStringLiteral("Alış")})},
        {"Fatura Hesabı", comboOf("ComboBox_hesap", 15)},
        {"Fatura Karşılığı", comboOf("ComboBox_isl_tur", 15, invoices::settlementKinds() << QStringLiteral("Mahsup"))},
        {"Giriş Türü",
         comboOf("ComboBox_giris_turu", 25,
                 {QStringLiteral("Fatura"), QStringLiteral("E - Fatura"), QStringLiteral("E - Fatura İnt. Satışı"),
                  QStringLiteral("E - Arşiv"), QStringLiteral("E - Arşiv İnt. Satışı"), QStringLiteral("İrsaliye"),
                  QStringLiteral("Fiş"), QStringLiteral("Alış"), QStringLiteral("Satış"),
                  QStringLiteral("İrs. Fatura")})},
        {"Evrak No", text("Edit_evrak_no", 20)},
        {"İrsaliye No", text("Edit_irs_no", 20)},
        {"Grubu", comboOf("ComboBox_grubu", 30)},
        {"Özel Kod 1", text("Edit_ozkod1", 20)},
        {"Özel Kod 2", text("Edit_ozkod2", 20)},
        {"Muhasebelendi mi?", comboOf("ComboBox_muhasebelendi", 5, {QStringLiteral("Evet"), QStringLiteral("Hayır")})},
        {"E - Gön. Sonucu", comboOf("ComboBox_e_sonucu", 30, {QStringLiteral("BAŞARILI")})},
        {"EETN  ( UUID )   ", text("Edit_e_uuid", 40)},
        {"E - Evrak Türü", text("Edit_e_turu", 30)},
        {"Hesap", comboOf("ComboBox_c_hesap", 3, {QStringLiteral("Dvz"), QStringLiteral("Kpb")})},
        {"Dvz.Smg", comboOf("ComboBox_dvz_smg", 4)},
    };
    int i = 0;
    for (const auto& c : conditions) {
        // Ten conditions go to each group, five to a column. Index 7, "Giriş Türü", gives group 0,
        // row 7 % 5 = 2, column 7 / 5 = 1; index 18, "Dvz.Smg", gives group 1, row 3, column 8 / 5
        // = 1. The captions are plain char strings with Turkish letters, which is why they are
        // decoded as UTF-8.
        addCriterion(i / 10, QString::fromUtf8(c.caption), c.widget, nullptr, i % 5, (i % 10) / 5);
        ++i;
    }

    // Ranges: three rows in two columns of the third group.
    invoices::addInvoiceRanges(*this, 2,
                               {QStringLiteral("Kpb Genel Toplam Aralığı"), QStringLiteral("Dvz. Genel Toplam Aralığı"),
                                QStringLiteral("Belirtilen Tutardan İtibaren.."),
                                QStringLiteral("Belirtilen Tutara Kadar..")});
    // The instalment invoices with or without their plan ("Yok": the goods left, the amount was
    // never taken into the account).
    QComboBox* plan = comboOf("ComboBox_taksit_plani", 3, {QStringLiteral("Var"), QStringLiteral("Yok")});
    plan->setToolTip(
        QStringLiteral("Taksit Hesabındaki Faturalardan, Taksitlendirmesi Olanlar (Var) veya Olmayanlar (Yok)"));
    // Row 3 is the first free one, since the ranges occupy rows 0 to 2 of this group.
    addCriterion(2, QStringLiteral("Taksit Planı"), plan, nullptr, 3, 0);
}

void Trf_lst_F::fillLists()
{
    // Uses the same key list as criteria() does for reading the box, so each word offered here can
    // be recognised there. Changing the list in one place only would leave words that filter
    // nothing.
    ui::refillCombo(combo(QStringLiteral("ComboBox_hesap")), invoices::stateWordsOf(invoices::kListStateKeys));
    ui::refillCombo(combo(QStringLiteral("ComboBox_grubu")), invoices::columnTexts(data_.f_grup(), "ADI"));
    ui::refillCombo(combo(QStringLiteral("ComboBox_dvz_smg")), invoices::columnTexts(data_.dvz_brm_2(), "SIMGESI"));
}

// Turns the widgets into clauses on the fields of `fatura`. Numbers that identify a record, such
// as AUTO_FATNO and CARINO, are compared exactly, while texts and codes match by their beginning:
// "12" as invoice number also finds 120 and 1234. Two-word combos become boolean clauses. Besides
// reading, the method may correct what some combos show.
void Trf_lst_F::criteria(ui::CriteriaBuilder& b)
{
    auto text = [this](const char* name) { return edit(QLatin1String(name))->text(); };
    auto comboText = [this](const char* name) { return combo(QLatin1String(name))->currentText(); };
    // A word criterion shows the word it stands for, or nothing.
    auto word = [this](const char* name, const QString& yes, const QString& no) {
        // Gives true for the first word, false for the second and no value when the box holds
        // neither, so callers must tell "false" from "nothing chosen".
        return ui::shownComboWord(combo(QLatin1String(name)), yes, no);
    };
    b.exact(QStringLiteral("AUTO_FATNO"), text("Edit_fatno"));
    b.prefix(QStringLiteral("FAT_NO"), text("Edit_fat_no"));
    b.prefix(QStringLiteral("FAT_KODU"), text("Edit_fat_kodu"));
    b.exact(QStringLiteral("CARINO"), text("Edit_carino"));
    // The first word stands for true in the field, so a sales invoice has FAT_TURU set and a
    // purchase invoice has it cleared. Swapping the two words would invert the filter.
    b.boolean(QStringLiteral("FAT_TURU"), word("ComboBox_fat_turu", QStringLiteral("Satış"), QStringLiteral("Alış")));
    {
        QComboBox* state = combo(QStringLiteral("ComboBox_hesap"));
        // The typed text may differ in letter case from the state word; the matched word, in its
        // own spelling, is what the filter uses.
        const QString chosen = invoices::matchStateWord(state->currentText(), invoices::kListStateKeys);
        // Writes the result back so that the box agrees with the filter: a match in other letter
        // case is shown in its proper spelling, and a text that matches no word is cleared. An
        // unchanged text is not written again.
        if (chosen != state->currentText())
            state->setEditText(chosen);
        b.exact(QStringLiteral("HESAP"), chosen);
    }
    b.prefix(QStringLiteral("ISL_TUR"), comboText("ComboBox_isl_tur"));
    b.prefix(QStringLiteral("GIRIS_TURU"), comboText("ComboBox_giris_turu"));
    b.prefix(QStringLiteral("EVRAK_NO"), text("Edit_evrak_no"));
    b.prefix(QStringLiteral("IRS_NO"), text("Edit_irs_no"));
    b.prefix(QStringLiteral("GRUBU"), comboText("ComboBox_grubu"));
    b.prefix(QStringLiteral("OZKOD1"), text("Edit_ozkod1"));
    b.prefix(QStringLiteral("OZKOD2"), text("Edit_ozkod2"));
    b.boolean(QStringLiteral("MUHASEBELENDI"),
              word("ComboBox_muhasebelendi", QStringLiteral("Evet"), QStringLiteral("Hayır")));
    b.prefix(QStringLiteral("E_SONUCU"), comboText("ComboBox_e_sonucu"));
    b.prefix(QStringLiteral("E_UUID"), text("Edit_e_uuid"));
    b.prefix(QStringLiteral("E_TURU"), text("Edit_e_turu"));
    // Here true means the foreign-currency word "Dvz" and false means "Kpb".
    b.boolean(QStringLiteral("C_HESAP"), word("ComboBox_c_hesap", QStringLiteral("Dvz"), QStringLiteral("Kpb")));
    b.prefix(QStringLiteral("DVZ_SMG"), comboText("ComboBox_dvz_smg"));
    // The same range fields as in the line report, here applied to the invoice's grand totals
    // instead of prices.
    invoices::addInvoiceRangeClauses(b, *this, QStringLiteral("KPB_GENTOP"), QStringLiteral("DVZ_GENTOP"));
    // The condition tests whether a choice was made, not what it is: "Yok" yields a value that is
    // false, still enters the branch, and passes false on through *withPlan. The matching invoices
    // are determined anew each time the filter is built, and their numbers become the condition.
    if (const std::optional<bool> withPlan =
            word("ComboBox_taksit_plani", QStringLiteral("Var"), QStringLiteral("Yok")))
        b.checkedCondition(invoices::invoiceNumberFilter(invoices::instalmentInvoices(data_, *withPlan)));
}

// Runs after filtering and from the subtotal callback set up in the constructor. It replaces what
// the subtotal grid is based on, so it needs rf_tmp to be open.
void Trf_lst_F::alt_toplami_hesapla()
{
    invoices::writeInvoiceListSubtotals(data_.rf_tmp(),
                                        invoices::invoiceListSubtotals(view(), ownSymbol_, subtotalsInOwnCurrency()));
}

// Chooses the visible amount columns from the currency mode and the cash-share option, then
// divides the remaining width equally among them. It runs on the first show, on resizing and from
// the subtotal callback.
void Trf_lst_F::applySubtotalLayout()
{
    ui::DbGrid* g = subtotalGrid();
    const bool parts = core::programSwitches().showCashShares;
    const bool own = subtotalsInOwnCurrency();
    // Columns 1..8: the two counter-values (3, 4) only as recorded, cash and deferred (7, 8) by option.
    const bool shown[9] = {true, true, true, !own, !own, true, true, parts, parts};
    // Columns 1, 2, 5 and 6 are shown in every mode, so the count is at least 4 and the division
    // below cannot be by zero. Recorded amounts with cash shares give 8, own currency without them
    // gives 4, and the other two combinations give 6.
    int count = 0;
    for (int c = 1; c <= 8; ++c)
        count += shown[c] ? 1 : 0;
    // With a grid 890 pixels wide, 800 remain after the deduction: 100 each for eight columns, 200
    // each for four. Dividing as double lets lround() round to the nearest pixel.
    const int width = int(std::lround(double(g->width() - 90) / count));
    for (int c = 1; c <= 8; ++c) {
        g->setColumnVisible(c, shown[c]);
        if (shown[c])
            g->setColumnWidth(c, width);
    }
}

void Trf_lst_F::showEvent(QShowEvent* event)
{
    // Comes before the base class handles the event, so that totals calculated during that
    // handling find the table open.
    if (!data_.rf_tmp().isActive())
        data_.rf_tmp().open();
    ui::ReportScreen::showEvent(event);
    // Qt sends a show event whenever the window is shown again; the flag limits the steps below to
    // the first one, so that a later show does not move the user off the row they have chosen.
    if (!locatedAtShow_) {
        locatedAtShow_ = true;
        applySubtotalLayout();
        // Must follow the base class's handling, because the view has to be open before a row can
        // be located. A number of 0 means that no invoice was asked for.
        if (invoiceToShow_ > 0 && view().isActive())
            view().locate(QStringLiteral("AUTO_FATNO"), {invoiceToShow_});
        handOff_ = {};
    }
}

// Ends the screen with the current invoice as its result. When handOverInvoice() yields nothing,
// the list stays open and handOff_ is unchanged.
void Trf_lst_F::faturasini_ac()
{
    if (!invoice_->isEnabled())
        return;
    if (const auto handOff = invoices::handOverInvoice(view(), QStringLiteral("AUTO_FATNO"))) {
        // Stored before accept(), because closing returns control to the opener, which then reads
        // handOff().
        handOff_ = *handOff;
        accept();
    }
}

void Trf_lst_F::cari_kartini_ac()
{
    // The method is public and can be called without the button, so it checks both the button's
    // state and that there is a row to take the account from.
    if (!account_->isEnabled() || view().isEmpty())
        return;
    invoices::openLineAccount(data_, view(), hooks_.accountCard);
    // The button states are worked out again once the card hook has returned.
    refreshButtons();
}

// Lets the user pick an account and hands the Edit_carino field over to receive it. No filtering
// is started here; the number takes effect when criteria() next runs.
void Trf_lst_F::cari_bul()
{
    invoices::takeFoundAccount(data_, hooks_.accountFinder, edit(QStringLiteral("Edit_carino")));
}

// Exports what the user sees: the shown columns of both grids, the rows in view and the totals
// last written to rf_tmp.
void Trf_lst_F::exportList()
{
    const ui::ListSheetOptions options = core::reportSheetOptions(title());
    ui::openListInSpreadsheet(title(), options, grid()->shownColumns(), view(), &data_.rf_tmp(),
                              subtotalGrid()->shownColumns());
}

void Trf_lst_F::printList()
{
    // The print is given the same currency mode as the subtotal grid, so that paper and screen
    // present the totals alike.
    Tyf_lst_F layout(data_, subtotalsInOwnCurrency());
    report::preview(layout.report(), this);
}
