#pragma once

// What every report screen takes from the settings: the company's "Ekranı Kaplasın" (LOGICAL10 of
// i_ayar) and "Açılışında İçeriği Boş Gelsin" (LOGICAL12), the printer margins of g_ayar
// (YAZICI_SOLBOSLUK, YAZICI_USTBOSLUK, mm), the print header's company line (the active company's
// ADI, "Tel: " TEL1 and "Fax: " FAX, each followed by five blanks, each only when set) and the
// spreadsheet decimals of the program options.

#include <QString>

#include "ui/report_print.h"
#include "ui/report_screen.h"
#include "ui/report_sheet.h"

namespace core {

class TData;

ui::ReportScreen::Options reportScreenOptions(TData& data);
QString companyPrintLine(TData& data);
ui::PrintFrame reportPrintFrame(TData& data, const QString& title);
// The common export's options: the title, the decimal note and the number format of the options.
ui::ListSheetOptions reportSheetOptions(const QString& title);

} // namespace core
