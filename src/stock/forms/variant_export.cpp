/*
 * Exports the variant rows of the current stock card to a spreadsheet. exportVariantGrid gathers
 * the title, the sheet options and a callback that writes the moment, and hands them to the
 * general list export together with the rows. The title is read from the current row of Data.stok,
 * so that table must stand on the card whose variants are listed.
 */
#include "stock/forms/variant_export.h"

#include <QDateTime>

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/table.h"
#include "platform/sheet.h"

namespace stock {

QString variantSheetTitle(core::TData& data)
{
    return data.stok().fieldByName("CINSI").asString() + QStringLiteral(" - STOK ALT GRUP MİKTAR BİLGİLERİ");
}

ui::ListSheetOptions variantSheetOptions(core::TData& data)
{
    // The reports' number format, but a title of 12 points and no note of the decimals.
    ui::ListSheetOptions options = core::reportSheetOptions(variantSheetTitle(data));
    options.titleFontSize = 12;
    options.decimalNote.reset();
    return options;
}

ui::ListSheetExtras variantSheetMoment()
{
    ui::ListSheetExtras extras;
    // Read once and captured by value, so date and time belong to the same instant whenever the
    // callback runs.
    const QDateTime now = QDateTime::currentDateTime();
    extras.above = [now](platform::Sheet& sheet) {
        sheet.setText(1, 8, now.date().toString(QStringLiteral("dd.MM.yyyy")));
        sheet.setText(1, 9, now.time().toString(QStringLiteral("hh:mm:ss")));
    };
    return extras;
}

QString exportVariantGrid(core::TData& data, const std::vector<ui::GridColumn>& columns)
{
    const QString title = variantSheetTitle(data);
    return ui::openListInSpreadsheet(title, variantSheetOptions(data), columns, data.sh_bky(), nullptr, {},
                                     variantSheetMoment());
}

} // namespace stock
