/*
 * Lays out two printed lists of stock movements. Each constructor wraps the movement table in a
 * row source, hands it with a column table to ui::addListBands, and ends by writing a subtotal
 * block into the summary band. The movement columns are given as field names beside that source,
 * whereas subtotals and carried-over variants are copied as finished texts while the constructor
 * runs, so their tables must be filled beforehand. The second list also extends the title that
 * addListBands left and fills the page header, both before the subtotals.
 */
#include "stock/forms/ys_hrk_U.h"

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/table.h"
#include "report/band.h"
#include "report/units.h"
#include "stock/card_form_rules.h"
#include "stock/field_names.h"
#include "ui/report_print.h"
#include "ui/report_sheet.h"

namespace fields = stock::fields;

namespace {

using A = report::Alignment;

report::FontSpec tahoma(double points)
{
    report::FontSpec f;
    f.family = QStringLiteral("Tahoma");
    f.pointSize = points;
    return f;
}

// One subtotal column. The positions are in millimetres, like the title widths worked out from the
// paper size below, and an empty field name makes addSubtotals print a blank cell in each row.
struct SummaryColumn {
    QString caption;
    QString field;
    double left;
    double width;
};

// The subtotal block: the captions, then per sh_tmp row k (from 1) its texts at 30 × k pixels.
void addSubtotals(report::Report& r, db::Table& subtotals, const std::vector<SummaryColumn>& columns)
{
    report::Band& summary = r.summary();
    for (const SummaryColumn& c : columns)
        summary.addText({c.left, 0, c.width, report::px(20)}, c.caption, tahoma(7), A::Right);
    int k = 0;
    // The callback reads the table's current record, so it depends on forEachListedRow to step
    // through the rows; k only counts them to place the texts.
    ui::forEachListedRow(subtotals, [&] {
        ++k;
        const double top = report::px(30.0 * k);
        for (const SummaryColumn& c : columns)
            summary.addText({c.left, top, c.width, report::px(20)},
                            c.field.isEmpty() ? QString() : subtotals.fieldByName(c.field).displayText(), tahoma(7),
                            A::Right);
    });
    // Leaves room below the last row: with 3 rows the tops are 30, 60 and 90 pixels, the last text
    // ends at 110 and the height is 120. With no rows, 30 pixels hold the captions alone.
    summary.height = report::px(30.0 * k + 30);
}

std::vector<SummaryColumn> subtotalColumns(bool carriedOver)
{
    std::vector<SummaryColumn> columns;
    // In the carried-over form this column keeps its caption but has no field, so the cells under
    // it stay blank.
    columns.push_back({carriedOver ? QStringLiteral("Devir+") : QStringLiteral("Hesap"),
                       carriedOver ? QString() : QStringLiteral("HESAP"), 0, 16});
    // Each column starts 1 mm after the one before it ends: 0 + 16 gives 17, then 17 + 26 gives
    // 44. Changing a width means moving the columns to its right.
    columns.push_back({QStringLiteral("Top.Giren Miktar"), QStringLiteral("TOPGIREN"), 17, 26});
    columns.push_back({QStringLiteral("Top.Çıkan Miktar"), QStringLiteral("TOPCIKAN"), 44, 26});
    columns.push_back(
        {QStringLiteral("Top.Giren Miktar-2"), QString::fromLatin1(fields::kSubtotalSecondUnitIn), 71, 26});
    columns.push_back(
        {QStringLiteral("Top.Çıkan Miktar-2"), QString::fromLatin1(fields::kSubtotalSecondUnitOut), 98, 26});
    // The two amount columns bring the block from 124 mm to 190 mm, the same right edge as the
    // movement columns.
    if (!carriedOver) {
        columns.push_back({QStringLiteral("Giren Tutar Toplamı"), QStringLiteral("GIRENTUTARLARTOPLAMI"), 125, 32});
        columns.push_back({QStringLiteral("Çıkan Tutar Toplamı"), QStringLiteral("CIKANTUTARLARTOPLAMI"), 158, 32});
    }
    return columns;
}

} // namespace

Tys_hrk_F::Tys_hrk_F(core::TData& data)
{
    // Created before the bands because addListBands takes the source by reference; the member
    // keeps it in place as long as this object exists.
    rows_ = std::make_unique<report::DataSetRowSource>(data.s_hrkt_2());
    ui::PrintFrame frame = core::reportPrintFrame(data, QStringLiteral("STOK HAREKET RAPORU"));
    // Has to be set before the frame is passed to addListBands below.
    frame.detailPoints = 7;
    ui::addListBands(report_, frame,
                     {
                         {QStringLiteral("Tarih"), QStringLiteral("ISL_TRH"), 0, 17},
                         {QStringLiteral("Saat"), QStringLiteral("ISL_SAAT"), 18, 13},
                         {QStringLiteral("S.Cinsi"), QStringLiteral("STOKCINSI"), 32, 38, A::Right},
                         {QStringLiteral("Miktar 1.Birim"), QStringLiteral("MIKTAR"), 71, 16, A::Right},
                         {QString(), QStringLiteral("BIRIM"), 88, 9},
                         {QStringLiteral("Miktar 2.Birim"), QStringLiteral("BIRIM2_MIKTARI"), 98, 16, A::Right},
                         {QString(), QStringLiteral("BIRIM2"), 115, 9},
                         {QStringLiteral("İşlem Tutarı"), QStringLiteral("H_TUTARI"), 125, 20, A::Right},
                         {QString(), QStringLiteral("H_PARASIMGE"), 146, 7},
                         {QStringLiteral("H.Türü"), QStringLiteral("TUTAR_TUR"), 154, 11, A::Center},
                         {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), 166, 24},
                     },
                     *rows_);
    addSubtotals(report_, data.sh_tmp(), subtotalColumns(false));
}

Tys_hrk_F::~Tys_hrk_F() = default;

Tys_eht_F::Tys_eht_F(core::TData& data, bool carriedOver)
{
    db::Table& movements = data.s_hrkt_2();
    rows_ = std::make_unique<report::DataSetRowSource>(movements);
    ui::PrintFrame frame = core::reportPrintFrame(data, QStringLiteral("STOK ESKİ HAREKETLERİ"));
    frame.detailPoints = 7;
    ui::addListBands(report_, frame,
                     {
                         {QStringLiteral("Tarih"), QStringLiteral("ISL_TRH"), 0, 17},
                         {QStringLiteral("Saat"), QStringLiteral("ISL_SAAT"), 18, 13},
                         {QStringLiteral("Miktar 1.Birim"), QStringLiteral("MIKTAR"), 32, 16, A::Right},
                         {QString(), QStringLiteral("BIRIM"), 49, 9},
                         {QStringLiteral("Miktar 2.Birim"), QStringLiteral("BIRIM2_MIKTARI"), 59, 16, A::Right},
                         {QString(), QStringLiteral("BIRIM2"), 76, 9},
                         {QStringLiteral("İşlem Tutarı"), QStringLiteral("H_TUTARI"), 86, 20, A::Right},
                         {QString(), QStringLiteral("H_PARASIMGE"), 107, 7},
                         {QStringLiteral("H.Türü"), QStringLiteral("TUTAR_TUR"), 115, 11, A::Center},
                         {QStringLiteral("İş.Türü"), QStringLiteral("ISL_TUR"), 127, 14},
                         {QStringLiteral("Evrak No"), QStringLiteral("EVRAKNO"), 142, 18},
                         {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), 161, 29},
                     },
                     *rows_);

    // The stock's name and group in the title (of the first movement).
    report::Band& title = report_.title();
    // The printable width, shared half and half by the two title texts.
    const double width =
        report_.page.paperSizeMm().width() - report_.page.marginsMm.left - report_.page.marginsMm.right;
    QString name, group;
    // With a closed or empty table both strings stay empty and the labels print without a value.
    if (movements.isActive() && !movements.isEmpty()) {
        name = movements.valueAt(1, movements.fieldByName("STOKCINSI").index()).toString();
        group = movements.valueAt(1, movements.fieldByName("STOKGRUBU").index()).toString();
    }
    // The texts start where the title ended so far, and the title then grows by 6 mm: 5 for the
    // text and 1 of space. A title of 20 mm gets them at 20 and becomes 26 mm high, so the height
    // must be read before it is changed.
    const double y = title.height;
    title.addText({0, y, width / 2, 5}, QStringLiteral("Stok Adı - Cinsi : ") + name, ui::printFont(9, true));
    title.addText({width / 2, y, width / 2, 5}, QStringLiteral("Stok Grubu : ") + group, ui::printFont(9, true),
                  A::Right);
    title.height = y + 6;

    // The carried-over rows of the card.
    report::Band& devir = report_.pageHeader();
    // Set in both cases, so the page header is switched off explicitly when nothing is carried
    // over.
    devir.enabled = carriedOver;
    if (carriedOver) {
        // One variant column; big marks the quantities, which print right-aligned, with their
        // values at 9 points instead of 7.
        struct Col {
            QString caption;
            const char* field;
            double left, width;
            bool big;
        };
        // Prefers the caption that the card form rules give for the field and uses the fixed
        // Turkish word when that one is empty.
        auto caption = [](const char* f, const QString& fallback) {
            const QString c = stock::variantFieldCaption(QLatin1String(f));
            return c.isEmpty() ? fallback : c;
        };
        const std::vector<Col> cols = {
            {caption("RENK", QStringLiteral("Renk")), "RENK", 0, 22, false},
            {caption("BEDENNO", QStringLiteral("Beden")), "BEDENNO", 23, 18, false},
            {caption("DEPONO", QStringLiteral("Depo")), "DEPONO", 42, 22, false},
            {caption("PARTINO", QStringLiteral("Partino")), "PARTINO", 65, 22, false},
            {caption("RENKKODU", QStringLiteral("R.Kodu")), "RENKKODU", 88, 22, false},
            {QStringLiteral("Devreden Miktar"), "DEV_MIKTAR", 111, 28, true},
            {QStringLiteral("Birim2 Devreden"), "BIRIM2_DEV_MIKTAR", 140, 28, true},
        };
        devir.addText({0, 0, 50, report::px(20)}, QStringLiteral("DEVREDEN BİLGİSİ"), ui::printFont(8, true));
        for (const Col& c : cols)
            devir.addText({c.left, report::px(20), c.width, report::px(20)}, c.caption, tahoma(7),
                          c.big ? A::Right : A::Left);
        db::Table& variants = data.sh_bky3();
        // Starts at 1 because the heading (0 to 20 pixels) and the captions (20 to 40) come first.
        // The first variant gets k = 2 and stands at 60 pixels; two variants end with k = 3 and a
        // height of 120, none with 60.
        int k = 1;
        ui::forEachListedRow(variants, [&] {
            ++k;
            for (const Col& c : cols)
                devir.addText({c.left, report::px(30.0 * k), c.width, report::px(20)},
                              variants.fieldByName(QLatin1String(c.field)).displayText(), tahoma(c.big ? 9 : 7),
                              c.big ? A::Right : A::Left);
        });
        devir.height = report::px(30.0 * k + 30);
    }
    // Takes the same flag as the page header, so the subtotal columns match the view being
    // printed.
    addSubtotals(report_, data.sh_tmp(), subtotalColumns(carriedOver));
}

Tys_eht_F::~Tys_eht_F() = default;
