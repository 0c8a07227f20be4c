#pragma once

// A banded report: the page setup, the bands and the options. Built in code by a screen (or from a
// layout file), then previewed, printed or written as PDF (output.h).

#include <QString>
#include <memory>

#include "report/band.h"
#include "report/page_setup.h"

namespace report {

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString documentName; // the print job's and the PDF's title
    PageSetup page;
    bool firstPageHeader = true; // the page header also on the first page
    bool lastPageFooter = true;  // the page footer also on the last page

    // The bands, created on first use (a band never asked for prints nothing).
    Band& title();
    Band& pageHeader();
    Band& columnHeader();
    DataBand& detail();
    Band& summary();
    Band& pageFooter();

    Band* titleIfAny() const { return title_.get(); }
    Band* pageHeaderIfAny() const { return pageHeader_.get(); }
    Band* columnHeaderIfAny() const { return columnHeader_.get(); }
    DataBand* detailIfAny() const { return detail_.get(); }
    Band* summaryIfAny() const { return summary_.get(); }
    Band* pageFooterIfAny() const { return pageFooter_.get(); }

private:
    std::unique_ptr<Band> title_;
    std::unique_ptr<Band> pageHeader_;
    std::unique_ptr<Band> columnHeader_;
    std::unique_ptr<DataBand> detail_;
    std::unique_ptr<Band> summary_;
    std::unique_ptr<Band> pageFooter_;
};

} // namespace report
