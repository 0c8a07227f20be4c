/*
 * Fills a sheet from top to bottom with the production on show: fixed heading cells, one line per
 * part row under the caller's columns, then the costs. It reads whatever data sets the two data
 * sources point to at the moment of the call, so it follows the screen between saved and buffered
 * rows. A running row number carries the position from the part rows to the costs. The part rows'
 * cursor is walked with the controls switched off and then returned to its row.
 */
#include "production/forms/production_sheet.h"

#include "core/data/data_modules.h"
#include "db/table.h"
#include "platform/colors.h"
#include "platform/sheet.h"
#include "production/fields.h"
#include "ui/report_sheet.h"

namespace production {

namespace {

// The export's colours as the layout numbers them (BGR): red 255, navy 8388608.
QColor red()
{
    return platform::colors::fromTColor(255);
}
QColor navy()
{
    // 8388608 is 128 × 65536, so in BGR order the blue byte is 128 and green and red are 0.
    return platform::colors::fromTColor(8388608);
}

platform::CellStyle style(bool bold, double size, const QColor& colour)
{
    platform::CellStyle s;
    s.bold = bold;
    s.fontSize = size;
    s.fontColor = colour;
    return s;
}

} // namespace

platform::Sheet productionSheet(core::TData& data, const std::vector<SheetColumn>& columns)
{
    platform::Sheet sheet;
    db::DataSet* header = data.source(QStringLiteral("uretim_S")).dataSet();
    // The cast gives null when the source has no data set or one that is not a db::Table; the part
    // rows are then left out and the rest of the sheet is still written.
    auto* rows = qobject_cast<db::Table*>(data.source(QStringLiteral("u_hrkt_S")).dataSet());
    // Without a production on show the sheet holds only its title, captions and column titles.
    const bool shown = header && header->isActive() && !header->isEmpty();

    platform::CellStyle heading = style(true, 12, red());
    heading.underline = true;
    sheet.setText(1, 1, kProductionSheetTitle);
    sheet.setStyle(1, 1, heading);

    const platform::CellStyle caption = style(true, 12, navy());
    const QString captions[] = {QStringLiteral("Üretilen Ürün"), QStringLiteral("Üretilen Miktar"),
                                QStringLiteral("Üretim Tarihi"), QStringLiteral("Üretim Saati")};
    // The captions fill columns 2 to 5, directly over the values in row 3.
    for (int i = 0; i < 4; ++i) {
        sheet.setText(2, 2 + i, captions[i]);
        sheet.setStyle(2, 2 + i, caption);
    }
    if (shown) {
        sheet.setText(3, 2, header->fieldByName("UR_STOKCINSI").asString());
        sheet.setText(3, 3,
                      header->fieldByName("UR_STOKMIKTARI").displayText() + QStringLiteral(" ")
                          + header->fieldByName("UR_STOKBIRIMI").asString());
        ui::putFieldValue(sheet, 3, 4, header->fieldByName("UR_TARIHI"));
        ui::putFieldValue(sheet, 3, 5, header->fieldByName("UR_SAATI"));
    }
    // The range is row 3, columns 2 to 5. It comes after the values are written and changes only
    // the font size, so the rest of each cell's style is kept.
    sheet.changeStyle({3, 2, 3, 5}, [](platform::CellStyle& s) { s.fontSize = 12; });

    platform::CellStyle title;
    title.bold = true;
    title.fontColor = navy();
    // The vector counts from 0 and the sheet from 1, hence c + 1.
    for (int c = 0; c < int(columns.size()); ++c) {
        sheet.setText(5, c + 1, columns[std::size_t(c)].title);
        sheet.setStyle(5, c + 1, title);
    }

    // The next free row. After three part rows it is 9, and without any it stays 6.
    int row = 6;
    if (shown && rows && rows->isActive()) {
        // Saved before the bookmark is taken and the walk starts, because both need a row that is
        // no longer being typed.
        if (rows->isEditing())
            rows->post();
        if (!rows->isEmpty()) {
            const db::Bookmark current = rows->bookmark();
            // Keeps the attached grid from following the cursor through every row.
            rows->disableControls();
            try {
                // A column whose field is not in the table leaves its cells empty, and the columns
                // after it keep their places under their titles.
                for (rows->first(); !rows->eof(); rows->next(), ++row)
                    for (int c = 0; c < int(columns.size()); ++c)
                        if (const db::Field* f = rows->findField(columns[std::size_t(c)].field))
                            ui::putFieldValue(sheet, row, c + 1, *f);
            } catch (...) {
                // The controls have to be switched on again on this path too, or the grid would
                // stay frozen after a failed export.
                rows->enableControls();
                throw;
            }
            rows->enableControls();
            if (rows->bookmarkValid(current))
                rows->gotoBookmark(current);
        }
    }

    if (shown) {
        const QString own = companyText(data, "KPBSIMGE");
        const QString foreign = header->fieldByName("DVZ_SIMGE").asString();
        const platform::CellStyle cost = style(true, 12, navy());
        const std::pair<QString, std::pair<const char*, const char*>> lines[] = {
            {QStringLiteral("Üretim Birim Maliyeti:"), {"UR_KPB_BIRIMMALIYET", "UR_DVZ_BIRIMMALIYET"}},
            {QStringLiteral("Genel Toplam Maliyeti:"), {"UR_KPB_GENELMALIYET", "UR_DVZ_GENELMALIYET"}},
        };
        // One row is skipped after the parts: with three of them the costs stand in rows 10 and
        // 11, with none in 7 and 8.
        int at = row + 1;
        for (const auto& [label, fields] : lines) {
            sheet.setText(at, 4, label);
            sheet.setText(at, 5, header->fieldByName(fields.first).displayText() + QStringLiteral(" ") + own);
            sheet.setText(at, 6, header->fieldByName(fields.second).displayText() + QStringLiteral(" ") + foreign);
            for (int c = 4; c <= 6; ++c)
                sheet.setStyle(at, c, cost);
            ++at;
        }
    }
    // Comes last because the widths depend on the texts already in the cells.
    sheet.autofitColumns({1, 1, 100, 26});
    return sheet;
}

} // namespace production
