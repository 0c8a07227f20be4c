/*
 * Builds the tree of bands that describes a report layout: a band owns its elements and child
 * bands, and a data band also its groups, sub-details, header and footer. The add calls construct
 * a part, store it and return a reference through which the caller sets the rest. Such references
 * survive later add calls, and end with the owning band or, for elements, at clearElements.
 */
#include "report/band.h"

#include "report/row_source.h"

namespace report {

Band::Band(BandKind kind, double heightMm) : height(heightMm), kind_(kind)
{
}

Band::~Band() = default;

Text& Band::addText(const QRectF& rectMm, const QString& text, const FontSpec& font, Alignment alignment)
{
    auto t = std::make_unique<Text>();
    t->rect = rectMm;
    t->text = text;
    t->font = font;
    t->alignment = alignment;
    return add(std::move(t));
}

Text& Band::addField(const QRectF& rectMm, const QString& field, const FontSpec& font, Alignment alignment)
{
    Text& t = addText(rectMm, QString(), font, alignment);
    t.field = field;
    return t;
}

Text& Band::addSystem(const QRectF& rectMm, SystemData data, const QString& prefix, const FontSpec& font,
                      Alignment alignment)
{
    // The prefix is stored as the element's ordinary text, so changing text later replaces the
    // prefix.
    Text& t = addText(rectMm, prefix, font, alignment);
    t.system = data;
    return t;
}

Line& Band::addLine(const QRectF& rectMm, Qt::Orientation orientation, double widthPx)
{
    auto l = std::make_unique<Line>();
    l->rect = rectMm;
    l->orientation = orientation;
    l->widthPx = widthPx;
    return add(std::move(l));
}

Shape& Band::addRectangle(const QRectF& rectMm, const Frame& frame, const QColor& fill)
{
    auto s = std::make_unique<Shape>();
    s->rect = rectMm;
    s->frame = frame;
    s->background = fill;
    return add(std::move(s));
}

Image& Band::addImage(const QRectF& rectMm, const QImage& image, ImageMode mode)
{
    auto i = std::make_unique<Image>();
    i->rect = rectMm;
    i->image = image;
    i->mode = mode;
    return add(std::move(i));
}

Element* Band::find(const QString& name) const
{
    // Case is ignored and the first element added wins, so a later duplicate name is never
    // returned.
    for (const auto& e : elements_)
        if (e->name.compare(name, Qt::CaseInsensitive) == 0)
            return e.get();
    return nullptr;
}

Band& Band::addChild(double heightMm)
{
    children_.push_back(std::make_unique<Band>(BandKind::Child, heightMm));
    return *children_.back();
}

QVariant FieldKey::operator()(const RowSource& row) const
{
    return row.value(field);
}

std::function<QVariant(const RowSource&)> byField(const QString& field)
{
    // Returned as a FieldKey, not a lambda, so std::function::target can recover the field name
    // without a row.
    return FieldKey{field};
}

DataBand::DataBand(BandKind kind, double heightMm) : Band(kind, heightMm)
{
}

DataBand::~DataBand() = default;

Group& DataBand::addGroup(std::function<QVariant(const RowSource&)> key, double headerMm, double footerMm)
{
    Group g;
    g.key = std::move(key);
    g.header = std::make_unique<Band>(BandKind::GroupHeader, headerMm);
    g.footer = std::make_unique<Band>(BandKind::GroupFooter, footerMm);
    // Call order is nesting order, outermost first. Growing a deque at its end leaves references
    // to earlier groups valid; a vector could move them.
    groups_.push_back(std::move(g));
    return groups_.back();
}

DataBand& DataBand::addSubDetail(const QString& name, double heightMm)
{
    auto sub = std::make_unique<DataBand>(BandKind::SubDetail, heightMm);
    sub->childName = name;
    subDetails_.push_back(std::move(sub));
    return *subDetails_.back();
}

Band& DataBand::header()
{
    // Merely asking creates the band, with height 0; headerIfAny tests for one without creating
    // it.
    if (!header_)
        header_ = std::make_unique<Band>(BandKind::GroupHeader);
    return *header_;
}

Band& DataBand::footer()
{
    if (!footer_)
        footer_ = std::make_unique<Band>(BandKind::GroupFooter);
    return *footer_;
}

} // namespace report
