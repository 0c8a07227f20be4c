/*
 * Lists invoice lines with a calculated profit and sums them up per result. The constructor opens
 * the view, hangs the ProfitCalculator on its onCalcFields hook and hands the base screen its
 * columns, criteria and callbacks; the base then drives the rest. Before a listing is applied the
 * calculator is reset, the criteria clauses narrow the view, and afterwards the calculator sums
 * the view's rows into rfh_tmp for the subtotal grid. The calculator is thus shared by the line
 * fields and the subtotals, and the hook on the view must be removed before the report goes.
 */
#include "invoices/forms/r_karzarar_U.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "core/data/data_modules.h"
#include "core/helpers/currency_caption.h"
#include "core/helpers/report_settings.h"
#include "db/data_source.h"
#include "db/table.h"
#include "invoices/company_settings.h"
#include "invoices/field_names.h"
#include "invoices/forms/invoice_report_criteria.h"
#include "invoices/invoice_flags.h"
#include "invoices/profit_and_loss.h"
#include "platform/xlsx_writer.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"
#include "ui/sheet_export.h"

namespace fields = invoices::fields;

namespace {

const QString kTitle = QStringLiteral("KAR - ZARAR RAPORU  ( BETA )");

// The report's view, opened for its life (it is not opened with the company).
db::Table& openedLines(core::TData& data)
{
    if (!data.f_hrkt6().isActive())
        data.f_hrkt6().open();
    return data.f_hrkt6();
}

} // namespace

// The order of initialisation matters: openedLines opens the view before the base class receives
// it, and calculator_ is declared before vatSuffix_, whose text is read from the calculator's
// settings. The suffix is fixed here for the report's life and ends up in the column titles of
// both grids, so it must be set before buildColumns runs.
Tr_karzarar_F::Tr_karzarar_F(core::TData& data, Hooks hooks, QWidget* parent)
    : LineReportScreen(kTitle, openedLines(data), data.source(QStringLiteral("f_hrkt6_S")), data, std::move(hooks),
                       parent),
      calculator_(std::make_unique<invoices::ProfitCalculator>(data)),
      vatSuffix_(calculator_->settings().withoutVat ? QStringLiteral(" (Kdv Hariç)") : QStringLiteral(" (Kdv Dahil)"))
{
    setObjectName(QStringLiteral("r_karzarar_F"));
    setShownName(invoices::r_karzarar_F_ekrani);
    // The profit of a line is computed only while the report is shown.
    view().onCalcFields = [this](db::Table& line) {
        if (ui::isShown(invoices::r_karzarar_F_ekrani))
            calculator_->fillCalcFields(line);
    };
    buildColumns();
    setSortItems(invoices::lineReportSortItems(), invoices::kLineReportDefaultSort);
    setTwoGroups(true);
    buildCriteria();
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    // Filling the choice lists is put off until the first listing, so constructing the report does
    // not wait for it.
    setBeforeFirstList([this] { fillLists(); });
    // Every listing reads the cards and today's rates afresh, once each.
    setBeforeApply([this] { calculator_->reset(); });
    // TÜMÜ lists the sales lines.
    setAfterClear([this] { combo(QStringLiteral("ComboBox_fat_turu"))->setEditText(QStringLiteral("Satış")); });

    const QString own = invoices::ownSymbol(data_);
    const auto sub = [&](const char* f, const QString& title, int width = 150) {
        return ui::GridColumn{QLatin1String(f), core::kpb_yerine_simge_yaz(title, own), width};
    };
    // applySubtotalLayout addresses these columns by position: HESAP is 0, the two totals are 1
    // and 2, the profit amount is 3 and the profit word is 4. A column added or moved here needs
    // the same change there.
    enableLineSubtotals({sub("HESAP", QStringLiteral(" Hesap"), 60),
                         sub("ALIS_TUTARLARI_TOPLAMI", QStringLiteral("Alış Tutarları Toplamı") + vatSuffix_),
                         sub("SATIS_TUTARLARI_TOPLAMI", QStringLiteral("Satış Tutarları Toplamı") + vatSuffix_),
                         sub(fields::kProfitAmount, QStringLiteral("Kar - Zarar Tutarları Toplamı") + vatSuffix_),
                         sub(fields::kProfitWord, QStringLiteral("Kar / Zarar"))});
    addLineButtons();
    setExport([this] { exportList(); });
    // The report has no print layout: "Yazdır" stays there without an action (disabled).

    // "Bilgi.." beside the title.
    if (auto* heading = findChild<QLabel*>(QStringLiteral("Label_baslik")))
        if (auto* strip = qobject_cast<QHBoxLayout*>(heading->parentWidget()->layout())) {
            auto* info = new QPushButton(QStringLiteral("?"));
            info->setObjectName(QStringLiteral("SpeedButton_bilgi"));
            info->setToolTip(QStringLiteral("Bilgi.."));
            info->setFixedWidth(26);
            // An auto-default button in a dialog can be pressed by Enter, which the criteria use
            // for listing and moving on.
            info->setAutoDefault(false);
            // Placed by the heading's own index plus one, so it stays next to the title whatever
            // else the strip holds. If the heading or a horizontal layout around it is not found,
            // the report simply has no such button.
            strip->insertWidget(strip->indexOf(heading) + 1, info);
            connect(info, &QPushButton::clicked, this, [this] { bilgi(); });
        }
}

// The view belongs to the data module and outlives the report, while its hook captures this. The
// hook is therefore cleared before anything else, so that closing the view, or a later use of it,
// cannot call into a destroyed report. calculator_ is still alive here, since members go after
// this body; the base destructor closes rfh_tmp afterwards. Errors are swallowed because a
// destructor must not throw.
Tr_karzarar_F::~Tr_karzarar_F()
{
    try {
        view().onCalcFields = nullptr;
        if (view().isActive())
            view().close();
    } catch (...) {
    }
}

void Tr_karzarar_F::buildColumns()
{
    // Titles pass through the same helper as the subtotal titles, but with an empty symbol instead
    // of the company's own.
    auto col = [](const char* f, const QString& title, int width = 80) {
        return ui::GridColumn{QLatin1String(f), core::kpb_yerine_simge_yaz(title, QString()), width};
    };
    setColumns({
        col("FAT_TAR", QStringLiteral(" Fatura Tarihi")),
        col("FAT_SAAT", QStringLiteral(" Fatura Saati"), 70),
        col("CARI_ADI", QStringLiteral(" Cari Adı"), 100),
        col("CARI_SOYADI", QStringLiteral(" Soyadı"), 90),
        col("CINSI", QStringLiteral(" Stok Cinsi"), 180),
        col("ALIS_MALIYET", QStringLiteral("Alış") + vatSuffix_, 110),
        col("ALIS_M_PARABIRIMI", QStringLiteral("P.Birimi Alış"), 80),
        col("SATIS_MALIYET", QStringLiteral("Satış") + vatSuffix_, 110),
        col("SATIS_M_PARABIRIMI", QStringLiteral("P.Birimi Satış"), 80),
        col("MIKTAR", QStringLiteral(" Miktarı"), 70),
        col("BIRIM", QStringLiteral(" Birimi"), 50),
        col("KARTUTARI", QStringLiteral("Kar Tutarı") + vatSuffix_, 120),
        col("KARPARABIRIMI", QStringLiteral("P.Birimi Kar"), 80),
        col("KPB_FIYATI", QStringLiteral(" Kpb Fiyatı"), 90),
        col("DVZ_FIYATI", QStringLiteral(" Döviz Fiyatı"), 90),
        col("DVZ_SMG", QStringLiteral(" Dvz.Smg"), 50),
        col("KDV_YUZDE", QStringLiteral(" Kdv.(%)"), 50),
        col("KDV_DHL_HRC", QStringLiteral("Kdv"), 45),
        col("ISK_YUZDE", QStringLiteral(" İsk.(%)"), 50),
        col("HRKT_STR_TOP", QStringLiteral(" İşlem Tutarı"), 90),
        col("HRKT_PARASIMGE", QStringLiteral(" P.Birimi"), 50),
        col("FAT_TURU", QStringLiteral(" Fat.Türü"), 55),
        col("ISL_TUR", QStringLiteral(" İşlem Türü"), 80),
        col("EVRAK_NO", QStringLiteral(" Evrak No")),
        col("IRS_TAR", QStringLiteral(" İrsaliye Tarihi")),
        col("VADE_TAR", QStringLiteral(" Vade Tarihi")),
        col("MUHASEBELENDI", QStringLiteral("Muhasebelendi mi?"), 100),
        col("OZKOD1", QStringLiteral(" Özel Kodu")),
        col("ACIKLAMA", QStringLiteral(" Açıklama"), 150),
        col("FATNO", QStringLiteral("Fat.No"), 60),
        col("FH_KODU", QStringLiteral(" FH.Kodu")),
        col("FAT_ALTI_ISK_YUZDE", QStringLiteral("Fatura Altı İsk %"), 90),
        col("AUTO_FHNO", QStringLiteral(" FH.No"), 60),
    });
}

void Tr_karzarar_F::buildCriteria()
{
    const invoices::LineConditions line = invoices::makeLineConditions(
        this, [this] { cari_bul(); }, [this] { stok_bul(); });
    // Starts the report on sales lines, the same text that TÜMÜ puts back. The cast is used
    // unchecked, so the kind criterion has to stay a QComboBox.
    qobject_cast<QComboBox*>(line.kind.widget)->setEditText(QStringLiteral("Satış"));
    const invoices::ReportCriterion conditions[] = {
        line.movementNo, line.movementCode, line.invoiceNo, line.account,     line.accountGroup, line.kind,
        line.stock,      line.stockGroup,   line.stockKind, line.settlement,  line.documentNo,   line.posted,
        line.priceEntry, line.accountSide,  line.currency,  line.specialCode,
    };
    int i = 0;
    // The 16 criteria are laid out in array order, six to a run: the eighth (i = 7) gets positions
    // 1 and 1, the last (i = 15) gets 3 and 2. Reordering the array moves the edits on the screen
    // but does not change the clauses.
    for (const invoices::ReportCriterion& c : conditions) {
        addCriterion(0, c.caption, c.widget, nullptr, i % 6, i / 6);
        ++i;
    }
    criteriaGroup(0)->setVerticalSpacing(1);

    invoices::addInvoiceRanges(*this, 1,
                               {QStringLiteral("Kpb Fiyat Aralığı"), QStringLiteral("Dvz. Fiyat Aralığı"),
                                QStringLiteral("Belirtilen Fiyattan İtibaren.."),
                                QStringLiteral("Belirtilen Fiyata Kadar..")});
    // Enter lists from the two movement criteria only; elsewhere it moves on to the next criterion.
    setFiltersOnEnterOnly({line.movementNo.widget, line.movementCode.widget});
}

void Tr_karzarar_F::fillLists()
{
    invoices::fillLineLists(*this, data_, true);
}

// Only adds clauses for what the criteria edits hold; the two price fields named here are the ones
// the ranges built in buildCriteria apply to.
void Tr_karzarar_F::criteria(ui::CriteriaBuilder& b)
{
    invoices::addLineDocumentClauses(b, *this);
    invoices::addLineEntryClauses(b, *this);
    invoices::addInvoiceRangeClauses(b, *this, QStringLiteral("KPB_FIYATI"), QStringLiteral("DVZ_FIYATI"));
}

void Tr_karzarar_F::alt_toplami_hesapla()
{
    // Sums the rows the view holds at this moment, so it has to run after the filter; rfh_tmp must
    // be open, which the base class sees to.
    invoices::writeProfitSubtotals(data_.rfh_tmp(), calculator_->profitSubtotals(view()));
}

void Tr_karzarar_F::applySubtotalLayout()
{
    // The word column (4) is as wide as its title; the amounts share the rest.
    ui::DbGrid* g = subtotalGrid();
    // In own currency only the two totals (columns 1 and 2) are shown and the profit amount and
    // word are hidden; otherwise all four appear, three of them amounts.
    const bool own = subtotalsInOwnCurrency();
    const int wordWidth = 90;
    const int amounts = own ? 2 : 3;
    // 90 pixels are set aside first, and the word column's 90 only when it is shown. A grid 600
    // wide gives (600 - 90) / 2 = 255 per amount in own currency, and (600 - 90 - 90) / 3 = 140
    // otherwise.
    const int width = int(std::lround(double(g->width() - 90 - (own ? 0 : wordWidth)) / amounts));
    for (int c = 1; c <= 4; ++c) {
        const bool shown = own ? c <= 2 : true;
        g->setColumnVisible(c, shown);
        if (shown)
            g->setColumnWidth(c, c == 4 ? wordWidth : width);
    }
}

void Tr_karzarar_F::showEvent(QShowEvent* event)
{
    // Reopened before the base handler runs, so that it meets an open view, just as it does with
    // rfh_tmp.
    if (!view().isActive())
        view().open();
    LineReportScreen::showEvent(event);
    setWindowTitle(ui::programCaption() + QStringLiteral("-BETA SÜRÜMÜ"));
}

// The card may have been changed: read it again.
void Tr_karzarar_F::stockCardClosed()
{
    // The reset must come before the refresh: otherwise the lines would be calculated again from
    // the card values the calculator still holds.
    calculator_->reset();
    view().refresh();
}

void Tr_karzarar_F::bilgi()
{
    ui::messages().information(QStringLiteral("KAR ZARAR HESAPLAMA BİLGİSİ"),
                               QStringLiteral("Bu Rapor Formunda Ürünün Kar Zarar Hesaplama İşlemi;\n\n"
                                              " Satış Faturasında girilmiş Satış Fiyatının, \n\n"
                                              "Stok Kartındaki Alış Fiyatından çıkarılarak yapılır.."));
}

void Tr_karzarar_F::exportList()
{
    const ui::ListSheetOptions options = core::reportSheetOptions(title());
    // Takes the columns from the grids and not from the tables, so the sheet follows what the
    // grids report as shown; the rows come from the view and from rfh_tmp as last calculated.
    const platform::Sheet sheet =
        ui::listSheet(options, grid()->shownColumns(), view(), &data_.rfh_tmp(), subtotalGrid()->shownColumns());
    ui::exportSpreadsheet(sheet, title());
}
