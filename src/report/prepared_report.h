#pragma once

// A report laid out into pages: every element placed at its place on its page, texts resolved and
// broken into lines. Page numbers are filled in when a page is painted, since the number of pages is
// only known once the last page is laid out.

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QStringList>
#include <vector>

#include "report/elements.h"
#include "report/page_setup.h"

class QPainter;

namespace report {

struct PreparedItem {
    Element::Kind kind = Element::Kind::Shape;
    QRectF rect;  // mm from the paper's top-left corner
    QColor background;
    Frame frame;

    // Text
    QStringList lines;
    FontSpec font;
    Alignment alignment = Alignment::Left;
    double lineHeight = 0;                    // mm
    SystemData pageData = SystemData::None;   // PageNumber or PageCount: filled in when painted
    QString prefix;                           // text before the page data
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
    QString documentName;
    QPageSize pageSize;
    Orientation orientation = Orientation::Portrait;
    QSizeF paperMm;  // as printed, the orientation applied
    std::vector<PreparedPage> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }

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
};

} // namespace report
