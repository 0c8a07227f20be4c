/*
 * Draws one label at screen scale and lets its symbol and texts be dragged with the mouse.
 * setContent stores copies of the design and the record; painting, hit testing and dragging all
 * take their boxes from itemRect and itemOrigin, so what is drawn and what can be grabbed agree. A
 * left press starts a drag, moves shift only the dragged position, and the release writes the
 * place into the preview's own design copy before reporting it through `moved`. LabelArea places
 * the preview by hand from its sizeHint, after new content and on each resize.
 */
#include "labels/forms/label_preview.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "report/fonts.h"

namespace labels {

QSize previewSymbolPx(const Design& design, const LabelRecord& record, double ppi)
{
    if (record.number.isEmpty())
        return {};
    const platform::barcode::Symbol symbol(record.symbology, record.number);
    if (!symbol.isValid())
        return {};
    const QSizeF mm = symbol.naturalSizeMm(symbolStyle(design));
    // At least 1 pixel each way, so a tiny valid symbol is not taken for one that cannot be
    // encoded, which gives an empty size.
    return {std::max(1, mmToPx(mm.width(), ppi)), std::max(1, mmToPx(mm.height(), ppi))};
}

LabelPreview::LabelPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("canli_onizleme"));
    setMouseTracking(false);
}

double LabelPreview::ppi() const
{
    return ppi_ > 0 ? ppi_ : logicalDpiX();
}

void LabelPreview::setContent(const Design& design, const LabelRecord& record)
{
    design_ = design;
    record_ = record;
    // A drag belongs to the old content; kept, it would carry on with an item of the new design.
    drag_.reset();
    updateGeometry();
    // No layout manages the preview inside a LabelArea, so the area must place it again and pass
    // the changed size hint up to its own layout.
    if (auto* area = qobject_cast<LabelArea*>(parentWidget())) {
        area->place();
        area->updateGeometry();
    }
    update();
}

QSize LabelPreview::outlineSize() const
{
    return {mmToPx(design_.grid.labelWidth, ppi()), mmToPx(design_.grid.labelHeight, ppi())};
}

QSize LabelPreview::areaFor(QSize outline)
{
    return {outline.width() < 235 ? 235 : outline.width() + 2, outline.height() < 115 ? 114 : outline.height() + 2};
}

QSize LabelPreview::sizeHint() const
{
    return areaFor(outlineSize()) + QSize(2 * kOrigin, 2 * kOrigin);
}

QSize LabelPreview::minimumSizeHint() const
{
    return sizeHint();
}

int LabelPreview::centredLeft(int column, int area)
{
    // With an area of 259, a column of 400 gives 70, and a column of 200 gives 0 instead of a
    // negative left.
    return std::max(0, (column - area) / 2);
}

QFont LabelPreview::fontOf(const TextItem& item) const
{
    // The item's points at the preview's resolution, whatever the widget's own.
    QFont font = report::makeFont(item.font);
    // Qt turns points into pixels by the widget's own resolution, which this ratio cancels: 10
    // points at 192 ppi on a 96 dpi widget become 20. The floor of 1 keeps the size positive, as
    // Qt requires.
    font.setPointSizeF(std::max(1.0, item.font.pointSize * ppi() / logicalDpiY()));
    return font;
}

QPoint LabelPreview::itemOrigin(int item) const
{
    // While dragged, an item follows the pointer by the pixel; rounding to millimetres waits for
    // the release.
    if (drag_ && drag_->item == item)
        return drag_->at;
    const double ppi = this->ppi();
    // Places are whole millimetres (the stored value rounded, halves to even), then display pixels.
    auto px = [ppi](double mm) { return mmToPx(roundHalfEven(mm), ppi); };
    if (item == 0)
        return {kOrigin + px(design_.grid.barcodeLeft), kOrigin + px(design_.grid.barcodeTop)};
    const TextItem& t = design_.items[static_cast<size_t>(item - 1)];
    return {kOrigin + px(t.left), kOrigin + px(t.top)};
}

QRect LabelPreview::itemRect(int item) const
{
    if (item == 0) {
        if (design_.hideBars)
            return {};
        const QSize px = previewSymbolPx(design_, record_, ppi());
        return px.isEmpty() ? QRect() : QRect(itemOrigin(0), px);
    }
    if (item < 1 || item > 10)
        return {};
    const TextItem& t = design_.items[static_cast<size_t>(item - 1)];
    if (!t.printed)
        return {};
    const QFont font = fontOf(t);
    const QFontMetrics metrics(font, const_cast<LabelPreview*>(this));
    const QString text = record_.texts[static_cast<size_t>(item - 1)];
    // The minimum width of 8 pixels leaves an empty text something to grab.
    return {itemOrigin(item), QSize(std::max(8, metrics.horizontalAdvance(text)), metrics.height())};
}

int LabelPreview::itemAt(QPoint point) const
{
    for (int n = 1; n <= 10; ++n)
        if (itemRect(n).contains(point))
            return n;
    if (itemRect(0).contains(point))
        return 0;
    return -1;
}

void LabelPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const double scale = pxPerMm();
    const QRect label(QPoint(kOrigin, kOrigin), outlineSize());
    p.fillRect(label, Qt::white);
    p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    p.drawRect(label.adjusted(0, 0, -1, -1));

    if (!itemRect(0).isEmpty()) {
        const platform::barcode::Symbol symbol(record_.symbology, record_.number);
        p.save();
        const QPoint at = itemOrigin(0);
        p.translate(at);
        // From here the symbol is painted in millimetres; the restore below keeps this scale away
        // from the texts.
        p.scale(scale, scale);
        symbol.paint(p, QPointF(0, 0), symbolStyle(design_));
        p.restore();
    }
    // Painted from 10 down to 1, so where texts overlap the lowest number lies on top, the same
    // one itemAt finds first.
    for (int n = 10; n >= 1; --n) {
        const QRect r = itemRect(n);
        if (r.isEmpty())
            continue;
        const TextItem& t = design_.items[static_cast<size_t>(n - 1)];
        p.setFont(fontOf(t));
        p.setPen(t.font.color);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, record_.texts[static_cast<size_t>(n - 1)]);
        if (drag_ && drag_->item == n) {
            p.setPen(QPen(Qt::blue, 1, Qt::DotLine));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
}

void LabelPreview::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int item = itemAt(point);
    if (item < 0)
        return;
    if (event->button() == Qt::RightButton) {
        if (settingsAsked)
            settingsAsked(item);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint origin = itemOrigin(item);
    // The grab offset keeps the item from jumping to the pointer: pressed at x 50 on an item at 42
    // it is 8, so moving to 60 puts the item at 52.
    drag_ = Drag{item, point - origin, origin};
}

void LabelPreview::mouseMoveEvent(QMouseEvent* event)
{
    if (!drag_)
        return;
    drag_->at = event->position().toPoint() - drag_->grab;
    update();
}

void LabelPreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (!drag_ || event->button() != Qt::LeftButton)
        return;
    // Copied because the drag ends before its values are used. A press and release without
    // movement also comes through here and calls `moved`.
    const Drag d = *drag_;
    const QPoint at = event->position().toPoint() - d.grab;
    drag_.reset();
    // The place is kept in whole millimetres from the label's corner (left of or above it: below 0).
    const int left = pxToMm(at.x() - kOrigin, ppi());
    // At 96 ppi an item let go at y 50 lies 38 pixels below the corner, which is 10 mm; at y 4 it
    // lies 8 above, which is -2 mm.
    const int top = pxToMm(at.y() - kOrigin, ppi());
    if (d.item == 0) {
        design_.grid.barcodeLeft = left;
        design_.grid.barcodeTop = top;
    } else {
        design_.items[static_cast<size_t>(d.item - 1)].left = left;
        design_.items[static_cast<size_t>(d.item - 1)].top = top;
    }
    update();
    // Called last, so a handler finds the new place in design() and no drag in progress.
    if (moved)
        moved(d.item, left, top);
}

LabelArea::LabelArea(QWidget* parent) : QWidget(parent), preview_(new LabelPreview(this))
{
    setObjectName(QStringLiteral("Panel_onizleme_alt"));
}

void LabelArea::place()
{
    const QSize area = preview_->sizeHint();
    preview_->setGeometry(LabelPreview::centredLeft(width(), area.width()), 0, area.width(), area.height());
}

QSize LabelArea::sizeHint() const
{
    return preview_->sizeHint();
}

QSize LabelArea::minimumSizeHint() const
{
    // A minimum width of 0 lets the column become narrower than the preview, while the full height
    // is still demanded.
    return {0, preview_->sizeHint().height()};
}

void LabelArea::resizeEvent(QResizeEvent*)
{
    place();
}

} // namespace labels
