/*
 * Lists whole instalment plans from the taksit_2 view, one row per plan, with the customer's and
 * the guarantor's details side by side. The constructor hands columns, orders, criteria and
 * callbacks to the shared report base, which does the filtering and sorting. The first show moves
 * to the plan handed over by the caller, and later shows leave the position alone. Export and
 * print work on the same view, so they follow the filter and order on the screen.
 */
#include "instalments/forms/rt_kfl_U.h"

#include <QPushButton>

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "core/startup/globals.h"
#include "db/table.h"
#include "instalments/forms/instalment_report_prints.h"
#include "platform/app_state.h"
#include "report/output.h"
#include "ui/db_grid.h"
#include "ui/report_sheet.h"

namespace instalments {

// planToStandOn goes straight to the base, which keeps it until the first show asks for it through
// locateHandedOverPlan. No subtotals are enabled here, so there is no subtotals table to open and
// no recalculation after a filter.
Trt_kfl_F::Trt_kfl_F(core::TData& data, Hooks hooks, QWidget* parent, double planToStandOn)
    : InstalmentReport(QStringLiteral("KEFİL RAPORU"), data, data.taksit_2(), QStringLiteral("taksit2_S"),
                       std::move(hooks), planToStandOn, parent)
{
    setObjectName(QStringLiteral("rt_kfl_F"));
    // Field names are plain Latin-1, while the captions hold Turkish letters and must be read as
    // UTF-8. A column without a width gets 90.
    auto col = [](const char* f, const char* title, int width = 90) {
        return ui::GridColumn{QLatin1String(f), QString::fromUtf8(title), width};
    };
    setColumns({
        col("ISL_TRH", " İşlem Tarihi", 80),
        col("ISL_SAAT", " İşlem Saati", 70),
        col("CARIADI_SOYADI", " Cari Adı Soyadı", 160),
        col("KEFILADI_SOYADI", " Kefil Adı Soyadı", 160),
        col("TOPLAM_TAKSITLENEN_TUTAR", " Topl.Taksitlenen Tutar", 120),
        col("TAKSITLER_PARA_BIRIMI", " P.Birimi", 55),
        col("TAKSIT_TURU", " Tkst.Türü", 60),
        col("TOPLAM_ODENEN_TUTAR", " Topl.Ödenen Tutar", 110),
        col("TOPLAM_BAKIYE", " Topl.Kalan Tutar", 110),
        col("TOPLAM_TAKSIT_ADEDI", " Tak.Adedi", 60),
        col("ISL_TUR", " İşlem Türü", 80),
        col("EVRAKNO", " Evrak No", 80),
        col("OZKOD1", "Özel Kod 1", 80),
        col("OZKOD2", "Özel Kod 2", 80),
        col("GRUBU", "Tkst.Grubu", 90),
        col("CARIKODU", "Cari Kodu", 80),
        col("CARIEVTEL", "Cari Ev Tel", 90),
        col("CARIISTEL", "Cari İş Tel", 90),
        col("KEFILKODU", "Kefil Kodu", 80),
        col("KEFILEVTEL", "Kefil Ev Tel", 90),
        col("KEFILISTEL", "Kefil İş Tel", 90),
        col("TESLIMAT_DURUMU", "Teslimat Durumu", 100),
        col("TESLIMAT_TARIHI", "Teslimat Tarihi", 90),
        col("GENEL_ACIKLAMA", "Genel Açıklama", 160),
        col("TAKSIT_ACIKLAMASI", "Taksit Açıklaması", 160),
        col("TAKSITKODU", " Tkst.Kodu", 80),
        col("AUTO_TAKSIT_NO", "T.No", 60),
    });
    // The orders come from the shared plan list, so a change in planSortItems can shift what the
    // position given here selects.
    setSortItems(planSortItems(), 7);
    using K = Kind;
    // Each entry ties a caption to a field of taksit_2, and its kind decides how the typed value
    // is compared. The group is GRUBU and the currency TAKSITLER_PARA_BIRIMI here, where the
    // movement report has TAKSITGRUBU and PARA_BIRIMI, so entries cannot be copied between the two
    // reports unchanged.
    setCriteriaTable({
        {"T.Kodu", K::Text, "TAKSITKODU", "Edit_taksitkodu", 20},
        {"Cari Auto.No", K::Account, "CARINO", "Edit_carino", 10},
        {"Kefil Auto.No", K::Account, "KEFILNO", "Edit_kefilno", 10},
        {"Cari Grubu", K::Combo, "CARIGRUBU", "ComboBox_carigrubu", 15, {}, List::AccountGroups},
        {"Kefil Grubu", K::Combo, "KEFILGRUBU", "ComboBox_kefilgrubu", 15, {}, List::AccountGroups},
        {"Cari Adı Soyadı", K::Name, "CARIADI_SOYADI", "Edit_cariadi_soyadi", 20},
        {"Kefil Adı Soyadı", K::Name, "KEFILADI_SOYADI", "Edit_kefiladi_soyadi", 20},
        {"Taksit Türü",
         K::Side,
         "TAKSIT_TURU",
         "ComboBox_taksit_turu",
         5,
         {QStringLiteral("Satış"), QStringLiteral("Alış")}},
        {"İşlem Türü", K::Combo, "ISL_TUR", "ComboBox_isl_tur", 15, planSettlementKinds()},
        {"Evrak No", K::Text, "EVRAKNO", "Edit_evrakno", 20},
        {"Tkst.Grubu", K::Combo, "GRUBU", "ComboBox_grubu", 20, {}, List::InstalmentGroups},
        {"Özel Kod 1", K::Text, "OZKOD1", "Edit_ozkod1", 20},
        {"Özel Kod 2", K::Text, "OZKOD2", "Edit_ozkod2", 20},
        {"Para Birimi", K::Combo, "TAKSITLER_PARA_BIRIMI", "ComboBox_para_birimi", 20, {}, List::Currencies},
        {"Teslimat Durumu",
         K::Combo,
         "TESLIMAT_DURUMU",
         "ComboBox_teslimat_durumu",
         20,
         {QStringLiteral("Hemen Teslim"), QStringLiteral("İleri Teslim")}},
        {"Toplam Taksitlenen Tutar Aralığı", K::AmountRange, "TOPLAM_TAKSITLENEN_TUTAR", "Edit_taksitlenen"},
        {"Toplam Ödenen Tutar Aralığı", K::AmountRange, "TOPLAM_ODENEN_TUTAR", "Edit_odenen"},
        {"İşlem Tarihi Aralığı", K::DateRange, "ISL_TRH", "Edit_isl_trh"},
        {"İşlem Saati Aralığı", K::TimeRange, "ISL_SAAT", "Edit_isl_saat"},
        {"Teslimat Tarihi Aralığı", K::DateRange, "TESLIMAT_TARIHI", "Edit_teslimat_tarihi"},
    });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
    // "Yazdır" stays enabled, also for an empty list (it prints the headings).
    setButtonRule([this](bool hasRows) {
        // These three act on the current row, so they need one; with an empty list there is no
        // plan, customer or guarantor to open.
        planButton()->setEnabled(hasRows);
        accountButton()->setEnabled(hasRows);
        guarantorButton()->setEnabled(hasRows);
        printButton()->setEnabled(true);
    });
}

// The base's show handling runs first, and the plan is located after it.
void Trt_kfl_F::showEvent(QShowEvent* event)
{
    InstalmentReport::showEvent(event);
    if (!locatedAtShow_) {
        // Set before the search, so a show event arriving during it does not start a second one.
        // It is never cleared, so a user who hides and shows the screen again is not moved back to
        // the plan handed over.
        locatedAtShow_ = true;
        locateHandedOverPlan();
    }
}

// Exports only the plan rows, with the columns shown at that moment; no subtotals table is passed.
void Trt_kfl_F::exportList()
{
    ui::openListInSpreadsheet(title(), core::reportSheetOptions(title()), grid()->shownColumns(), view());
}

// The button is disabled for the length of the preview to keep a second one from starting. It is
// then enabled without looking at the rows, in line with the button rule set in the constructor.
void Trt_kfl_F::printList()
{
    printButton()->setEnabled(false);
    printTo([this](report::Report& r) { report::preview(r, this); });
    printButton()->setEnabled(true);
}

void Trt_kfl_F::printTo(const std::function<void(report::Report&)>& out)
{
    // The list shown here, as filtered and sorted here.
    Tyt_lst_F layout(data_, view(), nullptr, Tyt_lst_F::Variant::Guarantors);
    // The report belongs to the local layout, so it is valid only until the receiver returns.
    out(layout.report());
}

} // namespace instalments
