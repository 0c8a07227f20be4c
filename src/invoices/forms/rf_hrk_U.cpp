/*
 * Sets up a report on invoice lines by configuring invoices::LineReportScreen: the constructor
 * describes columns, sort orders and criteria widgets, then registers callbacks for the base to
 * run later. The widgets are found again by object name, so buildCriteria() must name them exactly
 * as fillLists() and criteria() ask for them. The rows in view are listed and also summed per
 * currency into rfh_tmp by alt_toplami_hesapla(), and the spreadsheet export takes both. The
 * choice between recorded amounts and the own currency governs the totals, the subtotal columns
 * and the print alike.
 */
#include "invoices/forms/rf_hrk_U.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/currency_caption.h"
#include "core/helpers/report_settings.h"
#include "core/rights/rights.h"
#include "core/settings/state_words.h"
#include "core/settings/state_words_global.h"
#include "core/startup/globals.h"
#include "db/data_source.h"
#include "db/table.h"
#include "invoices/forms/invoice_report_criteria.h"
#include "invoices/forms/yf_hrk_U.h"
#include "invoices/invoice_flags.h"
#include "invoices/invoice_line_subtotals.h"
#include "platform/xlsx_writer.h"
#include "report/output.h"
#include "stock/forms/variant_criteria.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"

namespace {

const QString kTitle = QStringLiteral("FATURA HAREKET RAPORU");

} // namespace

Trf_hrk_F::Trf_hrk_F(core::TData& data, Hooks hooks, QWidget* parent)
    : LineReportScreen(kTitle, data.f_hrkt3(), data.source(QStringLiteral("f_hrkt3_S")), data, std::move(hooks),
                       parent),
      ownSymbol_(accounts::ownCurrencySymbol())
{
    setObjectName(QStringLiteral("rf_hrk_F"));
    buildColumns();
    setSortItems(invoices::lineReportSortItems(), invoices::kLineReportDefaultSort);
    buildCriteria();
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    // Registered rather than called here: the combos made by buildCriteria() stay without their
    // table-based entries until the first listing, so building the screen does not wait for those
    // tables.
    setBeforeFirstList([this] { fillLists(); });

    // Puts the own currency's symbol in place of "Kpb" in a subtotal title; with the symbol TL,
    // "Alış Tutarları Kpb Karşılığı" reads "Alış Tutarları TL Karşılığı".
    const auto sub = [this](const char* f, const QString& title, int width = 150) {
        return ui::GridColumn{QLatin1String(f), core::kpb_yerine_simge_yaz(title, ownSymbol_), width};
    };
    // The order counts: applySubtotalLayout() addresses these columns by position, with HESAP as
    // 0, the two totals as 1 and 2 and their counter-values as 3 and 4. A column inserted or moved
    // here needs the same change there.
    enableLineSubtotals({sub("HESAP", QStringLiteral(" Hesap"), 60),
                         sub("ALIS_TUTARLARI_TOPLAMI", QStringLiteral("Alış Tutarları Toplamı")),
                         sub("SATIS_TUTARLARI_TOPLAMI", QStringLiteral("Satış Tutarları Toplamı")),
                         sub("ALIS_KPB_KARSILIGI", QStringLiteral("Alış Tutarları Kpb Karşılığı")),
                         sub("SATIS_KPB_KARSILIGI", QStringLiteral("Satış Tutarları Kpb Karşılığı"))});
    addLineButtons();
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
}

Trf_hrk_F::~Trf_hrk_F() = default;

void Trf_hrk_F::buildColumns()
{
    // Passing an empty symbol drops "Kpb" from the list titles, whereas the subtotal titles get
    // the symbol itself.
    auto col = [](const char* f, const QString& title, int width = 80) {
        return ui::GridColumn{QLatin1String(f), core::kpb_yerine_simge_yaz(title, QString()), width};
    };
    setColumns({
        col("FAT_TAR", QStringLiteral(" Fatura Tarihi")),
        col("FAT_SAAT", QStringLiteral(" Fatura Saati"), 70),
        col("FAT_TURU", QStringLiteral(" Fat.Türü"), 55),
        col("TICUNV", QStringLiteral("Ticari Ünvanı"), 160),
        col("CARI_ADI", QStringLiteral(" Cari Adı"), 100),
        col("CARI_SOYADI", QStringLiteral(" Soyadı"), 90),
        col("CINSI", QStringLiteral(" Stok Cinsi"), 180),
        col("MIKTAR", QStringLiteral("Miktarı"), 70),
        col("BIRIM", QStringLiteral(" Birimi"), 50),
        col("BIRIM2_MIKTARI", QStringLiteral(" 2.Birim Miktarı"), 90),
        col("BIRIM2", QStringLiteral(" 2.Birimi"), 50),
        col("RENK", QStringLiteral("Renk"), 60),
        col("BEDENNO", QStringLiteral("Beden No"), 60),
        col("DEPONO", QStringLiteral("Depo No"), 60),
        col("KPB_FIYATI", QStringLiteral(" Kpb Fiyatı"), 90),
        col("ISK_YUZDE", QStringLiteral(" İsk.(%)"), 50),
        col("KDV_YUZDE", QStringLiteral(" Kdv.(%)"), 50),
        col("KDV_DHL_HRC", QStringLiteral("Kdv"), 45),
        col("HRKT_STR_TOP", QStringLiteral(" İşlem Tutarı"), 90),
        col("HRKT_PARASIMGE", QStringLiteral(" P.Birimi"), 50),
        col("ISL_TUR", QStringLiteral(" İşlem Türü"), 80),
        col("EVRAK_NO", QStringLiteral(" Evrak No")),
        col("IRS_TAR", QStringLiteral(" İrsaliye Tarihi")),
        col("VADE_TAR", QStringLiteral(" Vade Tarihi")),
        col("MUHASEBELENDI", QStringLiteral("Muhasebelendi mi?"), 100),
        col("OZKOD1", QStringLiteral(" Özel Kodu")),
        col("MIKTAR_BRUT", QStringLiteral(" Brüt Miktar")),
        col("ACIKLAMA", QStringLiteral(" Açıklama"), 150),
        col("FATNO", QStringLiteral("Fat.No"), 60),
        col("FH_KODU", QStringLiteral(" FH.Kodu")),
        col("DVZ_FIYATI", QStringLiteral(" Döviz Fiyatı"), 90),
        col("DVZ_SMG", QStringLiteral(" Dvz.Smg"), 50),
        col("RENKKODU", QStringLiteral("Renk Kodu"), 70),
        col("PARTINO", QStringLiteral("Parti No"), 70),
        col("HESAP_PRM", QStringLiteral("Hesap Kodu"), 70),
        col("AUTO_FHNO", QStringLiteral(" FH.No"), 60),
    });
}

// Mixes the conditions shared through makeLineConditions() with the ones built here and spreads
// them over groups 0 and 1; group 2 takes the ranges. The shared set is given the two finder
// methods so that its account and stock fields can start them.
void Trf_hrk_F::buildCriteria()
{
    const invoices::LineConditions line = invoices::makeLineConditions(
        this, [this] { cari_bul(); }, [this] { stok_bul(); });
    // The name becomes the widget's object name, which is the key that combo() and the clause
    // helpers look it up by; renaming one here without its readers breaks the lookup.
    auto text = [](const char* name, int length) { return ui::textCriterion(QLatin1String(name), length); };
    auto comboOf = [](const char* name, int length, const QStringList& items = {}) {
        return ui::comboCriterion(QLatin1String(name), true, length, items);
    };
    // A non-null label does two jobs: it names the caption, and it marks the criterion as a
    // variant one, for which place() switches off listing on Enter.
    struct Item {
        invoices::ReportCriterion criterion;
        const char* label; // object name of the caption (variant captions are written to it)
    };
    const Item first[] = {
        {line.kind, nullptr},
        {line.specialCode, nullptr},
        {line.account, nullptr},
        {line.accountGroup, nullptr},
        {line.stock, nullptr},
        {line.stockGroup, nullptr},
        {{QStringLiteral("Depo No"), comboOf("ComboBox_depono", 20)}, "StaticText_depono"},
        {{QStringLiteral("Parti No"), text("Edit_partino", 20)}, "StaticText_partino"},
        {{QStringLiteral("Renk"), comboOf("ComboBox_renk", 20)}, "StaticText_renk"},
        {{QStringLiteral("Renk Kodu"), text("Edit_renkkodu", 20)}, "StaticText_renkkodu"},
        {{QStringLiteral("Beden No"), comboOf("ComboBox_bedenno", 20)}, "StaticText_bedenno"},
    };
    const Item second[] = {
        {line.priceEntry, nullptr},  {line.currency, nullptr},
        {line.posted, nullptr},      {line.stockKind, nullptr},
        {line.invoiceNo, nullptr},   {line.movementCode, nullptr},
        {line.movementNo, nullptr},  {line.settlement, nullptr},
        {line.documentNo, nullptr},  {{QStringLiteral("Fatura Hesabı"), comboOf("ComboBox_hesap_prm", 15)}, nullptr},
        {line.accountSide, nullptr},
    };
    // Fills a group column by column, six rows each: index 7 of the first array, "Parti No", lands
    // in row 7 % 6 = 1 and column 7 / 6 = 1. With eleven items, a group has one column of six and
    // one of five.
    auto place = [this](int group, const Item* items, int count) {
        for (int i = 0; i < count; ++i) {
            const invoices::ReportCriterion& c = items[i].criterion;
            addCriterion(group, c.caption, c.widget, nullptr, i % 6, i / 6);
            // Enter lists from every criterion but the variant ones and the invoice account.
            if (items[i].label || c.caption == QStringLiteral("Fatura Hesabı"))
                setFiltersOnEnter(c.widget, false);
            // Has to follow addCriterion(), because the caption being named is looked up by its
            // text in the group's layout. stock::applyVariantCaptions() relies on these names
            // later, when fillLists() runs.
            if (items[i].label)
                ui::nameCriterionCaption(criteriaGroup(group), c.caption, QLatin1String(items[i].label));
        }
        criteriaGroup(group)->setVerticalSpacing(1);
    };
    place(0, first, int(std::size(first)));
    place(1, second, int(std::size(second)));

    // Creates the range fields that addInvoiceRangeClauses() reads back in criteria(); the Kpb and
    // Dvz price captions here correspond to KPB_FIYATI and DVZ_FIYATI there.
    invoices::addInvoiceRanges(*this, 2,
                               {QStringLiteral("Kpb Fiyat Aralığı"), QStringLiteral("Dvz. Fiyat Aralığı"),
                                QStringLiteral("Belirtilen Fiyattan İtibaren.."),
                                QStringLiteral("Belirtilen Fiyata Kadar..")});
}

void Trf_hrk_F::fillLists()
{
    // These are the same words that criteria() later turns back into a key through
    // hesap_prm_kodu_dondur(), so what the combo offers and what the filter understands come from
    // one source.
    ui::refillCombo(combo(QStringLiteral("ComboBox_hesap_prm")), core::hesap_kelimeleri().comboWords());
    invoices::fillLineLists(*this, data_, false);
    stock::fillVariantLists(*this, data_);
    // The variant captions of the program options.
    stock::applyVariantCaptions(*this, {grid()});
}

// Translates the current widget contents into filter clauses, mostly through helpers shared with
// other code. The test for an empty invoice account matters: without it an untouched box would go
// through the word lookup and could narrow the list by a key nobody chose.
void Trf_hrk_F::criteria(ui::CriteriaBuilder& b)
{
    auto comboText = [this](const char* name) { return combo(QLatin1String(name))->currentText(); };
    stock::addVariantClauses(b, *this);
    invoices::addLineDocumentClauses(b, *this);
    // Any state text counts: a text that is no word filters on the key "0".
    if (!comboText("ComboBox_hesap_prm").isEmpty())
        b.exact(QStringLiteral("HESAP_PRM"),
                core::hesap_prm_kodu_dondur(core::hesap_kelimeleri(), comboText("ComboBox_hesap_prm")));
    invoices::addLineEntryClauses(b, *this);
    invoices::addInvoiceRangeClauses(b, *this, QStringLiteral("KPB_FIYATI"), QStringLiteral("DVZ_FIYATI"));
}

// Sums the rows of view(), so the result is only as fresh as the last filtering. The mode flag
// must be the one applySubtotalLayout() uses, or the figures and the visible columns would
// disagree.
void Trf_hrk_F::alt_toplami_hesapla()
{
    invoices::writeInvoiceLineSubtotals(data_.rfh_tmp(),
                                        invoices::invoiceLineSubtotals(view(), ownSymbol_, subtotalsInOwnCurrency()));
}

// Shares the grid's width equally among the visible amount columns. The 90 pixels taken off cover
// the 60-pixel HESAP column and leave 30 over. At a grid width of 690, four columns get 600 / 4 =
// 150 each, and two columns in own-currency mode get 300 each.
void Trf_hrk_F::applySubtotalLayout()
{
    ui::DbGrid* g = subtotalGrid();
    const bool own = subtotalsInOwnCurrency();
    const int count = own ? 2 : 4;
    // The cast keeps the division from truncating before lround() sees it: a width of 697 gives
    // 607 / 4 = 151.75 and so 152, where integer division would give 151.
    const int width = int(std::lround(double(g->width() - 90) / count));
    // Starts at 1 so that HESAP keeps its width and stays visible. In own-currency mode, columns 3
    // and 4, the counter-values, are hidden.
    for (int c = 1; c <= 4; ++c) {
        const bool shown = c <= count;
        g->setColumnVisible(c, shown);
        if (shown)
            g->setColumnWidth(c, width);
    }
}

// Passes the shown columns of both grids, so counter-values hidden by the currency mode are left
// out of the sheet as well. The totals come from rfh_tmp as last written; nothing is recalculated
// here.
void Trf_hrk_F::exportList()
{
    const ui::ListSheetOptions options = core::reportSheetOptions(title());
    ui::openListInSpreadsheet(title(), options, grid()->shownColumns(), view(), &data_.rfh_tmp(),
                              subtotalGrid()->shownColumns());
}

void Trf_hrk_F::printList()
{
    // The layout takes the currency mode at construction and is a local object, destroyed when
    // this method returns after the preview call.
    Tyf_hrk_F layout(data_, subtotalsInOwnCurrency());
    report::preview(layout.report(), this);
}
