/*
 * Lays the rows listed in the sh_bky view out as a styled spreadsheet, either returned in memory
 * or streamed to a file. Both entry points run the same fill routine and differ only in whether
 * its feed has a stream behind it. A column's position in the caller's list decides its sheet
 * column, for titles and values alike. The card name comes from the current row of stok, so that
 * view must already stand on the right card.
 */
#include "stock/scrap_depots.h"

#include "core/data/data_modules.h"
#include "db/field_format.h"
#include "db/table.h"
#include "platform/colors.h"
#include "platform/sheet.h"
#include "platform/xlsx_writer.h"
#include "stock/card_form_rules.h"
#include "ui/report_sheet.h"

namespace stock {

namespace {

// The export's blue (BGR 6965248) and its fill (palette index 34).
QColor exportBlue()
{
    return platform::colors::fromTColor(6965248);
}
QColor exportFill()
{
    // An index without a palette colour gives an invalid QColor here, not an exception.
    return platform::colors::excelPaletteColor(34).value_or(QColor());
}

} // namespace

std::vector<ListColumn> scrapDepotColumns()
{
    std::vector<ListColumn> columns = {
        {QStringLiteral("RENK"), QStringLiteral("RENK")},
        {QStringLiteral("BEDENNO"), QStringLiteral("BEDENNO")},
        {QStringLiteral("DEPONO"), QStringLiteral("DEPONO")},
        {QStringLiteral("RENKKODU"), QStringLiteral("RENKKODU")},
        {QStringLiteral("PARTINO"), QStringLiteral("PARTINO")},
        {QStringLiteral("KALAN_MIKTAR"), QStringLiteral("Kalan Miktar")},
        {QStringLiteral("BIRIMI"), QStringLiteral("Birimi")},
        {QStringLiteral("BIRIM2_KALAN_MIKTAR"), QStringLiteral("2.Birim Kalan")},
        {QStringLiteral("BIRIM2"), QStringLiteral("2.Birim")},
        {QStringLiteral("DEV_MIKTAR"), QStringLiteral("Devreden")},
        {QStringLiteral("TOPGIREN"), QStringLiteral("Toplam Giren")},
        {QStringLiteral("TOPCIKAN"), QStringLiteral("Toplam Çıkan")},
        {QStringLiteral("BIRIM2_DEV_MIKTAR"), QStringLiteral("2. Birim Devreden")},
        {QStringLiteral("BIRIM2_MIKTARI_GIREN"), QStringLiteral("2. Birim Toplam Giren")},
        {QStringLiteral("BIRIM2_MIKTARI_CIKAN"), QStringLiteral("2. Birim Toplam Çıkan")},
        {QStringLiteral("KPB_TOPGIRISTUTARI"), QStringLiteral("KPB Toplam Giriş Tutarı")},
        {QStringLiteral("KPB_TOPCIKISTUTARI"), QStringLiteral("KPB Toplam Çıkış Tutarı")},
    };
    // A title equal to its field name marks a column whose caption is looked up: RENK is, while
    // KALAN_MIKTAR keeps "Kalan Miktar". A new column given its own field name as title joins the
    // lookup.
    for (ListColumn& column : columns)
        if (column.field == column.title) {
            const QString caption = variantFieldCaption(column.field);
            // Without a caption the field name stays as the title, so no heading ends up blank.
            if (!caption.isEmpty())
                column.title = caption;
        }
    return columns;
}

namespace {

// Fills the sheet; `feed` hands complete rows to a stream when there is one.
void fillScrapDepotSheet(platform::Sheet& sheet, ui::ListSheetFeed& feed, core::TData& data,
                         const std::vector<ListColumn>& columns, const QDateTime& now)
{
    const QColor blue = exportBlue();
    sheet.setText(1, 1, data.stok().fieldByName("CINSI").asString() + QStringLiteral(" - ") + kScrapDepotsTitle);
    sheet.merge({1, 1, 2, 7});
    platform::CellStyle heading;
    heading.bold = true;
    heading.fontSize = 12;
    heading.fontColor = blue;
    heading.horizontal = platform::HorizontalAlignment::Center;
    sheet.setStyle(1, 1, heading);
    sheet.setText(1, 8, db::format::dateText(now.date()));
    sheet.setText(1, 9, db::format::timeText(now.time()));

    platform::CellStyle title;
    title.bold = true;
    title.border = true;
    title.fontColor = blue;
    // The list counts from 0 and the sheet from 1: the 17 columns of scrapDepotColumns fill A to
    // Q.
    for (int c = 0; c < int(columns.size()); ++c) {
        const int column = c + 1;
        sheet.setText(3, column, columns[std::size_t(c)].title);
        sheet.setStyle(3, column, title);
        // Only the fill is changed, so the fonts and borders set above survive in rows 1 to 3.
        sheet.changeStyle({1, column, 3, column}, [fill = exportFill()](platform::CellStyle& s) { s.fill = fill; });
    }

    db::Table& rows = data.sh_bky();
    if (rows.isActive() && !rows.isEmpty()) {
        // Taken before first() moves the cursor, which other users of the view share.
        const db::Bookmark current = rows.bookmark();
        int row = 4;
        for (rows.first(); !rows.eof(); rows.next(), ++row) {
            for (int c = 0; c < int(columns.size()); ++c)
                ui::putFieldValue(sheet, row, c + 1, rows.fieldByName(columns[std::size_t(c)].field));
            // Reported once all cells of the row are set, since a streamed row may leave the sheet
            // here.
            feed.rowsDone(row);
        }
        // A bookmark that no longer holds is skipped, and the view then stays at its end.
        if (rows.bookmarkValid(current))
            rows.gotoBookmark(current);
    }
    sheet.autofitColumns({1, 1, 100, 26});
}

} // namespace

platform::Sheet scrapDepotSheet(core::TData& data, const std::vector<ListColumn>& columns, const QDateTime& now)
{
    platform::Sheet sheet;
    ui::ListSheetFeed feed(sheet, nullptr);
    fillScrapDepotSheet(sheet, feed, data, columns, now);
    return sheet;
}

void writeScrapDepotSheet(const QString& path, core::TData& data, const std::vector<ListColumn>& columns,
                          const QDateTime& now)
{
    // Declared before the stream and the feed that refer to it, so it is destroyed after them.
    platform::Sheet sheet;
    platform::SheetStream stream(sheet, path);
    ui::ListSheetFeed feed(sheet, &stream);
    fillScrapDepotSheet(sheet, feed, data, columns, now);
    // Reached only when the fill has returned; an exception from it skips this call.
    stream.finish();
}

} // namespace stock
