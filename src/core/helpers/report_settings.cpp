/*
 * Gathers the options, print frame and export settings of report screens from the company
 * settings, the program settings table and the program options. reportPrintFrame combines the
 * title with the line from companyPrintLine and the stored margins. Where a table is closed or has
 * no row, the affected parts stay empty or at their defaults, so a report can still be printed.
 */
#include "core/helpers/report_settings.h"

#include "core/data/data_modules.h"
#include "core/settings/company_settings.h"
#include "core/settings/program_options.h"
#include "core/startup/globals.h"
#include "db/table.h"
#include "platform/number_format.h"

namespace core {

ui::ReportScreen::Options reportScreenOptions(TData& data)
{
    ui::ReportScreen::Options options;
    const AppearanceSettings appearance = appearanceSettings(data.i_ayar());
    options.maximised = appearance.reportsMaximised;
    options.openEmpty = appearance.reportsOpenEmpty;
    return options;
}

QString companyPrintLine(TData& data)
{
    db::Table& active = data.aktif();
    db::Table& companies = data.isyeri();
    // The active-company table must have a row to supply the key, while a company table without a
    // match is caught after the lookup.
    if (!active.isActive() || active.isEmpty() || !companies.isActive())
        return {};
    const QVariant key = active.fieldByName("AKTIFISYERINO").value();
    if (key.isNull())
        return {};
    // The three field names joined by semicolons come back as one list in this order, which the
    // indexes 0 to 2 below rely on.
    const QVariant row = companies.lookup(QStringLiteral("AUTO_ISYERINO"), {key}, QStringLiteral("ADI;TEL1;FAX"));
    if (!row.isValid())
        return {};
    const QVariantList values = row.toList();
    const QString blanks = QStringLiteral("     ");
    QString line;
    const QString name = values.value(0).toString();
    const QString phone = values.value(1).toString();
    const QString fax = values.value(2).toString();
    // With name "ABC", phone "123" and no fax the line is "ABC     Tel: 123     "; the last part
    // set keeps its trailing blanks too.
    if (!name.isEmpty())
        line += name + blanks;
    if (!phone.isEmpty())
        line += QStringLiteral("Tel: ") + phone + blanks;
    if (!fax.isEmpty())
        line += QStringLiteral("Fax: ") + fax + blanks;
    return line;
}

ui::PrintFrame reportPrintFrame(TData& data, const QString& title)
{
    ui::PrintFrame frame;
    frame.title = title;
    frame.companyLine = companyPrintLine(data);
    frame.programLabel = ui::programPrintLabel(program_adi);
    db::Table& g = data.g_ayar();
    if (g.isActive() && !g.isEmpty()) {
        const db::Field& left = g.fieldByName("YAZICI_SOLBOSLUK");
        const db::Field& top = g.fieldByName("YAZICI_USTBOSLUK");
        // A margin left null keeps the frame's own default, whereas a stored 0 is taken as a real
        // margin of 0 mm. Each side is decided separately.
        if (!left.isNull())
            frame.leftMarginMm = left.asFloat();
        if (!top.isNull())
            frame.topMarginMm = top.asFloat();
    }
    return frame;
}

ui::ListSheetOptions reportSheetOptions(const QString& title)
{
    ui::ListSheetOptions options;
    options.title = title;
    const SpreadsheetFormat spreadsheet = programOptions().spreadsheet;
    const int places = spreadsheet.decimals;
    // A negative number of places means no decimal note; 0 still produces one.
    if (places >= 0)
        options.decimalNote = ui::decimalNoteText(spreadsheet.separator, places);
    const QString format = spreadsheet.numberFormat;
    // An empty format is passed on as empty and not sent through the conversion.
    options.numberFormat = format.isEmpty() ? QString() : platform::xlsxNumberFormat(format);
    return options;
}

} // namespace core
