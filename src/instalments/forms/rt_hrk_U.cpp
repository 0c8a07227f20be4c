/*
 * Lists the instalment rows of the t_hrkt3 view on the shared report base and keeps their
 * subtotals in rt_hrkt. The constructor only configures the base with columns, orders, criteria
 * and callbacks; each filter run then comes back through alttoplamihesapla, which rewrites the
 * subtotals. With the unpaid listing, window activation drives the filter instead: event calls
 * applyUnpaidPreset, which fills two criteria and filters as the button would. Export and print
 * read the view and rt_hrkt as the last filter left them.
 */
#include "instalments/forms/rt_hrk_U.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/data_source.h"
#include "db/table.h"
#include "instalments/field_names.h"
#include "instalments/forms/instalment_report_prints.h"
#include "instalments/instalment_flags.h"
#include "instalments/report_totals.h"
#include "platform/app_state.h"
#include "report/output.h"
#include "stock/stock_state.h"
#include "ui/db_grid.h"
#include "ui/errors.h"
#include "ui/report_sheet.h"
#include "ui/resize_watch.h"

namespace instalments {

namespace {

const QString kUnpaidTitle = QStringLiteral("Ödenmeyenler Listesi");

// HESAP stands at both ends so the row's label is readable beside either side's totals. The
// starting widths add up to 45 + 6 x 110 + 45 = 750.
std::vector<ui::GridColumn> rowSubtotalColumns()
{
    return {{QStringLiteral("HESAP"), QStringLiteral("Hesap"), 45},
            {QStringLiteral("SATISTOPLAMTAKSITLENEN"), QStringLiteral("Taksitli Satış Toplamı"), 110},
            {QStringLiteral("SATISTOPLAMODENEN"), QStringLiteral("Satış Ödemeleri Toplamı"), 110},
            {QString::fromLatin1(fields::kSalesRemaining), QStringLiteral("Satışlardan Kalan Toplamı"), 110},
            {QStringLiteral("ALISTOPLAMTAKSITLENEN"), QStringLiteral("Taksitli Alış Toplamı"), 110},
            {QStringLiteral("ALISTOPLAMODENEN"), QStringLiteral("Alış Ödemeleri Toplamı"), 110},
            {QString::fromLatin1(fields::kPurchaseRemaining), QStringLiteral("Alışlardan Kalan Toplamı"), 110},
            {QStringLiteral("HESAP"), QStringLiteral("Hesap"), 45}};
}

} // namespace

// The 0 is the plan to stand on: this report takes none, unlike the guarantor report, which passes
// its caller's plan in the same place. unpaid_ must be set before the body runs, because the last
// statement decides from it whether showing the screen lists anything.
Trt_hrk_F::Trt_hrk_F(core::TData& data, Hooks hooks, QWidget* parent, Listing listing)
    : InstalmentReport(QStringLiteral("TAKSİT HAREKET RAPORU"), data, data.t_hrkt3(), QStringLiteral("t_hrkt3_S"),
                       std::move(hooks), 0, parent),
      unpaid_(listing == Listing::Unpaid)
{
    setObjectName(QStringLiteral("rt_hrk_F"));
    setShownName(stock::taksit_hareket_raporu_ekrani);
    setPlanFields(QStringLiteral("TAKSITNO"));
    // The view's own record check (instalment rows only) stays when the screen closes.
    setKeepRecordCheckOnClose(true);
    // The subtotals grid is bound to this table and alttoplamihesapla writes into it, so it has to
    // be open before the first filter. A table that is already open is left as it is.
    if (!data_.rt_hrkt().isActive())
        data_.rt_hrkt().open();
    auto col = [](const char* f, const char* title, int width = 90) {
        return ui::GridColumn{QLatin1String(f), QString::fromUtf8(title), width};
    };
    setColumns({
        col("TAKSIT_TARIHI", " Taksit Tarihi", 80),
        col("CARIADI_SOYADI", " Cari Adı Soyadı", 160),
        col("TAKSITLENEN_TUTAR", "Taksitlenen Tutar", 100),
        col("PARA_BIRIMI", "P.Birimi", 55),
        col("TAKSIT_TURU", "T.Türü", 55),
        col("ODEME_DURUMU", "Ö.Durumu", 85),
        col("ODENEN_TUTAR", "Ödenen Tutar", 100),
        col("KALAN_TUTAR", "Kalan Tutar", 100),
        col("ISL_TUR", "İşlem Türü", 80),
        col("EVRAKNO", "Evrak No", 80),
        col("ACIKLAMA", "Açıklama", 160),
        col("KEFILADI_SOYADI", " Kefil Adı Soyadı", 160),
        col("ISL_TRH", "İşlem Tarihi", 80),
        col("ISL_SAAT", "İşlem Saati", 70),
        col("CARIKODU", "Cari Kodu", 80),
        col("CARIGRUBU", "Cari Grubu", 90),
        col("KEFILKODU", "Kefil Kodu", 80),
        col("KEFILGRUBU", "Kefil Grubu", 90),
        col("TAKSITNO", "T.No", 55),
        col("THRKT_KODU", "TH.Kodu", 80),
        col("AUTO_THRKT_NO", "Th.No", 60),
    });
    setSortItems({{QStringLiteral("T.Hrkt.No"), QString()},
                  {QStringLiteral("T.Hrkt. Kodu"), QStringLiteral("i_thrkt_kodu")},
                  {QStringLiteral("T.Hrkt. Grubu"), QStringLiteral("i_grubu")},
                  {QStringLiteral("Taksit No"), QStringLiteral("i_taksitno")},
                  {QStringLiteral("Özel Kod 1"), QStringLiteral("i_ozkod1")},
                  {QStringLiteral("Özel Kod 2"), QStringLiteral("i_ozkod2")},
                  {QStringLiteral("Cari Adı-Soyadı"), QStringLiteral("i_cariadi_soyadi")},
                  {QStringLiteral("Kefil Adı-Soyadı"), QStringLiteral("i_kefiladi_soyadi")},
                  {QStringLiteral("İşlem Tarihi"), QStringLiteral("i_isl_tar")},
                  {QStringLiteral("İşlem Saati"), QStringLiteral("i_isl_saat")},
                  {QStringLiteral("Taksit Tarihi"), QStringLiteral("i_taksit_tarihi")},
                  {QStringLiteral("Ödeme Durumu"), QStringLiteral("i_odeme_durumu")}},
                 10);
    using K = Kind;
    // The control names are also lookup keys: applyUnpaidPreset finds ComboBox_odeme_durumu and
    // Edit_taksit_tarihi by them, so renaming one here means changing it there. The preset also
    // picks its payment state by position, which ties it to the order of paymentStateItems.
    // "Nakit" is put in front of the plan settlement kinds for this report only.
    setCriteriaTable({
        {"Th.No", K::Number, "AUTO_THRKT_NO", "Edit_thrktno", 10},
        {"Th.Kodu", K::Text, "THRKT_KODU", "Edit_thrkt_kodu", 20},
        {"T.No", K::Number, "TAKSITNO", "Edit_taksitno", 10},
        {"Cari Auto.No", K::Account, "CARINO", "Edit_carino", 10},
        {"Kefil Auto.No", K::Account, "KEFILNO", "Edit_kefilno", 10},
        {"Taksit Türü",
         K::Side,
         "TAKSIT_TURU",
         "ComboBox_taksit_turu",
         5,
         {QStringLiteral("Satış"), QStringLiteral("Alış")}},
        {"İşlem Türü", K::Combo, "ISL_TUR", "ComboBox_isl_tur", 15,
         QStringList{QStringLiteral("Nakit")} + planSettlementKinds()},
        {"Evrak No", K::Text, "EVRAKNO", "Edit_evrakno", 20},
        {"Tkst.Grubu", K::Combo, "TAKSITGRUBU", "ComboBox_grubu", 20, {}, List::InstalmentGroups},
        {"Cari Grubu", K::Combo, "CARIGRUBU", "ComboBox_carigrubu", 20, {}, List::AccountGroups},
        {"T.Özel Kodu", K::Text, "OZKOD1", "Edit_ozkod1", 20},
        {"Öd.Özel Kodu", K::Text, "OZKOD2", "Edit_ozkod2", 20},
        {"Para Birimi", K::Combo, "PARA_BIRIMI", "ComboBox_para_birimi", 20, {}, List::Currencies},
        {"Ödeme Durumu", K::PaymentState, "ODEME_DURUMU", "ComboBox_odeme_durumu", 30, paymentStateItems()},
        {"Toplam Taksitlenen Tutar Aralığı", K::AmountRange, "TAKSITLENEN_TUTAR", "Edit_taksitlenen"},
        {"Toplam Ödenen Tutar Aralığı", K::AmountRange, "ODENEN_TUTAR", "Edit_odenen"},
        {"Taksit Tarihi Aralığı", K::DateRange, "TAKSIT_TARIHI", "Edit_taksit_tarihi"},
        {"İşlem Tarihi Aralığı", K::DateRange, "ISL_TRH", "Edit_isl_trh"},
        {"İşlem Saati Aralığı", K::TimeRange, "ISL_SAAT", "Edit_isl_saat"},
    });
    // The same recalculation is registered twice, here for the end of a filter run and in the next
    // statement as the callback of the subtotals controls.
    setAfterFilter([this] { alttoplamihesapla(); });
    enableSubtotals(data_.source(QStringLiteral("rt_hrkt_S")), rowSubtotalColumns(), [this] { alttoplamihesapla(); });
    showOneSubtotalMode();
    ui::whenResized(subtotalGrid(), [this] { fitSubtotalColumns(); });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
    // Under the preset the first list is the preset's, run by the first activation.
    setListAtShow(!unpaid_);
}

// The base handles the event first and its result is what is returned, so the preset never changes
// how an event is reported. Errors of the preset go through runReported and do not escape into
// Qt's event dispatch.
bool Trt_hrk_F::event(QEvent* e)
{
    const bool handled = InstalmentReport::event(e);
    if (e->type() == QEvent::WindowActivate) {
        // A skip is used up by one activation; the one after it runs the preset again.
        if (skipNextActivation_)
            skipNextActivation_ = false;
        else
            ui::runReported([this] { applyUnpaidPreset(); });
    }
    return handled;
}

// Does nothing once the screen has hidden, while a run is in progress or before the screen is
// visible, so it can be called on every activation.
void Trt_hrk_F::applyUnpaidPreset()
{
    if (!unpaid_ || presetRunning_ || !isVisible())
        return;
    // A message of the filter takes the activation away and gives it back: it does not start again.
    presetRunning_ = true;
    // Clears the flag on every way out, an exception included; a flag left set would block the
    // preset for the rest of the screen's life.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{presetRunning_};
    if (auto* label = findChild<QLabel*>(QStringLiteral("Label_baslik")))
        label->setText(kUnpaidTitle);
    QComboBox* state = combo(QStringLiteral("ComboBox_odeme_durumu"));
    // Chosen by position, so a new entry placed before it in paymentStateItems would silently
    // change what the preset lists.
    state->setCurrentIndex(3);
    // Only the upper end is written; a lower date typed by the user still applies. On 5 March 2024
    // the text becomes 05.03.2024, so instalments due later are left out.
    rangeEnd("Edit_taksit_tarihi")->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    fitSubtotalColumns();
    // Builds the criteria once just to learn whether the filter will be refused as too long. This
    // has to come before filterClicked, since the refusal's message brings on the activation that
    // must be skipped; without it the message would come back each time it was closed. Plain
    // assignment also clears a skip left from an earlier run.
    ui::CriteriaBuilder check;
    criteria(check);
    skipNextActivation_ = check.tooLong();
    filterClicked();
}

// Reads the caption on the screen, so an export made under the preset carries the unpaid title;
// without the label it falls back to the report's own title.
QString Trt_hrk_F::heading() const
{
    if (auto* label = findChild<QLabel*>(QStringLiteral("Label_baslik")))
        return label->text();
    return title();
}

// Ending the preset here means that a later activation of the same object leaves the user's
// criteria alone.
void Trt_hrk_F::hideEvent(QHideEvent* event)
{
    InstalmentReport::hideEvent(event);
    // The view keeps listing instalment rows only, in primary-key order.
    if (view().isActive())
        view().setFiltered(true);
    unpaid_ = false;
}

// Recomputes all subtotals from the rows now in the view, according to the chosen subtotal source,
// and writes them to rt_hrkt. Afterwards the view stands on its last row, so the row that was
// current before is not kept.
void Trt_hrk_F::alttoplamihesapla()
{
    writeInstalmentSubtotals(data_.rt_hrkt(), instalmentSubtotals(view(), rowSubtotalSource(), ownSymbol_), true);
    if (view().isActive())
        view().last();
}

// The subtotals go along as a second table with its own columns. For both grids the columns are
// those shown at the moment of the export.
void Trt_hrk_F::exportList()
{
    const QString title = heading();
    ui::openListInSpreadsheet(title, core::reportSheetOptions(title), grid()->shownColumns(), view(), &data_.rt_hrkt(),
                              subtotalGrid()->shownColumns());
}

// The button is off while the preview runs, so a second print cannot be started from it.
// Afterwards its state is worked out again from the list, and it stays off when there are no rows.
void Trt_hrk_F::printList()
{
    printButton()->setEnabled(false);
    printTo([this](report::Report& r) { report::preview(r, this); });
    printButton()->setEnabled(hasRows());
}

// The layout lives only for this call, so the receiver has to finish with the report before it
// returns and must not keep a reference to it.
void Trt_hrk_F::printTo(const std::function<void(report::Report&)>& out)
{
    Tyt_hrk_F layout(data_, view(), data_.rt_hrkt());
    out(layout.report());
}

} // namespace instalments
