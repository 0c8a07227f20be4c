#include "labels/forms/page_preview.h"

#include <QPainter>
#include <algorithm>

#include "report/layout.h"
#include "report/prepared_report.h"
#include "report/report.h"

namespace labels {

PagePreview::PagePreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sayfa_onizleme"));
    setMinimumSize(90, 120);
}

double PagePreview::ppi() const
{
    return ppi_ > 0 ? ppi_ : (logicalDpiX() > 0 ? logicalDpiX() : 96.0);
}

void PagePreview::setContent(const Design& design, const LabelRecord& record)
{
    design_ = design;
    labels_ = placeSlots();
    label_ = labels_.isEmpty() ? QImage() : drawLabel(record);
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
    return pageSize() / 2 + QSize(8, 8);
}

QSizeF PagePreview::paperMm() const
{
    report::Report r;
    applyPaper(r, design_);
    return r.page.paperSizeMm();
}

QSizeF PagePreview::scale() const
{
    const QSizeF paper = paperMm();
    const double perMm = ppi() / 2.54 / 10;
    if (paper.isEmpty())
        return {};
    const QSize panel = panelSize();
    return {panel.width() / (paper.width() * perMm), panel.height() / (paper.height() * perMm)};
}

QList<QRect> PagePreview::placeSlots() const
{
    QList<QRect> out;
    const QSizeF s = scale();
    if (s.isEmpty())
        return out;
    const SheetGrid& g = design_.grid;
    const double perMm = ppi() / 2.54 / 10;
    // The label size and the gaps as whole millimetres, the page margins as stored; each place is
    // rounded once, at the end.
    const double width = roundHalfEven(g.labelWidth), height = roundHalfEven(g.labelHeight);
    const double stepAcross = width + roundHalfEven(g.gapAcross), stepDown = height + roundHalfEven(g.gapDown);
    const int w = std::max(1, int(roundHalfEven(width * perMm * s.width())));
    const int h = std::max(1, int(roundHalfEven(height * perMm * s.height())));
    const QSize panel = panelSize();
    const int across = std::max(0, g.across);
    const int capacity = across * std::max(0, g.down);
    for (int slot = 1; slot <= capacity; ++slot) {
        const int row = (slot + across - 1) / across;
        const int column = slot % across == 0 ? across - 1 : slot % across - 1;
        const int top = int(roundHalfEven((stepDown * (row - 1) + g.marginTop) * perMm * s.height()));
        const int left = int(roundHalfEven((stepAcross * column + g.marginLeft) * perMm * s.width()));
        if (top + h <= panel.height() && left + w <= panel.width())
            out << QRect(left, top, w, h);
    }
    return out;
}

QImage PagePreview::drawLabel(const LabelRecord& record) const
{
    // One label on a sheet of its own size, laid out and painted by the printed sheet's builder.
    Design one = design_;
    one.grid.across = one.grid.down = 1;
    one.grid.marginLeft = one.grid.marginTop = 0;
    one.grid.gapAcross = one.grid.gapDown = 0;
    one.paper = QStringLiteral("Custom");
    one.orientation = QStringLiteral("DİKEY");
    one.paperWidth = std::max(1.0, one.grid.labelWidth);
    one.paperHeight = std::max(1.0, one.grid.labelHeight);
    const std::unique_ptr<report::Report> sheet = buildSheets(one, singleRun(record, 1, 1, 1));
    const report::PreparedReport pages = report::prepare(*sheet);
    const QRect& slot = labels_.front();
    QImage image(slot.size(), QImage::Format_ARGB32_Premultiplied);
    // The image's resolution turns the label's millimetres into the panel's pixels.
    image.setDotsPerMeterX(int(std::lround(slot.width() / one.paperWidth * 1000)));
    image.setDotsPerMeterY(int(std::lround(slot.height() / one.paperHeight * 1000)));
    image.fill(Qt::white);
    if (pages.pageCount() > 0) {
        QPainter p(&image);
        pages.paintPage(p, 0);
    }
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
    p.scale(fit, fit);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.fillRect(QRect(QPoint(0, 0), page), palette().base());
    p.setPen(Qt::black);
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
