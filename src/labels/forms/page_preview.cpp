/*
 * Draws a small picture of one label sheet: page outline, paper panel and one copy of a fixed
 * template symbol per slot. setContent stores the design and works out the symbol size, then the
 * slot rectangles, then one shared image; paintEvent only draws these stored results. A later
 * change of design or resolution therefore shows after setContent runs again.
 */
#include "labels/forms/page_preview.h"

#include <QPainter>
#include <algorithm>

#include "labels/forms/label_preview.h"
#include "platform/barcode.h"
#include "report/report.h"

namespace labels {

PagePreview::PagePreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sayfa_onizleme"));
    setMinimumSize(90, 120);
}

double PagePreview::ppi() const
{
    // A set value wins, then the widget's logical resolution, then 96.
    return ppi_ > 0 ? ppi_ : (logicalDpiX() > 0 ? logicalDpiX() : 96.0);
}

const QString& PagePreview::templateNumber()
{
    static const QString number = QStringLiteral("0123456789");
    return number;
}

namespace {

const QString kTemplateSymbology = QStringLiteral("Code 128");

platform::barcode::Style templateStyle()
{
    platform::barcode::Style style;
    style.marginLeft = style.marginTop = style.marginRight = style.marginBottom = 0;
    return style;
}

} // namespace

void PagePreview::setContent(const Design& design, const LabelRecord& record)
{
    design_ = design;
    // design_ must be assigned first, since the size and the slot places are both computed from
    // it. With no slot placed, no image is drawn.
    const QSize symbol = templateSize(record);
    labels_ = placeSlots(symbol);
    label_ = labels_.isEmpty() ? QImage() : drawTemplate(symbol);
    update();
}

void PagePreview::clearLabels()
{
    labels_.clear();
    label_ = QImage();
    update();
}

QSize PagePreview::pageSize() const
{
    const bool lying = design_.orientation.toUpper() == QStringLiteral("YATAY");
    return lying ? QSize(389, 234) : QSize(234, 389);
}

QSize PagePreview::panelSize() const
{
    const bool lying = design_.orientation.toUpper() == QStringLiteral("YATAY");
    return lying ? QSize(365, 223) : QSize(223, 365);
}

QSize PagePreview::sizeHint() const
{
    // Half the outline plus the 4 pixel margin that paintEvent keeps on each side: the upright 234
    // × 389 gives 125 × 203.
    return pageSize() / 2 + QSize(8, 8);
}

QSizeF PagePreview::paperMm() const
{
    // A throwaway report is set up with the design's paper just to read the resulting size in
    // millimetres.
    report::Report r;
    applyPaper(r, design_);
    return r.page.paperSizeMm();
}

QSizeF PagePreview::scale() const
{
    const QSizeF paper = paperMm();
    const double perMm = ppi() / 2.54 / 10;
    // Paper without an area would mean a division by zero below; the invalid size returned counts
    // as empty, and callers stop on it.
    if (paper.isEmpty())
        return {};
    const QSize panel = panelSize();
    // Upright A4 (210 × 297 mm) at 96 ppi is about 794 × 1123 pixels, so the factors are about
    // 0.28 across and 0.33 down.
    return {panel.width() / (paper.width() * perMm), panel.height() / (paper.height() * perMm)};
}

QSize PagePreview::templateSize(const LabelRecord& record) const
{
    const QSizeF s = scale();
    if (s.isEmpty())
        return {};
    // The live preview's symbol for the record; a number it cannot draw leaves the template at
    // its own length.
    QSize symbol = previewSymbolPx(design_, record, ppi());
    if (symbol.isEmpty()) {
        const platform::barcode::Symbol own(kTemplateSymbology, templateNumber());
        const QSizeF mm = own.naturalSizeMm(symbolStyle(design_));
        symbol = QSize(mmToPx(mm.width(), ppi()), mmToPx(mm.height(), ppi()));
    }
    // At least one pixel each way, because placeSlots takes an empty symbol to mean that there is
    // nothing to place.
    return {std::max(1, int(roundHalfEven(symbol.width() * s.width()))),
            std::max(1, int(roundHalfEven(symbol.height() * s.height())))};
}

QList<QRect> PagePreview::placeSlots(QSize symbol) const
{
    QList<QRect> out;
    const QSizeF s = scale();
    if (s.isEmpty() || symbol.isEmpty())
        return out;
    const SheetGrid& g = design_.grid;
    const double perMm = ppi() / 2.54 / 10;
    // The label size and the gaps as whole millimetres, the page margins as stored; each place is
    // rounded once, at the end.
    const double stepAcross = roundHalfEven(g.labelWidth) + roundHalfEven(g.gapAcross);
    const double stepDown = roundHalfEven(g.labelHeight) + roundHalfEven(g.gapDown);
    const QSize panel = panelSize();
    const int across = std::max(0, g.across);
    const int capacity = across * std::max(0, g.down);
    // Slots count from 1, row by row. With 3 across, slot 3 is row 1, column 2 and slot 4 is row
    // 2, column 0: rows start at 1, columns at 0. When across is 0 the capacity is 0 too, so the
    // divisions in the loop are not reached.
    for (int slot = 1; slot <= capacity; ++slot) {
        const int row = (slot + across - 1) / across;
        const int column = slot % across == 0 ? across - 1 : slot % across - 1;
        const int top = int(roundHalfEven((stepDown * (row - 1) + g.marginTop) * perMm * s.height()));
        const int left = int(roundHalfEven((stepAcross * column + g.marginLeft) * perMm * s.width()));
        if (top + symbol.height() <= panel.height() && left + symbol.width() <= panel.width())
            out << QRect(QPoint(left, top), symbol);
    }
    return out;
}

QImage PagePreview::drawTemplate(QSize size)
{
    // The template's bars and number line, stretched to the size.
    const platform::barcode::Symbol symbol(kTemplateSymbology, templateNumber());
    const platform::barcode::Style style = templateStyle();
    const QSizeF mm = symbol.naturalSizeMm(style);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    if (mm.isEmpty())
        return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // From here on the painter works in the symbol's millimetres; the two factors differ when the
    // target's proportions do, so the bars stretch to fill the image.
    p.scale(size.width() / mm.width(), size.height() / mm.height());
    symbol.paint(p, QPointF(0, 0), style);
    return image;
}

void PagePreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QSize page = pageSize();
    const QSize panel = panelSize();
    // The miniature shrinks to the room it has, keeping its proportions.
    const double fit = std::min({1.0, (width() - 8) / double(page.width()), (height() - 8) / double(page.height())});
    // The outline in the middle across, at the top.
    p.translate(std::max(4.0, (width() - page.width() * fit) / 2), 4);
    // Scaling follows the translation, so the margin stays in real widget pixels while everything
    // drawn afterwards shrinks.
    p.scale(fit, fit);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.fillRect(QRect(QPoint(0, 0), page), palette().base());
    p.setPen(Qt::black);
    // A one pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
    // hence the size less one.
    p.drawRect(QRect(QPoint(0, 0), page - QSize(1, 1)));
    // The panel stands for the paper, in the middle of the outline.
    p.translate((page.width() - panel.width()) / 2, (page.height() - panel.height()) / 2);
    p.fillRect(QRect(QPoint(0, 0), panel), Qt::white);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(QRect(QPoint(0, 0), panel - QSize(1, 1)));
    for (const QRect& r : labels_)
        p.drawImage(r, label_);
}

} // namespace labels
