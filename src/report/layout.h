#pragma once

// Laying a report out into pages.
//
// Page order: page header (not on the first page unless firstPageHeader), title (first page only),
// column header (every page), then the body: the detail rows with their group headers and footers
// and sub-details, then the summary; the page footer at the foot of every page (not on the last
// unless lastPageFooter). A band that does not fit in what is left of the page body starts a new
// page; a band taller than a whole page body is placed on a page of its own and cut at its foot.
// Every report has at least one page.
//
// Each band's beforePrint runs right before the band is laid out (for a data band, once per row).
// Field texts read the band's source: a detail or sub-detail its current row, a group header the
// group's first row, a group footer, a sub-detail's footer and the summary the last row before them,
// the title the first row, page bands the current row.

#include <QDateTime>
#include <QPageSize>
#include <optional>

#include "report/prepared_report.h"

namespace report {

class Report;

struct PrepareOptions {
    QDateTime now = QDateTime::currentDateTime();  // for date and time texts
    std::optional<QPageSize> printerPaper;         // the printer's paper for a "Default" page
};

PreparedReport prepare(Report& report, const PrepareOptions& options = {});

} // namespace report
