/*
 * Sets up the shared report screen for the plan list and keeps a totals table beside it. The
 * constructor hands the base its columns, orders, criteria and callbacks; from then on the base
 * calls back into this class after a filter, for subtotals, for export and for print. The rows
 * come from the `taksit` view and the totals from tl_tmp, which has to be open before totals are
 * written to it. Export and print read both as they stand at that moment, so they follow the
 * filter and order on the screen.
 */
#include "instalments/forms/rt_lst_U.h"

#include <QPushButton>

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "core/startup/globals.h"
#include "db/data_source.h"
#include "db/table.h"
#include "instalments/field_names.h"
#include "instalments/forms/instalment_report_prints.h"
#include "instalments/report_totals.h"
#include "platform/app_state.h"
#include "report/output.h"
#include "stock/stock_state.h"
#include "ui/db_grid.h"
#include "ui/report_sheet.h"
#include "ui/resize_watch.h"

namespace instalments {

namespace {

// HESAP stands at both ends of the row, so the label of a totals line can still be read beside the
// purchase amounts on the right. The two remaining-amount fields take their names from shared
// constants, the others are spelled out here and must match the fields of tl_tmp.
std::vector<ui::GridColumn> planSubtotalColumns()
{
    return {{QStringLiteral("HESAP"), QStringLiteral("Hesap"), 45},
            {QStringLiteral("SATISTOPLAMTAKSITLENEN"), QStringLiteral("Topl.Taksitli Satış"), 110},
            {QStringLiteral("SATISTOPLAMODENEN"), QStringLiteral("Satış Ödeme Toplamı"), 110},
            {QString::fromLatin1(fields::kSalesRemaining), QStringLiteral("Satışlardan Toplam Kalan"), 110},
            {QStringLiteral("ALISTOPLAMTAKSITLENEN"), QStringLiteral("Topl.Taksitli Alış"), 110},
            {QStringLiteral("ALISTOPLAMODENEN"), QStringLiteral("Alış Ödeme Toplamı"), 110},
            {QString::fromLatin1(fields::kPurchaseRemaining), QStringLiteral("Alışlardan Toplam Kalan"), 110},
            {QStringLiteral("HESAP"), QStringLiteral("Hesap"), 45}};
}

} // namespace

// The base receives the view and the plan to stand on first; the body then relies on the base's
// `data_`. tl_tmp is opened before the subtotal grid is attached to its source.
Trt_lst_F::Trt_lst_F(core::TData& data, Hooks hooks, QWidget* parent, double planToStandOn)
    : InstalmentReport(QStringLiteral("TAKSİT LİSTESİ"), data, data.taksit(), QStringLiteral("taksit_S"),
                       std::move(hooks), planToStandOn, parent)
{
    setObjectName(QStringLiteral("rt_lst_F"));
    setShownName(stock::taksit_listesi_ekrani);
    if (!data_.tl_tmp().isActive())
        data_.tl_tmp().open();
    // Titles are decoded as UTF-8 because they hold Turkish letters, while field names go through
    // Latin-1 and so have to stay plain ASCII.
    auto col = [](const char* f, const char* title, int width = 90) {
        return ui::GridColumn{QLatin1String(f), QString::fromUtf8(title), width};
    };
    setColumns({
        col("ISL_TRH", " İşlem Tarihi", 80),
        col("ISL_SAAT", " İşlem Saati", 70),
        col("CARIADI_SOYADI", " Cari Adı Soyadı", 160),
        col("TOPLAM_TAKSITLENEN_TUTAR", " Topl.Taksitlenen Tutar", 120),
        col("TAKSITLER_PARA_BIRIMI", " P.Birimi", 55),
        col("TAKSIT_TURU", " Tkst.Türü", 60),
        col("TOPLAM_ODENEN_TUTAR", " Topl.Ödenen Tutar", 110),
        col("TOPLAM_BAKIYE", " Toplam Kalan Tutar", 110),
        col("TOPLAM_TAKSIT_ADEDI", " Tak.Adedi", 60),
        col("ISL_TUR", " İşlem Türü", 80),
        col("EVRAKNO", " Evrak No", 80),
        col("OZKOD1", " Özel Kod 1", 80),
        col("OZKOD2", " Özel Kod 2", 80),
        col("GRUBU", " Tkst.Grubu", 90),
        col("CARIKODU", " Cari Kodu", 80),
        col("CARIEVTEL", " Cari Ev Tel", 90),
        col("CARIISTEL", " Cari İş Tel", 90),
        col("CARIGRUBU", " Cari Grubu", 90),
        col("KEFILADI_SOYADI", " Kefil Adı Soyadı", 160),
        col("KEFILKODU", " Kefil Kodu", 80),
        col("KEFILEVTEL", " Kefil Ev Tel", 90),
        col("KEFILISTEL", " Kefil İş Tel", 90),
        col("TESLIMAT_DURUMU", " Teslimat Durumu", 100),
        col("TESLIMAT_TARIHI", " Teslimat Tarihi", 90),
        col("GENEL_ACIKLAMA", " Genel Açıklama", 160),
        col("TAKSIT_ACIKLAMASI", " Taksit Açıklaması", 160),
        col("TAKSITKODU", " Tkst.Kodu", 80),
        col("AUTO_TAKSIT_NO", " T.No", 60),
    });
    setSortItems(planSortItems(), 7);
    using K = Kind;
    // A combo gets its choices in one of two ways: a fixed list written in the entry, or an empty
    // list followed by the name of a stored one, as for groups and currencies. The range entries
    // at the end give no length.
    setCriteriaTable({
        {"T.No", K::Number, "AUTO_TAKSIT_NO", "Edit_taksitno", 10},
        {"T.Kodu", K::Text, "TAKSITKODU", "Edit_taksitkodu", 20},
        {"Cari Auto.No", K::Account, "CARINO", "Edit_carino", 10},
        {"Kefil Auto.No", K::Account, "KEFILNO", "Edit_kefilno", 10},
        {"Taksit Türü",
         K::Side,
         "TAKSIT_TURU",
         "ComboBox_taksit_turu",
         5,
         {QStringLiteral("Satış"), QStringLiteral("Alış")}},
        {"İşlem Türü", K::Combo, "ISL_TUR", "ComboBox_isl_tur", 15, planSettlementKinds()},
        {"Evrak No", K::Text, "EVRAKNO", "Edit_evrakno", 20},
        {"Tkst.Grubu", K::Combo, "GRUBU", "ComboBox_grubu", 20, {}, List::InstalmentGroups},
        {"Cari Grubu", K::Combo, "CARIGRUBU", "ComboBox_carigrubu", 20, {}, List::AccountGroups},
        {"Özel Kod 1", K::Text, "OZKOD1", "Edit_ozkod1", 20},
        {"Özel Kod 2", K::Text, "OZKOD2", "Edit_ozkod2", 20},
        {"Para Birimi", K::Combo, "TAKSITLER_PARA_BIRIMI", "ComboBox_para_birimi", 20, {}, List::Currencies},
        {"Teslimat Durumu",
         K::Combo,
         "TESLIMAT_DURUMU",
         "ComboBox_teslimat_durumu",
         20,
         {QStringLiteral("Teslim Edildi"), QStringLiteral("Hemen Teslim"), QStringLiteral("İleri Teslim")}},
        {"Toplam Taksitlenen Tutar Aralığı", K::AmountRange, "TOPLAM_TAKSITLENEN_TUTAR", "Edit_taksitlenen"},
        {"Toplam Ödenen Tutar Aralığı", K::AmountRange, "TOPLAM_ODENEN_TUTAR", "Edit_odenen"},
        {"İşlem Tarihi Aralığı", K::DateRange, "ISL_TRH", "Edit_isl_trh"},
        {"İşlem Saati Aralığı", K::TimeRange, "ISL_SAAT", "Edit_isl_saat"},
        {"Teslimat Tarihi Aralığı", K::DateRange, "TESLIMAT_TARIHI", "Edit_teslimat_tarihi"},
    });
    // The totals are taken from the filtered view, so a new filter makes the old ones stale; the
    // same method serves the subtotal callback below, which keeps both paths to one calculation.
    setAfterFilter([this] { alttoplamihesapla(); });
    enableSubtotals(data_.source(QStringLiteral("tl_tmp_S")), planSubtotalColumns(), [this] { alttoplamihesapla(); });
    showOneSubtotalMode();
    ui::whenResized(subtotalGrid(), [this] { fitSubtotalColumns(); });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
}

// tl_tmp is a shared table that may have been closed since construction, so it is reopened before
// the base handles the event. A window can receive several show events; the flag limits fitting
// and locating to the first, so that showing the screen again does not move the user off the
// current row.
void Trt_lst_F::showEvent(QShowEvent* event)
{
    if (!data_.tl_tmp().isActive())
        data_.tl_tmp().open();
    InstalmentReport::showEvent(event);
    if (!locatedAtShow_) {
        locatedAtShow_ = true;
        fitSubtotalColumns();
        locateHandedOverPlan();
    }
}

void Trt_lst_F::alttoplamihesapla()
{
    // The sums are computed from the view before the writer receives them, in the account's own
    // currency symbol where the helper needs it. The rows visited are those the current filter
    // lets through.
    writeInstalmentSubtotals(data_.tl_tmp(), instalmentSubtotals(view(), planSubtotalSource(), ownSymbol_), false);
    // The list stands on its last plan once it is totalled.
    if (view().isActive())
        view().last();
}

void Trt_lst_F::exportList()
{
    // The subtotal columns travel with tl_tmp as a second table, so the sheet carries the totals
    // as well as the list.
    const ui::ListSheetOptions options = core::reportSheetOptions(title());
    ui::openListInSpreadsheet(title(), options, grid()->shownColumns(), view(), &data_.tl_tmp(),
                              subtotalGrid()->shownColumns());
}

void Trt_lst_F::printList()
{
    // The button is off while the preview runs, which prevents a second print from being started
    // meanwhile. Afterwards it follows `hasRows()` rather than simply being switched on, so an
    // empty list leaves it disabled.
    printButton()->setEnabled(false);
    printTo([this](report::Report& r) { report::preview(r, this); });
    printButton()->setEnabled(hasRows());
}

void Trt_lst_F::printTo(const std::function<void(report::Report&)>& out)
{
    // The layout is local and owns the report passed to `out`; a callback must finish with the
    // reference before it returns and must not keep it.
    Tyt_lst_F layout(data_, view(), &data_.tl_tmp());
    out(layout.report());
}

} // namespace instalments
