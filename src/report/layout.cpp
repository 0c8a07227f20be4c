/*
 * Turns a report and its row sources into finished pages, one step at a time: a start, one step
 * per row of the detail band, and a close. The start fits the captions, tells the sources which
 * fields will be read, moves to the first row and opens the first page. Each row then passes
 * through group changes, its own band and its sub-details, where a band becomes items relative to
 * its corner that are then shifted onto the current page. Bands that close a group are laid out
 * when the source has already moved on, so they read a snapshot taken before the move. The
 * vertical position and the page under construction are shared by the whole run.
 */
#include "report/layout.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "report/captioned_rows.h"
#include "report/report.h"
#include "report/row_source.h"
#include "report/text_metrics.h"

namespace report {

namespace {

// The fields of one row, kept after the source has moved on (for the bands that close a group).
class RowSnapshot : public RowSource {
public:
    // Call it while the source still stands on the row to keep. The former row is dropped first,
    // and names are kept in upper case so that lookups do not depend on case.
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

    void first() override { }
    void next() override { }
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
    RowSource* own = nullptr;              // the band's rows (fields without a source of their own)
    const RowSource* live = nullptr;       // reads of this source …
    const RowSnapshot* snapshot = nullptr; // … go to this snapshot when it holds the field
};

struct LaidBand {
    double height = 0;
    std::vector<PreparedItem> items; // relative to the band's top-left corner
};

// The pair is replaced first; the other way round \"a\\r\\nb\" would turn into two breaks and gain
// an empty line.
QString normalizeBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

using FieldSet = QSet<QString>;

// The fields of a source that a band's texts read (with its child bands).
void collectFields(const Band& band, const RowSource* source, FieldSet& out)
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

// What the layout reads: per data band, the fields of its own rows; per source that texts name
// themselves, the fields read from it.
struct FieldPlan {
    QHash<const DataBand*, FieldSet> rows;
    QHash<RowSource*, FieldSet> named;

    // Names go in as upper case, so a field that two texts spell differently is asked for once.
    // Texts without a source of their own count towards the caller's set.
    void addTexts(const Band& band, FieldSet& own)
    {
        for (const auto& e : band.elements())
            if (e->kind() == Element::Kind::Text) {
                const auto& t = static_cast<const Text&>(*e);
                if (t.field.isEmpty())
                    continue;
                if (t.source)
                    named[t.source].insert(t.field.toUpper());
                else
                    own.insert(t.field.toUpper());
            }
        for (const auto& child : band.children())
            addTexts(*child, own);
    }

    // Groups, header and footer read the same rows as the band and so share its set, while a
    // sub-detail starts an empty one because it walks other rows.
    void addDataBand(const DataBand& band, FieldSet own = {})
    {
        addTexts(band, own);
        for (const Group& g : band.groups()) {
            addTexts(*g.header, own);
            addTexts(*g.footer, own);
            // A key that is some other callable does not tell its fields, so what it reads is
            // missing from the plan.
            if (const FieldKey* key = g.key.target<FieldKey>())
                own.insert(key->field.toUpper());
        }
        if (const Band* header = band.headerIfAny())
            addTexts(*header, own);
        if (const Band* footer = band.footerIfAny())
            addTexts(*footer, own);
        rows.insert(&band, own);
        for (const auto& sub : band.subDetails())
            addDataBand(*sub);
    }
};

// A QSet has no fixed order; sorting gives the source the same list on each run.
QStringList sorted(const FieldSet& fields)
{
    QStringList list(fields.cbegin(), fields.cend());
    list.sort();
    return list;
}

} // namespace

class PageLayouter::Impl {
public:
    Impl(Report& report, const PrepareOptions& options) : report_(report), options_(options)
    {
        out_.documentName = report.documentName;
        out_.pageSize = report.page.pageSize(options.printerPaper);
        out_.orientation = report.page.orientation;
        out_.paperMm = report.page.paperSizeMm(options.printerPaper);
        const Margins& m = report.page.marginsMm;
        left_ = m.left;
        width_ = std::max(0.0, out_.paperMm.width() - m.left - m.right);
        top_ = m.top;
        // On paper 297 mm high with a bottom margin of 10, this is 287. A footer of 12 mm then
        // leaves the body down to 275. Margins larger than the paper give an empty area, not a
        // negative one.
        bottom_ = std::max(top_, out_.paperMm.height() - m.bottom);
        const Band* footer = report.pageFooterIfAny();
        // Read once here, so a footer whose height or enabled flag changes during the run does not
        // alter the space kept for it.
        footerReserve_ = footer && footer->enabled ? footer->height : 0;
    }

    bool finished() const { return stage_ == Stage::Done; }
    PreparedReport& out() { return out_; }

    // One piece of work: the start, one row of the report's detail band, or the end.
    void step()
    {
        switch (stage_) {
        case Stage::Start: start(); break;
        case Stage::Rows:
            // False means that the rows are used up. The walk's last group footers are placed in
            // this same step, and the summary follows in the next one.
            if (!mainWalk_ || !walkRow(*mainWalk_)) {
                if (mainWalk_)
                    endWalk(*mainWalk_);
                stage_ = Stage::Closing;
            }
            break;
        case Stage::Closing: close(); break;
        case Stage::Done: break;
        }
    }

private:
    enum class Stage { Start, Rows, Closing, Done };

    // The walk of a data band over its rows.
    struct Walk {
        DataBand* band = nullptr;
        RowSource* source = nullptr;
        bool sub = false;
        bool skipped = false; // no rows and nothing to print without them
        FieldSet closing;     // fields of the bands that close a group or the rows
        // The rows in last point at this snapshot when none is shared, so a Walk must stay where
        // it is once beginWalk has run.
        RowSnapshot ownSnapshot;
        RowSnapshot* snapshot = nullptr;
        // Reads the source directly, for bands that belong to the current row.
        Rows live;
        // Reads the snapshot where it holds the field, for bands that close rows the source has
        // already left.
        Rows last;
        // One key per group, in the order of the band's groups, from the row last walked.
        std::vector<QVariant> keys;
        // Rows walked so far. Zero also tells that there is no earlier group to close.
        int row = 0;
    };

    // The order matters: captions are fitted before a header is laid out, sources learn their
    // fields before they are read, and the main source stands on its first row before the page
    // headers show its fields.
    void start()
    {
        // No column title is cut: the titles of the column header and of the sub-details' headers
        // fit their columns before the first page.
        if (Band* columns = report_.columnHeaderIfAny())
            fitCaptions(*columns);
        if (DataBand* top = report_.detailIfAny())
            fitSubDetailCaptions(*top);
        DataBand* detail = report_.detailIfAny();
        RowSource* main = detail && detail->enabled ? detail->source : nullptr;
        mainRows_.own = main;
        FieldPlan plan;
        FieldSet mainFields;
        if (detail)
            plan.addDataBand(*detail);
        for (Band* band : {report_.titleIfAny(), report_.pageHeaderIfAny(), report_.columnHeaderIfAny(),
                           static_cast<Band*>(report_.summaryIfAny()), report_.pageFooterIfAny()})
            if (band)
                plan.addTexts(*band, mainFields);
        if (detail)
            mainFields.unite(plan.rows.value(detail));
        if (main) {
            // Taking the main source out of the named ones keeps the loop below from calling
            // willRead on it again with a shorter list.
            mainFields.unite(plan.named.take(main));
            main->willRead(sorted(mainFields));
        }
        for (auto it = plan.named.cbegin(); it != plan.named.cend(); ++it)
            it.key()->willRead(sorted(it.value()));
        // The sources of sub-details are known only when a parent row hands them out, so their
        // field lists wait here for beginWalk.
        for (auto it = plan.rows.cbegin(); it != plan.rows.cend(); ++it)
            if (it.key() != detail)
                subFields_.insert(it.key(), sorted(it.value()));

        // The titles and headers of the first page may show fields of the first row. beginWalk
        // calls first() once more before the rows are walked.
        if (main)
            main->first();
        startPage();
        // Stands when there is nothing to walk: a report without rows still gets its first page
        // and its summary.
        stage_ = Stage::Closing;
        if (detail && detail->enabled && main) {
            // The summary is placed after the last row, so the main walk has to capture its fields
            // along with those of the group footers.
            FieldSet summaryFields;
            if (Band* summary = report_.summaryIfAny())
                collectFields(*summary, main, summaryFields);
            mainWalk_ = std::make_unique<Walk>();
            if (beginWalk(*mainWalk_, *detail, main, summaryFields, &mainSnapshot_))
                stage_ = Stage::Rows;
            else
                mainWalk_.reset();
        }
    }

    void close()
    {
        if (Band* summary = report_.summaryIfAny()) {
            Rows rows = mainRows_;
            // Nothing was captured when no row was walked or no closing band reads a field. The
            // summary then reads the source itself, which gives empty texts at its end.
            if (mainSnapshot_.captured()) {
                rows.live = mainRows_.own;
                rows.snapshot = &mainSnapshot_;
            }
            placeBody(*summary, rows);
        }
        // The summary may have moved to a new page by itself; the page that is open now is the
        // last one.
        endPage(true);
        mainWalk_.reset();
        stage_ = Stage::Done;
    }

    // --- pages -----------------------------------------------------------------------------------

    double bodyBottom() const { return bottom_ - footerReserve_; }

    void startPage()
    {
        page_.items.clear();
        ++pagesStarted_;
        y_ = top_;
        const bool firstPage = pagesStarted_ == 1;
        if (Band* header = report_.pageHeaderIfAny(); header && (!firstPage || report_.firstPageHeader))
            placeFixed(*header, mainRows_);
        if (Band* title = report_.titleIfAny(); title && firstPage)
            placeFixed(*title, mainRows_);
        if (Band* columns = report_.columnHeaderIfAny())
            placeFixed(*columns, mainRows_);
        // Reset after the headers, which do not count as body. A band too tall for the page is
        // therefore placed under them instead of causing another break.
        pageHasBody_ = false;
    }

    void endPage(bool last)
    {
        Band* footer = report_.pageFooterIfAny();
        if (footer && (!last || report_.lastPageFooter) && footer->enabled
            && (!footer->beforePrint || footer->beforePrint(*footer))) {
            LaidBand laid = layoutBand(*footer, mainRows_, QColor());
            // Measured from the bottom margin upwards, wherever the body ended.
            put(laid, bottom_ - laid.height);
        }
        out_.addPage(page_);
        page_.items.clear();
    }

    // Headers of a page: placed where the page is, never breaking it.
    void placeFixed(Band& band, const Rows& rows)
    {
        // A band that is disabled or refused by its beforePrint takes its child bands with it. The
        // hook runs before the layout, so changes it makes to the band still show.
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
        // With the body ending at 275 mm and 270 reached, a band of 8 mm breaks the page. The
        // small allowance keeps rounding errors from pushing out a band that fits exactly.
        if (y_ + laid.height > bodyBottom() + 1e-6 && pageHasBody_) {
            endPage(false);
            // This sets y_ to just below the new headers, so the band's place is worked out
            // afterwards. The band itself is not laid out again.
            startPage();
        }
        double at = y_;
        // A band that already reaches the foot stays at y_, so it does not slide up over earlier
        // ones.
        if (band.alignToBottom)
            at = std::max(y_, bodyBottom() - laid.height);
        put(laid, at);
        y_ = at + laid.height;
        pageHasBody_ = true;
        for (const auto& child : band.children())
            placeBody(*child, rows);
    }

    // Uses the band up: its items are shifted from band to page coordinates and then moved into
    // the page.
    void put(LaidBand& laid, double top)
    {
        for (PreparedItem& item : laid.items) {
            item.rect.translate(left_, top);
            page_.items.push_back(std::move(item));
        }
    }

    // --- data ------------------------------------------------------------------------------------

    // Sets a walk up and reads its first row; false when the band prints nothing.
    bool beginWalk(Walk& w, DataBand& band, RowSource* source, const FieldSet& alsoCapture,
                   RowSnapshot* sharedSnapshot = nullptr)
    {
        w.band = &band;
        w.source = source;
        w.sub = band.kind() == BandKind::SubDetail;
        w.closing = alsoCapture;
        for (const Group& g : band.groups())
            collectFields(*g.footer, source, w.closing);
        if (Band* footer = band.footerIfAny())
            collectFields(*footer, source, w.closing);
        // The main walk writes to a snapshot that outlasts it, because the summary reads it later;
        // other walks keep their own.
        w.snapshot = sharedSnapshot ? sharedSnapshot : &w.ownSnapshot;
        w.live = Rows{source, nullptr, nullptr};
        w.last = Rows{source, source, w.snapshot};
        w.keys.assign(band.groups().size(), QVariant());

        // The field list goes in before first(), so that the first row is already read with it.
        // The main source was told in start().
        if (w.sub) {
            const auto fields = subFields_.constFind(&band);
            if (fields != subFields_.cend())
                source->willRead(fields.value());
        }
        source->first();
        // A sub-detail with printIfEmpty goes on without rows: its header is placed here, walkRow
        // stops at once and endWalk adds the footer.
        if (source->eof() && !(w.sub && band.printIfEmpty))
            return false;
        if (w.sub && band.headerIfAny())
            placeBody(*band.headerIfAny(), w.live);
        return true;
    }

    // Lays out the walk's current row with its group bands and sub-details, and moves on; false at
    // the end of the rows.
    bool walkRow(Walk& w)
    {
        RowSource* source = w.source;
        if (source->eof())
            return false;
        DataBand& band = *w.band;
        const auto& groups = band.groups();
        // Index of the outermost group whose key differs, or the number of groups when none does.
        // With groups country and city, a new city gives 1 and renews the city alone; a new
        // country gives 0 and renews both, even if the city's name is the same.
        std::size_t changed = groups.size();
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const QVariant key = groups[g].key ? groups[g].key(*source) : QVariant();
            if (w.row == 0 || key != w.keys[g])
                changed = std::min(changed, g);
            // Stored for each group, also behind the first change, so that the next row is
            // compared with this one.
            w.keys[g] = key;
        }
        // Footers run from the innermost group outwards and read the snapshot, since the source
        // already stands on the first row of the new group. The headers below run the other way
        // and read the live row.
        if (w.row > 0)
            for (std::size_t g = groups.size(); g-- > changed;)
                placeBody(*groups[g].footer, w.last);
        for (std::size_t g = changed; g < groups.size(); ++g)
            placeBody(*groups[g].header, w.live);

        // The count starts at 0 and is not reset by groups, so the second, fourth and sixth rows
        // of the walk are coloured.
        const bool alternate = band.alternateColor.isValid() && w.row % 2 == 1;
        placeBody(band, w.live, alternate ? band.alternateColor : QColor());
        for (const auto& subDetail : band.subDetails())
            if (subDetail->enabled)
                if (RowSource* child = source->child(subDetail->childName))
                    walk(*subDetail, child);
        // Has to come before next(): afterwards the source shows the following row, and the
        // closing bands would print its values.
        if (!w.closing.isEmpty())
            w.snapshot->capture(*source, w.closing);
        source->next();
        ++w.row;
        return true;
    }

    // The source is at its end here, so the group footers read the last row's snapshot. Without
    // rows no group was opened, and the footer of a sub-detail reads the live source.
    void endWalk(Walk& w)
    {
        const auto& groups = w.band->groups();
        if (w.row > 0)
            for (std::size_t g = groups.size(); g-- > 0;)
                placeBody(*groups[g].footer, w.last);
        if (w.sub && w.band->footerIfAny())
            placeBody(*w.band->footerIfAny(), w.row > 0 ? w.last : w.live);
    }

    // Runs a sub-detail to its end within the parent's step. walkRow calls it again for deeper
    // levels, each with a Walk of its own.
    void walk(DataBand& band, RowSource* source)
    {
        Walk w;
        if (!beginWalk(w, band, source, {}))
            return;
        while (walkRow(w)) { }
        endWalk(w);
    }

    // --- one band --------------------------------------------------------------------------------

    QString fieldText(const Text& t, const Rows& rows) const
    {
        const RowSource* source = t.source ? t.source : rows.own;
        if (!source)
            return {};
        // The snapshot answers only for the source it was taken from. A text that names another
        // source gets that source's current row.
        if (rows.snapshot && source == rows.live && rows.snapshot->has(t.field))
            return rows.snapshot->displayText(t.field);
        return source->eof() ? QString() : source->displayText(t.field);
    }

    QString dateTimeText(const Text& t) const
    {
        QString format = t.dateTimeFormat;
        if (format.isEmpty())
            format = t.system == SystemData::Date ? QStringLiteral("dd.MM.yyyy")
                : t.system == SystemData::Time    ? QStringLiteral("HH:mm")
                                                  : QStringLiteral("dd.MM.yyyy HH:mm");
        // The moment comes from the options, so the pages agree however long the layout takes.
        return t.text + options_.now.toString(format);
    }

    // Line heights by font, measured once per font.
    double lineHeightOf(const FontSpec& font)
    {
        for (const auto& [knownFont, height] : lineHeights_)
            if (knownFont == font)
                return height;
        const double height = metrics::lineHeightMm(font);
        lineHeights_.emplace_back(font, height);
        return height;
    }

    static void fitSubDetailCaptions(DataBand& band)
    {
        for (const auto& sub : band.subDetails()) {
            if (Band* header = sub->headerIfAny())
                fitCaptions(*header);
            // Sub-details can nest, so the headers of deeper levels are fitted too.
            fitSubDetailCaptions(*sub);
        }
    }

    PreparedItem layoutText(const Text& t, const Rows& rows)
    {
        PreparedItem item;
        item.kind = Element::Kind::Text;
        item.rect = t.rect;
        item.font = t.font;
        item.alignment = t.alignment;
        item.lineHeight = lineHeightOf(t.font);
        item.onlyWhenSeveralPages = t.onlyWhenSeveralPages;

        // The page count is not known until the last page is laid out, so the item carries the
        // kind of number and its prefix in place of finished lines, and the overflow rules below
        // are not applied.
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
        text = normalizeBreaks(std::move(text));

        switch (t.overflow) {
        case Overflow::Clip: item.lines = text.split(u'\n'); break;
        case Overflow::Wrap: item.lines = metrics::wrap(t.font, text, t.rect.width()); break;
        case Overflow::WrapAndGrow:
            item.lines = metrics::wrap(t.font, text, t.rect.width());
            // Three lines of 4 mm in a rectangle 5 mm high make it 12 mm; a single line leaves it
            // at 5.
            item.rect.setHeight(std::max(t.rect.height(), item.lines.size() * item.lineHeight));
            break;
        case Overflow::AutoWidth: {
            item.lines = text.split(u'\n');
            double widest = 0;
            for (const QString& line : item.lines)
                widest = std::max(widest, metrics::widthMm(t.font, line));
            widest += 0.2; // room for rounding between devices
            // The edge that has to stay is worked out first. With the right edge at 100 mm and a
            // text of 30.2, the left goes to 69.8, and setWidth then restores the right edge at
            // 100.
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

    LaidBand layoutBand(const Band& band, const Rows& rows, const QColor& backgroundOverride)
    {
        LaidBand laid;
        laid.height = band.height;
        const QColor background = backgroundOverride.isValid() ? backgroundOverride : band.color;
        const bool fill = background.isValid() && background.alpha() > 0;
        laid.items.reserve(band.elements().size() + (fill ? 1 : 0));
        // It takes the first place so that it comes before the band's elements. Its height has to
        // wait, because a growing text may still enlarge the band.
        if (fill)
            laid.items.emplace_back(); // the band's fill, sized once the height is known
        for (const auto& e : band.elements()) {
            if (!e->visible)
                continue;
            PreparedItem item;
            switch (e->kind()) {
            case Element::Kind::Text: {
                const auto& t = static_cast<const Text&>(*e);
                item = layoutText(t, rows);
                // A band 6 mm high with a text at 1 mm that grew to 12 becomes 13 mm high. Clipped
                // and wrapped texts are cut at their rectangle and do not count.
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
            // Set after the switch, because the text case replaces the whole item with the one
            // from layoutText.
            item.background = e->background;
            item.frame = e->frame;
            item.onlyWhenSeveralPages = e->onlyWhenSeveralPages;
            laid.items.push_back(std::move(item));
        }
        if (fill) {
            // A band without height has nothing to fill, so the place kept for the fill is given
            // back.
            if (laid.height > 0) {
                PreparedItem& item = laid.items.front();
                item.kind = Element::Kind::Shape;
                item.rect = QRectF(0, 0, width_, laid.height);
                item.background = background;
            } else {
                laid.items.erase(laid.items.begin());
            }
        }
        return laid;
    }

    // Held by reference, and its captions are changed by the run, so the report has to outlive the
    // layouter.
    Report& report_;
    PrepareOptions options_;
    PreparedReport out_;
    Stage stage_ = Stage::Start;
    PreparedPage page_; // the page being laid out
    int pagesStarted_ = 0;
    double left_ = 0;
    double width_ = 0;
    double top_ = 0;
    double bottom_ = 0;
    double footerReserve_ = 0;
    double y_ = 0;
    // Whether a body band stands on the current page; without one, placeBody does not break the
    // page.
    bool pageHasBody_ = false;
    Rows mainRows_;
    RowSnapshot mainSnapshot_;
    std::unique_ptr<Walk> mainWalk_;
    QHash<const DataBand*, QStringList> subFields_;
    std::vector<std::pair<FontSpec, double>> lineHeights_;
};

PageLayouter::PageLayouter(Report& report, const PrepareOptions& options)
    : impl_(std::make_unique<Impl>(report, options))
{
}

PageLayouter::~PageLayouter() = default;

bool PageLayouter::layOutNextPage()
{
    if (impl_->finished())
        return false;
    const int before = impl_->out().pageCount();
    // A step is a whole row with its sub-details, so one call may add several pages. The closing
    // step adds the last page, so a true result means that there is a new one.
    while (!impl_->finished() && impl_->out().pageCount() == before)
        impl_->step();
    return true;
}

// May follow calls of layOutNextPage; it carries on from the stage they reached.
void PageLayouter::finish()
{
    while (!impl_->finished())
        impl_->step();
}

bool PageLayouter::finished() const
{
    return impl_->finished();
}

PreparedReport& PageLayouter::pages()
{
    return impl_->out();
}

const PreparedReport& PageLayouter::pages() const
{
    return impl_->out();
}

PreparedReport prepare(Report& report, const PrepareOptions& options)
{
    PageLayouter layouter(report, options);
    layouter.finish();
    // The pages belong to the layouter, which ends with this function, so they are moved out and
    // not copied.
    return std::move(layouter.pages());
}

} // namespace report
