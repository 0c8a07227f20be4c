#pragma once

// A report laid out into pages: every element placed at its place on its page, texts resolved and
// broken into lines. Page numbers are filled in when a page is painted, since the number of pages is
// only known once the last page is laid out.
//
// Pages are kept compactly: what items share (font, colours, frame, alignment, picture) is stored
// once per report, each item keeps only its position and its text lines, and each page is packed
// into one compressed block. page(n) unpacks a page when it is painted or read. A report of a
// million rows keeps its pages in tens of megabytes.

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <vector>

#include "report/elements.h"
#include "report/page_setup.h"

class QPainter;

namespace report {

namespace detail {
class PageStore;
}

struct PreparedItem {
    Element::Kind kind = Element::Kind::Shape;
    QRectF rect; // mm from the paper's top-left corner
    QColor background;
    Frame frame;

    // Text
    QStringList lines;
    FontSpec font;
    Alignment alignment = Alignment::Left;
    double lineHeight = 0;                  // mm
    SystemData pageData = SystemData::None; // PageNumber or PageCount: filled in when painted
    QString prefix;                         // text before the page data
    bool onlyWhenSeveralPages = false;

    // Line
    Qt::Orientation orientation = Qt::Horizontal;
    double lineWidthPx = 1;
    QColor lineColor;

    // Image
    QImage image;
    ImageMode imageMode = ImageMode::Stretch;
};

struct PreparedPage {
    std::vector<PreparedItem> items;
};

class PreparedReport {
public:
    PreparedReport();
    ~PreparedReport();
    PreparedReport(PreparedReport&&) noexcept;
    PreparedReport& operator=(PreparedReport&&) noexcept;
    PreparedReport(const PreparedReport&) = delete;
    PreparedReport& operator=(const PreparedReport&) = delete;

    QString documentName;
    QPageSize pageSize;
    Orientation orientation = Orientation::Portrait;
    QSizeF paperMm; // as printed, the orientation applied

    // The pages laid out so far (all of them once the layout has finished).
    int pageCount() const;

    // Stores a finished page after the others.
    void addPage(const PreparedPage& page);
    // The items of a page (from 0), unpacked; empty for a page already released.
    PreparedPage page(int index) const;
    // Whether a page prints the page count (it cannot be painted before the last page is known).
    bool showsPageCount(int index) const;
    // Frees a page that has been put out for good (streamed printing); it keeps its number.
    void releasePage(int index);
    // The memory the stored pages take, in bytes.
    std::size_t storedBytes() const;

    // The page layout for a printer or PDF writer: the paper and orientation, no margins (the report
    // places everything from the paper's corner itself).
    QPageLayout pageLayout() const;

    // Paints a page (from 0). The painter's origin must be the paper's top-left corner (full page);
    // millimetres are turned into the device's pixels by its resolution.
    void paintPage(QPainter& painter, int page) const;

    // The texts of a page as they print, in the order they were placed; items left out on a
    // single-page report are not listed.
    QStringList pageTexts(int page) const;

    // The lines an item prints on a page, page numbers resolved; empty when it is left out.
    QStringList linesOf(const PreparedItem& item, int page) const;

private:
    std::unique_ptr<detail::PageStore> store_;
};

} // namespace report
