#include "labels/forms/page_preview.h"

#include <QPainter>

#include "report/report.h"

namespace labels {

PagePreview::PagePreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sayfa_onizleme"));
    setMinimumSize(90, 120);
}

void PagePreview::setDesign(const Design& design)
{
    design_ = design;
    update();
}

QSize PagePreview::pageSize() const
{
    const bool lying = design_.orientation.toUpper() == QStringLiteral("YATAY");
    return lying ? QSize(389, 234) : QSize(234, 389);
}

QSize PagePreview::sizeHint() const { return pageSize() / 2 + QSize(8, 8); }

QSizeF PagePreview::paperMm() const
{
    report::Report r;
    applyPaper(r, design_);
    return r.page.paperSizeMm();
}

QList<QRect> PagePreview::slotRects() const
{
    QList<QRect> out;
    const QSizeF paper = paperMm();
    if (paper.isEmpty())
        return out;
    const QSize page = pageSize();
    const double sx = page.width() / paper.width();
    const double sy = page.height() / paper.height();
    const int capacity = std::max(0, design_.grid.across) * std::max(0, design_.grid.down);
    for (int w = 1; w <= capacity; ++w) {
        const Slot s = slotAt(design_.grid, w);
        const QRect r(int(roundHalfEven(s.boxMm.left() * sx)), int(roundHalfEven(s.boxMm.top() * sy)),
                      std::max(1, int(roundHalfEven(s.boxMm.width() * sx))),
                      std::max(1, int(roundHalfEven(s.boxMm.height() * sy))));
        // A slot past the page's edge is left out.
        if (r.right() < page.width() && r.bottom() < page.height())
            out << r;
    }
    return out;
}

void PagePreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QSize page = pageSize();
    // The miniature shrinks to the room it has, keeping its proportions.
    const double fit = std::min({1.0, (width() - 8) / double(page.width()), (height() - 8) / double(page.height())});
    p.translate(4, 4);
    p.scale(fit, fit);
    p.fillRect(QRect(QPoint(0, 0), page), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(QRect(QPoint(0, 0), page - QSize(1, 1)));
    p.setPen(QColor(0, 0, 160));
    for (const QRect& r : slotRects()) {
        p.fillRect(r, QColor(220, 228, 255));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

} // namespace labels
