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
//
// The layout streams: rows are read one at a time, pages are finished one after the other and kept
// compactly, so the first page of a long report can be shown or printed while the rest is still to
// come. Each source is told the fields the layout reads from it (RowSource::willRead).

#include <QDateTime>
#include <QPageSize>
#include <memory>
#include <optional>

#include "report/prepared_report.h"

namespace report {

class Report;

struct PrepareOptions {
    QDateTime now = QDateTime::currentDateTime(); // for date and time texts
    std::optional<QPageSize> printerPaper;        // the printer's paper for a "Default" page
};

// Lays a report out page by page. The report, its row sources and its hooks must outlive it; the
// first call reads the first row.
class PageLayouter {
public:
    explicit PageLayouter(Report& report, const PrepareOptions& options = {});
    ~PageLayouter();
    PageLayouter(const PageLayouter&) = delete;
    PageLayouter& operator=(const PageLayouter&) = delete;

    // Lays out until one more page is finished or the report ends. False when the report had
    // already ended (nothing more to lay out).
    bool layOutNextPage();
    // Lays out the rest of the report.
    void finish();
    bool finished() const;

    // The pages finished so far; all of them once finished() holds.
    PreparedReport& pages();
    const PreparedReport& pages() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// Lays the whole report out.
PreparedReport prepare(Report& report, const PrepareOptions& options = {});

} // namespace report
