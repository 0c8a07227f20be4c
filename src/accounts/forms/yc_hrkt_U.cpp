/*
 * Builds the movement report in two variants: one lists the movements with an account name on each
 * row, the other is the list of old movements, with the account named once under the title. Both
 * draw on the same movement table and end in the same five-column totals. The totals are copied as
 * text while the constructor runs, so ch_tmp must already hold the figures of this listing; the
 * statement print takes its totals from that table too.
 */
#include "accounts/forms/yc_hrkt_U.h"

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/table.h"
#include "report/band.h"
#include "ui/report_print.h"
#include "ui/report_sheet.h"

std::vector<QStringList> subtotalTexts(db::Table& subtotals)
{
    std::vector<QStringList> rows;
    ui::forEachListedRow(subtotals, [&] {
        QStringList row;
        // The field order is the column order of the summary built in the constructor, so the two
        // have to change together. The texts are display texts, which means amounts keep the
        // format set on the fields.
        for (const char* field : {"HESAP", "TOPLAMBORC", "TOPLAMALACAK", "TOPLAMBAKIYE", "BAKIYETUR"})
            row << subtotals.fieldByName(QLatin1String(field)).displayText();
        rows.push_back(row);
    });
    return rows;
}

Tyc_hrkt_F::Tyc_hrkt_F(core::TData& data, bool oldMovements)
{
    using A = report::Alignment;
    db::Table& movements = data.c_hrkt_2();
    ui::PrintFrame frame = core::reportPrintFrame(
        data, oldMovements ? QStringLiteral("CARİ ESKİ HAREKETLERİ") : QStringLiteral("CARİ HAREKET RAPORU"));
    rows_ = std::make_unique<report::DataSetRowSource>(movements);
    std::vector<ui::PrintColumn> columns;
    // Without the name column (34 to 72) the old list has room for a wider description, 46 mm
    // instead of 32, and for the document number. Both variants end at 190 mm: 167 + 23 and 158 +
    // 32.
    if (oldMovements)
        columns = {
            {QStringLiteral("İ.Tarihi"), QStringLiteral("ISL_TRH"), 0, 18, A::Center},
            {QStringLiteral("Saat"), QStringLiteral("ISL_SAAT"), 19, 14, A::Center},
            {QStringLiteral("İ.Türü"), QStringLiteral("ISL_TUR"), 34, 18},
            {QStringLiteral("Tutar"), QStringLiteral("H_TUTAR"), 53, 24, A::Right},
            {QString(), QStringLiteral("H_PARABIRIMI"), 78, 9},
            {QStringLiteral("T.Türü"), QStringLiteral("TUTAR_TUR"), 88, 12},
            {QStringLiteral("V.Tarihi"), QStringLiteral("VADE_TRH"), 101, 18, A::Center},
            {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), 120, 46},
            {QStringLiteral("Evrak No."), QStringLiteral("EVRAKNO"), 167, 23},
        };
    else
        columns = {
            {QStringLiteral("İ.Tarihi"), QStringLiteral("ISL_TRH"), 0, 18, A::Center},
            {QStringLiteral("Saat"), QStringLiteral("ISL_SAAT"), 19, 14, A::Center},
            {QStringLiteral("Adı-Soyadı"), QStringLiteral("CARIADISOYADI"), 34, 38},
            {QStringLiteral("İşl.Türü"), QStringLiteral("ISL_TUR"), 73, 17},
            {QStringLiteral("Tutar"), QStringLiteral("H_TUTAR"), 91, 24, A::Right},
            {QString(), QStringLiteral("H_PARABIRIMI"), 116, 9},
            {QStringLiteral("T.Türü"), QStringLiteral("TUTAR_TUR"), 126, 12},
            {QStringLiteral("V.Tarihi"), QStringLiteral("VADE_TRH"), 139, 18, A::Center},
            {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), 158, 32},
        };
    ui::addListBands(report_, frame, columns, *rows_);

    // A closed or empty table has no row to take the names from, so the title then keeps the
    // height addListBands gave it.
    if (oldMovements && movements.isActive() && !movements.isEmpty()) {
        // The account of the first listed movement.
        movements.first();
        report::Band& title = report_.title();
        // Read after addListBands, so the names go below what the title already holds; the 6 mm
        // added cover the 5 mm text and a small gap.
        const double top = title.height;
        title.addText({0, top, 95, 5},
                      QStringLiteral("Adı-Soyadı : ") + movements.fieldByName("CARIADISOYADI").asString(),
                      ui::printFont(9));
        title.addText({95, top, 95, 5},
                      QStringLiteral("Tic. Ünvanı : ") + movements.fieldByName("CARITICUNVANI").asString(),
                      ui::printFont(9));
        title.height = top + 6;
    }

    const std::vector<ui::PrintColumn> summary = {
        {QStringLiteral("Hesap"), {}, 0, 20, A::Center},
        {QStringLiteral("Borçlar Genel Toplamı"), {}, 22, 40, A::Right},
        {QStringLiteral("Alacaklar Genel Toplamı"), {}, 64, 40, A::Right},
        {QStringLiteral("Genel Toplam Bakiye"), {}, 106, 40, A::Right},
        {QStringLiteral("Bakiye Türü"), {}, 148, 30, A::Center},
    };
    ui::addSummaryRows(report_, summary, subtotalTexts(data.ch_tmp()));
}

Tyc_hrkt_F::~Tyc_hrkt_F() = default;
