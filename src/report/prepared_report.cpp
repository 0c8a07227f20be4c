/*
 * Keeps a laid-out report's pages and paints them. PreparedReport hands storage to a PageStore,
 * which unpacks a page into a new set of items whenever it is asked for. Painting and text listing
 * both go through linesOf(), so page numbers and page counts are worked out from the pages stored
 * at that moment. Positions stay in millimetres until paintPage() turns them into device pixels
 * through a Mapper built from the painter's device.
 */
#include "report/prepared_report.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <optional>

#include "report/page_store.h"
#include "report/units.h"

namespace report {

namespace {

// Turns millimetres into device pixels by the device's logical resolution, each axis by its own:
// at 254 dpi, 1 mm becomes 10 pixels. A line width has no direction, so length() takes the
// horizontal scale.
class Mapper {
public:
    explicit Mapper(const QPaintDevice& device)
        : x_(device.logicalDpiX() / kMmPerInch), y_(device.logicalDpiY() / kMmPerInch)
    {
    }
    QPointF map(const QPointF& mm) const { return {mm.x() * x_, mm.y() * y_}; }
    QRectF map(const QRectF& mm) const { return {map(mm.topLeft()), map(mm.bottomRight())}; }
    double length(double mm) const { return mm * x_; }

private:
    double x_;
    double y_;
};

Qt::Alignment toQt(Alignment a)
{
    switch (a) {
    case Alignment::Left: return Qt::AlignLeft;
    case Alignment::Center: return Qt::AlignHCenter;
    case Alignment::Right: return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

bool paints(const QColor& c)
{
    return c.isValid() && c.alpha() > 0;
}

void paintFrame(QPainter& p, const Mapper& m, const QRectF& rect, const Frame& frame)
{
    if (!frame.any())
        return;
    QPen pen(frame.color);
    pen.setWidthF(m.length(px(frame.widthPx)));
    // Square caps run each side on by half the pen width, which closes the corners where two sides
    // meet.
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    const QRectF r = m.map(rect);
    if (frame.left)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.top)
        p.drawLine(r.topLeft(), r.topRight());
    if (frame.right)
        p.drawLine(r.topRight(), r.bottomRight());
    if (frame.bottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

void paintImage(QPainter& p, const Mapper& m, const PreparedItem& item)
{
    if (item.image.isNull())
        return;
    const QRectF target = m.map(item.rect);
    if (item.imageMode == ImageMode::Stretch) {
        p.drawImage(target, item.image);
        return;
    }
    // The natural size: the picture's own resolution, or the design resolution when it has none.
    const double dpmX = item.image.dotsPerMeterX() > 0 ? item.image.dotsPerMeterX() : kDesignDpi / kMmPerInch * 1000;
    const double dpmY = item.image.dotsPerMeterY() > 0 ? item.image.dotsPerMeterY() : kDesignDpi / kMmPerInch * 1000;
    // Pixels divided by dots per metre, times 1000, gives millimetres: 300 pixels at 11811 dots
    // per metre come to about 25.4 mm.
    const QSizeF naturalMm(item.image.width() / dpmX * 1000, item.image.height() / dpmY * 1000);
    QRectF placed(item.rect.topLeft(), naturalMm);
    if (item.imageMode == ImageMode::Center)
        placed.moveCenter(item.rect.center());
    // A picture larger than its element is cut at the element's edges; restore() then takes the
    // clip away for the items that follow.
    p.save();
    p.setClipRect(target);
    p.drawImage(m.map(placed), item.image);
    p.restore();
}

} // namespace

PreparedReport::PreparedReport() : store_(std::make_unique<detail::PageStore>())
{
}

// Defined here, where PageStore is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it. A report that has been moved from holds no store, so its page
// methods must not be called.
PreparedReport::~PreparedReport() = default;
PreparedReport::PreparedReport(PreparedReport&&) noexcept = default;
PreparedReport& PreparedReport::operator=(PreparedReport&&) noexcept = default;

int PreparedReport::pageCount() const
{
    return store_->pageCount();
}

void PreparedReport::addPage(const PreparedPage& page)
{
    store_->add(page);
}

PreparedPage PreparedReport::page(int index) const
{
    return store_->page(index);
}

bool PreparedReport::showsPageCount(int index) const
{
    return store_->showsPageCount(index);
}

void PreparedReport::releasePage(int index)
{
    store_->release(index);
}

std::size_t PreparedReport::storedBytes() const
{
    return store_->bytes();
}

QPageLayout PreparedReport::pageLayout() const
{
    return QPageLayout(pageSize, orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QStringList PreparedReport::linesOf(const PreparedItem& item, int page) const
{
    if (item.kind != Element::Kind::Text)
        return {};
    if (item.onlyWhenSeveralPages && pageCount() <= 1)
        return {};
    // Pages count from 0 inside and from 1 on paper: page 4 with the prefix "No " prints "No 5".
    // The item's own lines are not used here.
    if (item.pageData == SystemData::PageNumber)
        return {item.prefix + QString::number(page + 1)};
    if (item.pageData == SystemData::PageCount)
        return {item.prefix + QString::number(pageCount())};
    return item.lines;
}

QStringList PreparedReport::pageTexts(int page) const
{
    QStringList texts;
    // The unpacked page is a temporary; binding the loop to its items keeps the whole page alive
    // until the loop ends.
    for (const PreparedItem& item : this->page(page).items) {
        const QStringList lines = linesOf(item, page);
        if (!lines.isEmpty())
            texts << lines.join(u'\n');
    }
    return texts;
}

void PreparedReport::paintPage(QPainter& painter, int page) const
{
    const Mapper m(*painter.device());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    std::optional<FontSpec> fontSpec; // the font last set, kept while items share it
    for (const PreparedItem& item : this->page(page).items) {
        if (item.onlyWhenSeveralPages && pageCount() <= 1)
            continue;
        if (paints(item.background))
            painter.fillRect(m.map(item.rect), item.background);
        switch (item.kind) {
        case Element::Kind::Text: {
            const QStringList lines = linesOf(item, page);
            if (!fontSpec || !(*fontSpec == item.font)) {
                painter.setFont(makeFont(item.font));
                fontSpec = item.font;
            }
            painter.setPen(item.font.color.isValid() ? item.font.color : QColor(Qt::black));
            // The font is set before this save(), so restore() drops the clip but not the font,
            // and fontSpec still matches the painter.
            painter.save();
            painter.setClipRect(m.map(item.rect));
            // Lines are placed by their index, so an empty one keeps its room: with a line height
            // of 5 mm the third line starts 10 mm below the top.
            for (int i = 0; i < lines.size(); ++i) {
                const QRectF lineRect(item.rect.left(), item.rect.top() + i * item.lineHeight, item.rect.width(),
                                      item.lineHeight);
                painter.drawText(m.map(lineRect), toQt(item.alignment) | Qt::AlignTop | Qt::TextSingleLine, lines[i]);
            }
            painter.restore();
            break;
        }
        case Element::Kind::Line: {
            QPen pen(item.lineColor.isValid() ? item.lineColor : QColor(Qt::black));
            pen.setWidthF(m.length(px(item.lineWidthPx)));
            painter.setPen(pen);
            const QRectF r = m.map(item.rect);
            if (item.orientation == Qt::Horizontal)
                painter.drawLine(r.topLeft(), r.topRight());
            else
                painter.drawLine(r.topLeft(), r.bottomLeft());
            break;
        }
        case Element::Kind::Image: paintImage(painter, m, item); break;
        case Element::Kind::Shape: break;
        }
        // Drawn last, so that the frame lies over the background and the contents.
        paintFrame(painter, m, item.rect, item.frame);
    }
    painter.restore();
}

} // namespace report
