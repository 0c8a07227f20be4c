/*
 * Lays out two inventory prints over the rows of Data.stok. Each constructor wraps the table in a
 * row source, adds the list bands for the regular columns, and then places by hand what a plain
 * column cannot show: second lines, conditional texts, variant rows and totals. Card and variant
 * values are bound by field name, while the summary texts are read from Data.sb_tmp during
 * construction, so that table must be filled beforehand. The positions are millimetres, and many
 * of them have to agree between captions, card lines and variant lines.
 */
#include "stock/forms/ys_env_U.h"

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/table.h"
#include "report/band.h"
#include "report/units.h"
#include "stock/field_names.h"
#include "ui/report_print.h"
#include "ui/report_sheet.h"

namespace fields = stock::fields;

namespace {

using A = report::Alignment;
// The key that ties the variant table, added to the row source as a child, to the sub-detail bands
// that print it; both sides must use the same name.
const QString kVariants = QStringLiteral("VARYANTLAR");

report::FontSpec font(double points, bool bold = false)
{
    return ui::printFont(points, bold);
}

// The printable width: a page 210 mm wide with margins of 10 mm on both sides gives 190.
double bodyWidth(const report::Report& r)
{
    return r.page.paperSizeMm().width() - r.page.marginsMm.left - r.page.marginsMm.right;
}

} // namespace

Tys_env_F::Tys_env_F(core::TData& data)
{
    // Kept as a member because the bands and the beforePrint callback still refer to it after the
    // constructor has ended.
    rows_ = std::make_unique<report::DataSetRowSource>(data.stok());
    // No column or field of the bands names these five; only the beforePrint callback asks for
    // them, so a field newly used there belongs in this list too.
    rows_->alsoRead({QStringLiteral("DOVIZFIYATLARINI_KULLAN"), QStringLiteral("DOVIZ_ALIS"),
                     QStringLiteral("KPB_ALIS"), QStringLiteral("DOVIZ_PARASIMGE"),
                     QStringLiteral("FIYATLARA_KDV_DHL_HRC")});
    ui::PrintFrame frame = core::reportPrintFrame(data, QStringLiteral("STOK ENVANTERİ"));
    // Room for two lines: the second starts at 4.3 and is 4 high, so it ends at 8.3.
    frame.detailHeightMm = 8.5;
    // The columns leave 148 to 172 free for the price and its currency, which depend on the card
    // and are added by hand below.
    ui::addListBands(report_, frame,
                     {
                         {QStringLiteral("S.Kodu"), QStringLiteral("STOKKODU"), 0, 20},
                         {QStringLiteral("Stok Adı / Cinsi"), QStringLiteral("CINSI"), 21, 45},
                         {QStringLiteral("Devreden Miktar"), QStringLiteral("DEV_MIKTAR"), 67, 17, A::Right},
                         {QStringLiteral("Giren Miktar"), QStringLiteral("HRKT_GIREN"), 85, 17, A::Right},
                         {QStringLiteral("Çıkan Miktar"), QStringLiteral("HRKT_CIKAN"), 103, 17, A::Right},
                         {QStringLiteral("Kalan Miktar"), QStringLiteral("KALAN_MIKTAR"), 121, 17, A::Right},
                         {QString(), QStringLiteral("BIRIMI"), 139, 9},
                         {QStringLiteral("Kdv %"), QStringLiteral("A_KDV"), 172, 8, A::Right},
                     },
                     *rows_);
    report::Band& header = report_.columnHeader();
    // One caption over two texts: it spans 149 to 171, above the price and the currency symbol.
    header.addText({149, 0.5, 22, 5}, QStringLiteral("Alış Fiyatı"), font(10, true), A::Right);

    report::DataBand& detail = report_.detail();
    // The fields of the detail sit on its first line; the second unit on the second.
    const report::FontSpec f = font(8);
    // The three texts start empty and get their content for each card in beforePrint, which finds
    // them by the names given here; a renamed text must be renamed there as well.
    report::Text& price = detail.addText({149, 0.3, 16, 4}, QString(), f, A::Right);
    price.name = QStringLiteral("QRLabel_alis_fiyati");
    report::Text& symbol = detail.addText({166, 0.3, 6, 4}, QString(), f);
    symbol.name = QStringLiteral("QRLabel_para_birimi");
    report::Text& inclusion = detail.addText({181, 0.3, 9, 4}, QString(), font(7));
    inclusion.name = QStringLiteral("QRLabel_kdv_dahil");
    detail.addField({67, 4.3, 17, 4}, QStringLiteral("BIRIM2_DEV_MIKTAR"), f, A::Right);
    detail.addField({85, 4.3, 17, 4}, QStringLiteral("BIRIM2_HRKT_GIREN"), f, A::Right);
    detail.addField({103, 4.3, 17, 4}, QStringLiteral("BIRIM2_HRKT_CIKAN"), f, A::Right);
    detail.addField({121, 4.3, 17, 4}, QStringLiteral("BIRIM2_KALAN_MIKTAR"), f, A::Right);
    detail.addField({139, 4.3, 9, 4}, QStringLiteral("BIRIM2"), f);
    // The first card on white, then alternating with light grey.
    detail.alternateColor = QColor(243, 243, 243);
    // Read once and captured by value, so the callback does not look it up again for each card.
    const QString own = accounts::ownCurrencySymbol();
    report::DataSetRowSource* rows = rows_.get();
    detail.beforePrint = [rows, own](report::Band& band) {
        // This one flag picks both the price and its symbol, so they cannot disagree: when set,
        // DOVIZ_ALIS is printed with DOVIZ_PARASIMGE, otherwise KPB_ALIS with the own currency
        // symbol.
        const bool foreign = rows->value(QStringLiteral("DOVIZFIYATLARINI_KULLAN")).toBool();
        band.findAs<report::Text>(QStringLiteral("QRLabel_alis_fiyati"))->text =
            rows->displayText(foreign ? QStringLiteral("DOVIZ_ALIS") : QStringLiteral("KPB_ALIS"));
        band.findAs<report::Text>(QStringLiteral("QRLabel_para_birimi"))->text =
            foreign ? rows->displayText(QStringLiteral("DOVIZ_PARASIMGE")) : own;
        band.findAs<report::Text>(QStringLiteral("QRLabel_kdv_dahil"))->text =
            rows->value(QStringLiteral("FIYATLARA_KDV_DHL_HRC")).toBool() ? QStringLiteral("Dahil")
                                                                          : QStringLiteral("Hariç");
        return true;
    };

    // The cost totals per currency.
    report::Band& summary = report_.summary();
    // The captions, not the field names, tell what this table holds here: HESAP is the currency,
    // KPB_GIRENTUTARLARTOPLAMI the cost without VAT and KPB_CIKANTUTARLARTOPLAMI the cost with
    // VAT.
    const std::vector<ui::PrintColumn> columns = {
        {QStringLiteral("Para Birimi"), QStringLiteral("HESAP"), 60, 25},
        {QStringLiteral("Maliyet Toplamı (Kdv Hariç )"), QStringLiteral("KPB_GIRENTUTARLARTOPLAMI"), 86, 50, A::Right},
        {QStringLiteral("Maliyet Toplamı (Kdv Dahil)"), QStringLiteral("KPB_CIKANTUTARLARTOPLAMI"), 137, 50, A::Right},
    };
    // The texts are taken now, so a later change of Data.sb_tmp does not reach the print.
    const std::vector<QStringList> lines = ui::summaryTexts(data.sb_tmp(), columns);
    ui::addSummaryRows(report_, columns, lines); // the captions with the rows
    if (lines.empty()) {                         // the captions alone
        for (const ui::PrintColumn& c : columns)
            summary.addText({c.leftMm, 0, c.widthMm, report::px(20)}, c.caption, font(8, true), c.alignment);
        // Leaves 10 px below the captions, which are 20 px high.
        summary.height = report::px(30);
    }
}

Tys_env_F::~Tys_env_F() = default;

// Chooses among three layouts: one depot, all depots, or all depots with variant rows. `variants`
// counts only without a depot, since the depot layout includes the variant rows anyway.
Tys_g_c_F::Tys_g_c_F(core::TData& data, const std::optional<QString>& depot, bool variants)
{
    // The depot only selects the table and the heading; nothing here filters by it, so
    // Data.sh_bky2 must already hold the rows of that depot. An empty string is still a depot and
    // takes this path.
    db::Table& variantRows = depot ? data.sh_bky2() : data.sh_bky();
    rows_ = std::make_unique<report::DataSetRowSource>(data.stok());
    rows_->addChild(kVariants, variantRows);
    ui::PrintFrame frame = core::reportPrintFrame(data, QStringLiteral("STOK GİRİŞ - ÇIKIŞ RAPORU"));
    if (depot)
        frame.companyLine += QStringLiteral(" ( ") + *depot + QStringLiteral(" ) ");
    // One line per card for a depot, whose quantities stand on the variant lines; otherwise two,
    // the second for the second unit.
    frame.detailHeightMm = depot ? 4.5 : 8.5;
    std::vector<ui::PrintColumn> columns = {
        {QStringLiteral("S.Kodu"), QStringLiteral("STOKKODU"), 0, 20},
        {QStringLiteral("Stok Adı / Cinsi"), QStringLiteral("CINSI"), 21, 45},
        {QStringLiteral("Grubu"), QStringLiteral("GRUBU"), 67, 22},
    };
    // Kept apart because the positions serve the card columns, the captions and the variant lines.
    // The second-unit fields of the card repeat 90, 111, 132 and 153 as plain numbers, so a shift
    // here has to be made there too.
    const std::vector<ui::PrintColumn> quantities = {
        {QStringLiteral("Devreden Miktar"), QStringLiteral("DEV_MIKTAR"), 90, 20, A::Right},
        {QStringLiteral("Giren Miktar"), QStringLiteral("HRKT_GIREN"), 111, 20, A::Right},
        {QStringLiteral("Çıkan Miktar"), QStringLiteral("HRKT_CIKAN"), 132, 20, A::Right},
        {QStringLiteral("Kalan Miktar"), QStringLiteral("KALAN_MIKTAR"), 153, 20, A::Right},
    };
    // For one depot the card line carries only code, name and group; the quantities and the unit
    // are added for all depots only.
    ui::addListBands(report_, frame, depot ? columns : [&] {
        auto all = columns;
        all.insert(all.end(), quantities.begin(), quantities.end());
        all.push_back({QString(), QStringLiteral("BIRIMI"), 174, 14});
        return all;
    }(), *rows_);
    if (depot) {
        // The column captions of the quantities stand over the variant lines.
        for (const ui::PrintColumn& c : quantities)
            report_.columnHeader().addText({c.leftMm, 0.5, c.widthMm, 5}, c.caption, font(10, true), c.alignment);
    }
    const report::FontSpec f = font(8);
    const report::FontSpec v = font(7);
    report::DataBand& detail = report_.detail();
    if (!depot) {
        detail.addField({90, 4.3, 20, 4}, QStringLiteral("BIRIM2_DEV_MIKTAR"), f, A::Right);
        detail.addField({111, 4.3, 20, 4}, QStringLiteral("BIRIM2_HRKT_GIREN"), f, A::Right);
        detail.addField({132, 4.3, 20, 4}, QStringLiteral("BIRIM2_HRKT_CIKAN"), f, A::Right);
        detail.addField({153, 4.3, 20, 4}, QStringLiteral("BIRIM2_KALAN_MIKTAR"), f, A::Right);
        detail.addField({174, 4.3, 14, 4}, QStringLiteral("BIRIM2"), f);
        if (variants) {
            report::DataBand& lines = detail.addSubDetail(kVariants, 8.2);
            report::Band& head = lines.header();
            head.height = 4.5;
            const QStringList captions = {QStringLiteral("^ Miktar Grupları :"),
                                          QStringLiteral("Parti No"),
                                          QStringLiteral("Renk Kodu"),
                                          QStringLiteral("Depo No"),
                                          QStringLiteral("Renk"),
                                          QStringLiteral("Beden No")};
            // The first position belongs to the leading caption, which has no field beneath it.
            // The fields therefore start at index i + 1: PARTINO, with i = 0, prints at 24 under
            // "Parti No". Captions and field names must keep the same order.
            const double lefts[] = {0, 24, 38, 52, 66, 78};
            for (int i = 0; i < captions.size(); ++i)
                head.addText({lefts[i], 0.3, i == 0 ? 24.0 : 13.0, 4}, captions[i], font(7, true));
            for (const ui::PrintColumn& c : quantities)
                head.addText({c.leftMm, 0.3, c.widthMm, 4}, c.caption, font(7, true), A::Right);
            const char* const texts[] = {"PARTINO", "RENKKODU", "DEPONO", "RENK", "BEDENNO"};
            for (int i = 0; i < 5; ++i)
                lines.addField({lefts[i + 1], 0.2, 13, 4}, QLatin1String(texts[i]), v);
            // Paired by index with `quantities`, so the order is fixed. With i = 1, TOPGIREN
            // prints at 111 under "Giren Miktar" and BIRIM2_MIKTARI_GIREN on the line below it.
            // The variant tables name these fields differently from the card, which has HRKT_GIREN
            // and HRKT_CIKAN.
            const char* const first[] = {"DEV_MIKTAR", "TOPGIREN", "TOPCIKAN", "KALAN_MIKTAR"};
            const char* const second[] = {"BIRIM2_DEV_MIKTAR", "BIRIM2_MIKTARI_GIREN", "BIRIM2_MIKTARI_CIKAN",
                                          "BIRIM2_KALAN_MIKTAR"};
            for (int i = 0; i < 4; ++i) {
                lines.addField({quantities[std::size_t(i)].leftMm, 0.2, 20, 4}, QLatin1String(first[i]), v, A::Right);
                lines.addField({quantities[std::size_t(i)].leftMm, 4.2, 20, 4}, QLatin1String(second[i]), v, A::Right);
            }
            lines.addField({174, 0.2, 14, 4}, QStringLiteral("BIRIMI"), v);
            lines.addField({174, 4.2, 14, 4}, QStringLiteral("BIRIM2"), v);
        }
    } else {
        // A single line without a header of its own; the quantity captions were put in the column
        // header above.
        report::DataBand& lines = detail.addSubDetail(kVariants, 4.2);
        const char* const texts[] = {"PARTINO", "RENKKODU", "RENK", "BEDENNO", "DEPONO"};
        // Steps of 16 from 10 put the last text, DEPONO, at 74 to 89, just short of the quantities
        // at 90.
        for (int i = 0; i < 5; ++i)
            lines.addField({10.0 + 16 * i, 0.2, 15, 4}, QLatin1String(texts[i]), v);
        const char* const first[] = {"DEV_MIKTAR", "TOPGIREN", "TOPCIKAN", "KALAN_MIKTAR"};
        for (int i = 0; i < 4; ++i)
            lines.addField({quantities[std::size_t(i)].leftMm, 0.2, 20, 4}, QLatin1String(first[i]), v, A::Right);
        lines.addField({174, 0.2, 14, 4}, QStringLiteral("BIRIMI"), v);
    }

    // The grand totals.
    report::Band& summary = report_.summary();
    // The last row of totals starts at 17 and is 5 high, so it ends exactly here.
    summary.height = 22;
    const double width = bodyWidth(report_);
    summary.addLine({0, 0.5, width, 0.5});
    summary.addText({0, 2, 60, 5}, QStringLiteral("RAPOR ALT TOPLAM BİLGİSİ :"), font(9, true));
    summary.addText({60, 7, 40, 5}, QStringLiteral("Devreden + Toplam Giren Miktar"), font(8, true), A::Right);
    summary.addText({101, 7, 40, 5}, QStringLiteral("Toplam Çıkan Miktar"), font(8, true), A::Right);
    summary.addText({142, 7, 40, 5}, QStringLiteral("Toplam Kalan Miktar"), font(8, true), A::Right);
    db::Table& totals = data.sb_tmp();
    // A closed or empty totals table gives blank texts, and the captions are still printed.
    const auto text = [&totals](const char* f) {
        return totals.isActive() && !totals.isEmpty() ? totals.fieldByName(QLatin1String(f)).displayText() : QString();
    };
    // Has to precede the calls of text() below, which read the current row; it also moves the
    // cursor of the table itself.
    if (totals.isActive())
        totals.first();
    summary.addText({30, 12, 30, 5}, QStringLiteral("Birim-1 :"), font(8, true));
    // Nothing is added up here: TOPGIREN is printed as it stands under the caption for carried
    // plus entered quantity, so the table must already hold that sum.
    summary.addText({60, 12, 40, 5}, text("TOPGIREN"), font(8), A::Right);
    summary.addText({101, 12, 40, 5}, text("TOPCIKAN"), font(8), A::Right);
    summary.addText({142, 12, 40, 5}, text(fields::kTotalRemaining), font(8), A::Right);
    summary.addText({30, 17, 30, 5}, QStringLiteral("Birim-2 :"), font(8, true));
    summary.addText({60, 17, 40, 5}, text(fields::kTotalSecondUnitIn), font(8), A::Right);
    summary.addText({101, 17, 40, 5}, text(fields::kTotalSecondUnitOut), font(8), A::Right);
    summary.addText({142, 17, 40, 5}, text(fields::kTotalSecondUnitRemaining), font(8), A::Right);
}

Tys_g_c_F::~Tys_g_c_F() = default;
