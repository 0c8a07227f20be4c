#include "report/layout.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "report/report.h"
#include "report/row_source.h"
#include "report/text_metrics.h"

namespace report {

namespace {

// The fields of one row, kept after the source has moved on (for the bands that close a group).
class RowSnapshot : public RowSource {
public:
    void capture(const RowSource& source, const QSet<QString>& fields)
    {
        texts_.clear();
        values_.clear();
        for (const QString& f : fields) {
            texts_.insert(f.toUpper(), source.displayText(f));
            values_.insert(f.toUpper(), source.value(f));
        }
        captured_ = true;
    }
    bool has(const QString& field) const { return texts_.contains(field.toUpper()); }
    bool captured() const { return captured_; }

    void first() override {}
    void next() override {}
    bool eof() const override { return !captured_; }
    QString displayText(const QString& field) const override { return texts_.value(field.toUpper()); }
    QVariant value(const QString& field) const override { return values_.value(field.toUpper()); }

private:
    QHash<QString, QString> texts_;
    QHash<QString, QVariant> values_;
    bool captured_ = false;
};

// Where the field texts of a band read from.
struct Rows {
    RowSource* own = nullptr;             // the band's rows (fields without a source of their own)
    const RowSource* live = nullptr;      // reads of this source …
    const RowSnapshot* snapshot = nullptr;  // … go to this snapshot when it holds the field
};

struct LaidBand {
    double height = 0;
    std::vector<PreparedItem> items;  // relative to the band's top-left corner
};

QString normalizeBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void collectFields(const Band& band, const RowSource* source, QSet<QString>& out)
{
    for (const auto& e : band.elements())
        if (e->kind() == Element::Kind::Text) {
            const auto& t = static_cast<const Text&>(*e);
            if (!t.field.isEmpty() && (!t.source || t.source == source))
                out.insert(t.field);
        }
    for (const auto& child : band.children())
        collectFields(*child, source, out);
}

class Layouter {
public:
    Layouter(Report& report, const PrepareOptions& options)
        : report_(report), options_(options)
    {
        out_.documentName = report.documentName;
        out_.pageSize = report.page.pageSize(options.printerPaper);
        out_.orientation = report.page.orientation;
        out_.paperMm = report.page.paperSizeMm(options.printerPaper);
        const Margins& m = report.page.marginsMm;
        left_ = m.left;
        width_ = std::max(0.0, out_.paperMm.width() - m.left - m.right);
        top_ = m.top;
        bottom_ = std::max(top_, out_.paperMm.height() - m.bottom);
        const Band* footer = report.pageFooterIfAny();
        footerReserve_ = footer && footer->enabled ? footer->height : 0;
    }

    PreparedReport run()
    {
        DataBand* detail = report_.detailIfAny();
        RowSource* main = detail && detail->enabled ? detail->source : nullptr;
        if (main)
            main->first();
        mainRows_.own = main;
        startPage();
        if (detail && detail->enabled && main) {
            QSet<QString> summaryFields;
            if (Band* summary = report_.summaryIfAny())
                collectFields(*summary, main, summaryFields);
            walk(*detail, main, summaryFields);
        }
        if (Band* summary = report_.summaryIfAny()) {
            Rows rows = mainRows_;
            if (mainSnapshot_.captured()) {
                rows.live = main;
                rows.snapshot = &mainSnapshot_;
            }
            placeBody(*summary, rows);
        }
        endPage(true);
        return std::move(out_);
    }

private:
    // --- pages -----------------------------------------------------------------------------------

    double bodyBottom() const { return bottom_ - footerReserve_; }

    void startPage()
    {
        out_.pages.emplace_back();
        y_ = top_;
        const bool firstPage = out_.pages.size() == 1;
        if (Band* header = report_.pageHeaderIfAny(); header && (!firstPage || report_.firstPageHeader))
            placeFixed(*header, mainRows_);
        if (Band* title = report_.titleIfAny(); title && firstPage)
            placeFixed(*title, mainRows_);
        if (Band* columns = report_.columnHeaderIfAny())
            placeFixed(*columns, mainRows_);
        pageHasBody_ = false;
    }

    void endPage(bool last)
    {
        Band* footer = report_.pageFooterIfAny();
        if (!footer || (last && !report_.lastPageFooter))
            return;
        if (!footer->enabled || (footer->beforePrint && !footer->beforePrint(*footer)))
            return;
        LaidBand laid = layoutBand(*footer, mainRows_, QColor());
        put(laid, bottom_ - laid.height);
    }

    // Headers of a page: placed where the page is, never breaking it.
    void placeFixed(Band& band, const Rows& rows)
    {
        if (!band.enabled || (band.beforePrint && !band.beforePrint(band)))
            return;
        LaidBand laid = layoutBand(band, rows, QColor());
        put(laid, y_);
        y_ += laid.height;
        for (const auto& child : band.children())
            placeFixed(*child, rows);
    }

    // Bands of the body: a new page when the band does not fit.
    void placeBody(Band& band, const Rows& rows, const QColor& background = QColor())
    {
        if (!band.enabled || (band.beforePrint && !band.beforePrint(band)))
            return;
        LaidBand laid = layoutBand(band, rows, background);
        if (y_ + laid.height > bodyBottom() + 1e-6 && pageHasBody_) {
            endPage(false);
            startPage();
        }
        double at = y_;
        if (band.alignToBottom)
            at = std::max(y_, bodyBottom() - laid.height);
        put(laid, at);
        y_ = at + laid.height;
        pageHasBody_ = true;
        for (const auto& child : band.children())
            placeBody(*child, rows);
    }

    void put(LaidBand& laid, double top)
    {
        auto& items = out_.pages.back().items;
        for (PreparedItem& item : laid.items) {
            item.rect.translate(left_, top);
            items.push_back(std::move(item));
        }
    }

    // --- data ------------------------------------------------------------------------------------

    void walk(DataBand& band, RowSource* source, const QSet<QString>& alsoCapture)
    {
        const bool isMain = source == mainRows_.own;
        QSet<QString> closing = alsoCapture;
        for (const Group& g : band.groups())
            collectFields(*g.footer, source, closing);
        if (Band* footer = band.footerIfAny())
            collectFields(*footer, source, closing);
        RowSnapshot localSnapshot;
        RowSnapshot& snapshot = isMain ? mainSnapshot_ : localSnapshot;

        Rows live{source, nullptr, nullptr};
        Rows last{source, source, &snapshot};

        source->first();
        const bool empty = source->eof();
        const bool sub = band.kind() == BandKind::SubDetail;
        if (empty && !(sub && band.printIfEmpty))
            return;
        if (sub && band.headerIfAny())
            placeBody(*band.headerIfAny(), live);

        const auto& groups = band.groups();
        std::vector<QVariant> keys(groups.size());
        int row = 0;
        for (; !source->eof(); ++row) {
            std::size_t changed = groups.size();
            for (std::size_t g = 0; g < groups.size(); ++g) {
                const QVariant key = groups[g].key ? groups[g].key(*source) : QVariant();
                if (row == 0 || key != keys[g]) {
                    changed = std::min(changed, g);
                }
                keys[g] = key;
            }
            if (row > 0)
                for (std::size_t g = groups.size(); g-- > changed;)
                    placeBody(*groups[g].footer, last);
            for (std::size_t g = changed; g < groups.size(); ++g)
                placeBody(*groups[g].header, live);

            const bool alternate = band.alternateColor.isValid() && row % 2 == 1;
            placeBody(band, live, alternate ? band.alternateColor : QColor());
            for (const auto& subDetail : band.subDetails())
                if (subDetail->enabled)
                    if (RowSource* child = source->child(subDetail->childName))
                        walk(*subDetail, child, {});
            if (!closing.isEmpty())
                snapshot.capture(*source, closing);
            source->next();
        }
        if (row > 0)
            for (std::size_t g = groups.size(); g-- > 0;)
                placeBody(*groups[g].footer, last);
        if (sub && band.footerIfAny())
            placeBody(*band.footerIfAny(), row > 0 ? last : live);
    }

    // --- one band --------------------------------------------------------------------------------

    QString fieldText(const Text& t, const Rows& rows) const
    {
        const RowSource* source = t.source ? t.source : rows.own;
        if (!source)
            return {};
        if (rows.snapshot && source == rows.live && rows.snapshot->has(t.field))
            return rows.snapshot->displayText(t.field);
        return source->eof() ? QString() : source->displayText(t.field);
    }

    QString dateTimeText(const Text& t) const
    {
        QString format = t.dateTimeFormat;
        if (format.isEmpty())
            format = t.system == SystemData::Date   ? QStringLiteral("dd.MM.yyyy")
                   : t.system == SystemData::Time ? QStringLiteral("HH:mm")
                                                  : QStringLiteral("dd.MM.yyyy HH:mm");
        return t.text + options_.now.toString(format);
    }

    PreparedItem layoutText(const Text& t, const Rows& rows) const
    {
        PreparedItem item;
        item.kind = Element::Kind::Text;
        item.rect = t.rect;
        item.font = t.font;
        item.alignment = t.alignment;
        item.lineHeight = metrics::lineHeightMm(t.font);
        item.onlyWhenSeveralPages = t.onlyWhenSeveralPages;

        if (t.system == SystemData::PageNumber || t.system == SystemData::PageCount) {
            item.pageData = t.system;
            item.prefix = t.text;
            return item;
        }
        QString text;
        if (t.system != SystemData::None)
            text = dateTimeText(t);
        else if (!t.field.isEmpty())
            text = fieldText(t, rows);
        else
            text = t.text;
        text = normalizeBreaks(text);

        switch (t.overflow) {
        case Overflow::Clip: item.lines = text.split(u'\n'); break;
        case Overflow::Wrap: item.lines = metrics::wrap(t.font, text, t.rect.width()); break;
        case Overflow::WrapAndGrow:
            item.lines = metrics::wrap(t.font, text, t.rect.width());
            item.rect.setHeight(std::max(t.rect.height(), item.lines.size() * item.lineHeight));
            break;
        case Overflow::AutoWidth: {
            item.lines = text.split(u'\n');
            double widest = 0;
            for (const QString& line : item.lines)
                widest = std::max(widest, metrics::widthMm(t.font, line));
            widest += 0.2;  // room for rounding between devices
            if (t.alignment == Alignment::Right)
                item.rect.setLeft(t.rect.right() - widest);
            else if (t.alignment == Alignment::Center)
                item.rect.setLeft(t.rect.center().x() - widest / 2);
            item.rect.setWidth(widest);
            item.rect.setHeight(std::max(t.rect.height(), item.lines.size() * item.lineHeight));
            break;
        }
        }
        return item;
    }

    LaidBand layoutBand(const Band& band, const Rows& rows, const QColor& backgroundOverride) const
    {
        LaidBand laid;
        laid.height = band.height;
        for (const auto& e : band.elements()) {
            if (!e->visible)
                continue;
            PreparedItem item;
            switch (e->kind()) {
            case Element::Kind::Text: {
                const auto& t = static_cast<const Text&>(*e);
                item = layoutText(t, rows);
                if (t.overflow == Overflow::WrapAndGrow || t.overflow == Overflow::AutoWidth)
                    laid.height = std::max(laid.height, item.rect.bottom());
                break;
            }
            case Element::Kind::Line: {
                const auto& l = static_cast<const Line&>(*e);
                item.kind = Element::Kind::Line;
                item.rect = l.rect;
                item.orientation = l.orientation;
                item.lineWidthPx = l.widthPx;
                item.lineColor = l.color;
                break;
            }
            case Element::Kind::Shape:
                item.kind = Element::Kind::Shape;
                item.rect = e->rect;
                break;
            case Element::Kind::Image: {
                const auto& i = static_cast<const Image&>(*e);
                item.kind = Element::Kind::Image;
                item.rect = i.rect;
                item.image = i.image;
                item.imageMode = i.mode;
                break;
            }
            }
            item.background = e->background;
            item.frame = e->frame;
            item.onlyWhenSeveralPages = e->onlyWhenSeveralPages;
            laid.items.push_back(std::move(item));
        }
        const QColor background = backgroundOverride.isValid() ? backgroundOverride : band.color;
        if (background.isValid() && background.alpha() > 0 && laid.height > 0) {
            PreparedItem fill;
            fill.kind = Element::Kind::Shape;
            fill.rect = QRectF(0, 0, width_, laid.height);
            fill.background = background;
            laid.items.insert(laid.items.begin(), std::move(fill));
        }
        return laid;
    }

    Report& report_;
    PrepareOptions options_;
    PreparedReport out_;
    double left_ = 0;
    double width_ = 0;
    double top_ = 0;
    double bottom_ = 0;
    double footerReserve_ = 0;
    double y_ = 0;
    bool pageHasBody_ = false;
    Rows mainRows_;
    RowSnapshot mainSnapshot_;
};

} // namespace

PreparedReport prepare(Report& report, const PrepareOptions& options)
{
    return Layouter(report, options).run();
}

} // namespace report
