/*
 * Lays out the printed forms of the instalment reports. A constructor first builds the print
 * frame, wraps the listed table in a row source and adds the list bands, and instalmentHeading()
 * then replaces the title band and recolours the rules of the column header, so it has to follow
 * the list bands. The summary band is filled last, from subtotal texts that rowTexts() reads at
 * that moment, with positions computed in millimetres from the row index. The row source is a
 * member beside the report because the bands are handed a reference to it.
 */
#include "instalments/forms/instalment_report_prints.h"

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/table.h"
#include "instalments/field_names.h"
#include "report/band.h"
#include "ui/report_print.h"
#include "ui/report_sheet.h"

namespace instalments {

namespace {

using A = report::Alignment;

constexpr double kListLineMm = 7.94;
// Twice the 7.94 mm line pitch: a block holds a sale line and a purchase line, placed at base −
// 5.29 and base + 2.65, which are 7.94 mm apart.
constexpr double kMovementBlockMm = 15.88;
const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);

// The heading of the instalment prints in place of the common one: the company line centred on top
// (Verdana 8, navy), a navy rule, the title centred (12 bold, navy, in `titleFamily`), "Tarih :"
// with the date and "Saat :" with the time at the right (Tahoma 10), a red rule at the bottom; the
// rule under the column headings red.
void instalmentHeading(report::Report& r, const ui::PrintFrame& frame, const char* titleFamily)
{
    // Element positions count from the left margin, so the usable width is the paper less both
    // side margins; 210 mm paper with 10 mm margins would give 190.
    const double width = r.page.paperSizeMm().width() - r.page.marginsMm.left - r.page.marginsMm.right;
    report::Band& title = r.title();
    // The band may already carry a heading when this runs, so its elements are dropped before the
    // new ones are added; otherwise both would print on top of one another.
    title.clearElements();
    title.height = 19.8;
    const report::FontSpec company{.family = QStringLiteral("Verdana"), .pointSize = 8, .color = kNavy};
    const report::FontSpec heading{.family = QLatin1String(titleFamily), .pointSize = 12, .bold = true, .color = kNavy};
    const report::FontSpec tahoma{.family = QStringLiteral("Tahoma"), .pointSize = 10};
    title.addText({0, 1.1, width, 4}, frame.companyLine, company, A::Center).name =
        QStringLiteral("QRLabel_isletme_bilgisi");
    title.addLine({0, 5.8, width, 0.5}, Qt::Horizontal, 2).color = kNavy;
    // Leaving 45 mm free on both sides keeps the title centred on the page and ends it 3 mm before
    // the date and time, which start at width − 42.
    title.addText({45, 9.5, width - 90, 6}, frame.title, heading, A::Center).name = QStringLiteral("QRLabel_baslik");
    title.addSystem({width - 42, 7.1, 42, 4.5}, report::SystemData::Date, QStringLiteral("Tarih : "), tahoma).name =
        QStringLiteral("QRSysData_tarih");
    title.addSystem({width - 42, 12.7, 42, 4.5}, report::SystemData::Time, QStringLiteral("Saat : "), tahoma).name =
        QStringLiteral("QRSysData_saat");
    title.addLine({0, 19.3, width, 0.5}, Qt::Horizontal, 2).color = kRed;
    // The column header holds texts as well as rules; the cast yields null for whatever is not a
    // line, so the captions keep their own colour.
    for (const auto& element : r.columnHeader().elements())
        if (auto* rule = dynamic_cast<report::Line*>(element.get()))
            rule->color = kRed;
}

// The texts of each row of a subtotal table, by field, as the table shows them.
std::vector<QStringList> rowTexts(db::Table& totals, const QStringList& fields)
{
    // Cells stand in the order of `fields`, and the callers address them by index, so a caller's
    // field list and its index arithmetic have to change together. A closed table gives no rows,
    // which leaves a summary of headings alone.
    std::vector<QStringList> rows;
    if (!totals.isActive())
        return rows;
    ui::forEachListedRow(totals, [&] {
        QStringList row;
        for (const QString& f : fields)
            row << totals.fieldByName(f).displayText();
        rows.push_back(row);
    });
    return rows;
}

} // namespace

// Both variants share the frame and the row source and differ in their columns. The guarantor
// variant returns right after its heading, so a subtotal table passed along with it would not be
// read; the plan variant ends at the same point when `subtotals` is null.
Tyt_lst_F::Tyt_lst_F(core::TData& data, db::Table& plans, db::Table* subtotals, Variant variant)
{
    const bool guarantors = variant == Variant::Guarantors;
    ui::PrintFrame frame =
        core::reportPrintFrame(data, guarantors ? QStringLiteral("KEFİL RAPORU") : QStringLiteral("TAKSİT LİSTESİ"));
    frame.detailPoints = 7;
    frame.headerPoints = 8;
    // Created before the bands, which take `*rows_`; as a member it lives on after the
    // constructor, when the report is actually printed.
    rows_ = std::make_unique<report::DataSetRowSource>(plans);
    if (guarantors) {
        ui::addListBands(
            report_, frame,
            {
                {QStringLiteral("İşl.Tarihi"), QStringLiteral("ISL_TRH"), 0.5, 15},
                {QStringLiteral("T.Türü"), QStringLiteral("TAKSIT_TURU"), 16.1, 10},
                {QStringLiteral("Cari Adı-Soyadı"), QStringLiteral("CARIADI_SOYADI"), 27, 40},
                {QStringLiteral("Kefil Adı-Soyadı"), QStringLiteral("KEFILADI_SOYADI"), 68, 40},
                {QStringLiteral("Topl.Taksitlenen"), QStringLiteral("TOPLAM_TAKSITLENEN_TUTAR"), 108.5, 24, A::Right},
                {QStringLiteral("Topl. Ödenen"), QStringLiteral("TOPLAM_ODENEN_TUTAR"), 133, 23, A::Right},
                {QStringLiteral("Topl. Kalan"), QStringLiteral("TOPLAM_BAKIYE"), 156.4, 23, A::Right},
                {QString(), QStringLiteral("TAKSITLER_PARA_BIRIMI"), 180.7, 9, A::Right},
            },
            *rows_);
        instalmentHeading(report_, frame, "Tahoma");
        return;
    }
    ui::addListBands(
        report_, frame,
        {
            {QStringLiteral("İşl.Tarihi"), QStringLiteral("ISL_TRH"), 0.5, 15},
            {QStringLiteral("İşl.Saati"), QStringLiteral("ISL_SAAT"), 16.1, 12},
            {QStringLiteral("T.Türü"), QStringLiteral("TAKSIT_TURU"), 28.6, 10.5},
            {QStringLiteral("Cari Adı-Soyadı"), QStringLiteral("CARIADI_SOYADI"), 39.4, 32.5},
            {QStringLiteral("Teslimat Durumu"), QStringLiteral("TESLIMAT_DURUMU"), 72.5, 24},
            {QStringLiteral("Topl.Taksitlenen"), QStringLiteral("TOPLAM_TAKSITLENEN_TUTAR"), 97, 34.5, A::Right},
            {QStringLiteral("Topl. Ödenen"), QStringLiteral("TOPLAM_ODENEN_TUTAR"), 132.6, 23.3, A::Right},
            {QStringLiteral("Topl. Kalan"), QStringLiteral("TOPLAM_BAKIYE"), 156.4, 23.8, A::Right},
            {QString(), QStringLiteral("TAKSITLER_PARA_BIRIMI"), 180.7, 9, A::Right},
        },
        *rows_);
    instalmentHeading(report_, frame, "Tahoma");
    if (!subtotals)
        return;

    // The summary: its headings, then one line per currency row of the subtotals.
    const struct {
        const char* caption;
        const char* field;
        double left;
        double width;
        A alignment;
    } columns[] = {
        {"Hesap", "HESAP", 7.1, 11.9, A::Left},
        {"Satış_Toplam Taksitlenen", "SATISTOPLAMTAKSITLENEN", 20.1, 39.7, A::Right},
        {"Satış_Toplam Ödenen", "SATISTOPLAMODENEN", 60.3, 39.7, A::Right},
        {"Alış_Toplam Taksitlenen", "ALISTOPLAMTAKSITLENEN", 100.8, 39.7, A::Right},
        {"Alış_Toplam Ödenen", "ALISTOPLAMODENEN", 143.4, 39.7, A::Right},
    };
    // Collected from the same table that draws the columns, so the k-th text of a row belongs to
    // the k-th column.
    QStringList fields;
    for (const auto& c : columns)
        fields << QLatin1String(c.field);
    const std::vector<QStringList> rows = rowTexts(*subtotals, fields);
    report::Band& summary = report_.summary();
    // One line more than there are rows, for the headings: three currencies give 4 × 7.94 = 31.76
    // mm, none gives 7.94.
    summary.height = double(rows.size() + 1) * kListLineMm;
    for (const auto& c : columns)
        summary.addText({c.left, 1, c.width, 5}, QString::fromUtf8(c.caption), ui::printFont(8, true), c.alignment);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The headings occupy the first line, so row 0 starts at 7.94 mm and row 1 at 15.88 mm.
        const double top = double(i + 1) * kListLineMm;
        int k = 0;
        for (const auto& c : columns)
            summary.addText({c.left, top, c.width, 5}, rows[i].at(k++), ui::printFont(8), c.alignment);
    }
}

Tyt_lst_F::~Tyt_lst_F() = default;

// Unlike the plan list, this layout takes its subtotals by reference, so a summary is built on
// each run, at least with its headings.
Tyt_hrk_F::Tyt_hrk_F(core::TData& data, db::Table& rows, db::Table& subtotals)
{
    // Under the unpaid preset too the print keeps the report's own title.
    ui::PrintFrame frame = core::reportPrintFrame(data, QStringLiteral("TAKSİT HAREKET RAPORU"));
    frame.detailPoints = 7;
    frame.headerPoints = 9;
    rows_ = std::make_unique<report::DataSetRowSource>(rows);
    ui::addListBands(report_, frame,
                     {
                         {QStringLiteral("T.Tarihi"), QStringLiteral("TAKSIT_TARIHI"), 0.3, 15},
                         {QStringLiteral("Türü"), QStringLiteral("TAKSIT_TURU"), 15.6, 10.3},
                         {QStringLiteral("Cari Adı-Soyadı"), QStringLiteral("CARIADI_SOYADI"), 26.2, 27},
                         {QStringLiteral("Taksit Tutarı"), QStringLiteral("TAKSITLENEN_TUTAR"), 53.4, 24, A::Right},
                         {QStringLiteral("Ödenen"), QStringLiteral("ODENEN_TUTAR"), 77.8, 24.5, A::Right},
                         {QStringLiteral("Kalan"), QStringLiteral("KALAN_TUTAR"), 102.7, 23, A::Right},
                         {QString(), QStringLiteral("PARA_BIRIMI"), 127.0, 7.5},
                         {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), 134.9, 53.4, A::Right},
                     },
                     *rows_);
    instalmentHeading(report_, frame, "MS Sans Serif");

    const double symbolLeft = 39.2, kindLeft = 53.7;
    // With a width of 34 mm the columns end at 111.3, 147.5 and 182.7 mm, each before the next one
    // starts; the last end is also where the block rules stop.
    const double amountLefts[3] = {77.3, 113.5, 148.7};
    const double amountWidth = 34;
    report::Band& summary = report_.summary();
    const report::FontSpec heading = ui::printFont(8, true);
    summary.addText({symbolLeft, 1, 14, 5}, QStringLiteral("Hesap"), heading);
    summary.addText({kindLeft, 1, 23, 5}, QStringLiteral("Hesap Türü"), heading);
    const char* amountCaptions[3] = {"Toplam Taksitlenen Tutar", "Toplam Ödenen Tutar", "Toplam Kalan Tutar"};
    for (int k = 0; k < 3; ++k)
        summary.addText({amountLefts[k], 1, amountWidth, 5}, QString::fromUtf8(amountCaptions[k]), heading, A::Right);

    const QString own = accounts::ownCurrencySymbol();
    // The order is relied on below: index 0 is the symbol, 1 to 3 are the sale amounts and 4 to 6
    // the purchase amounts, both as instalments, paid, remaining.
    const std::vector<QStringList> texts = rowTexts(
        subtotals,
        {QStringLiteral("HESAP"), QStringLiteral("SATISTOPLAMTAKSITLENEN"), QStringLiteral("SATISTOPLAMODENEN"),
         QString::fromLatin1(fields::kSalesRemaining), QStringLiteral("ALISTOPLAMTAKSITLENEN"),
         QStringLiteral("ALISTOPLAMODENEN"), QString::fromLatin1(fields::kPurchaseRemaining)});
    const double right = amountLefts[2] + amountWidth;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QStringList& t = texts[i];
        // The block is placed around its base. For the first row the base is 15.88, so the rule
        // lies at 8.21, the sale line at 10.59 and the purchase line at 18.53; the next rule
        // follows at 24.09, just under that line's end at 23.53.
        const double base = double(i + 1) * kMovementBlockMm;
        summary.addLine({36.5, base - 7.67, right - 36.5, 0.3});
        report::FontSpec symbolFont = ui::printFont(15);
        // The own currency is recognised by comparing the displayed symbol text, so HESAP has to
        // show exactly what accounts::ownCurrencySymbol() returns.
        symbolFont.color = t.at(0) == own ? QColor(128, 0, 0) : QColor(0, 128, 128);
        summary.addText({symbolLeft, base - 5.29, 14, 7}, t.at(0), symbolFont);
        const double lines[2] = {base - 5.29, base + 2.65};
        const QString kinds[2] = {QStringLiteral("Taksitli Satışlarda"), QStringLiteral("Taksitli Alışlarda")};
        for (int side = 0; side < 2; ++side) {
            summary.addText({kindLeft, lines[side], 23, 5}, kinds[side], ui::printFont(8));
            // The cell index is 1 + side × 3 + k: the purchase side's remaining amount, side 1 and
            // k 2, is text 6.
            for (int k = 0; k < 3; ++k)
                summary.addText({amountLefts[k], lines[side], amountWidth, 5}, t.at(1 + side * 3 + k), ui::printFont(8),
                                A::Right);
        }
    }
    // The last purchase line ends 7.65 mm below its base, so the added 13.23 mm leaves a margin of
    // 5.58 under it; without rows it is the room for the headings.
    summary.height = double(texts.size()) * kMovementBlockMm + 13.23;
}

Tyt_hrk_F::~Tyt_hrk_F() = default;

} // namespace instalments
