/*
 * Translates report layouts between XML bytes, the LayoutFile tree and a live report::Report.
 * Reading runs from readLayoutFile through readLayout into the recursive readBand and readObject;
 * writing runs from writeLayoutFile through layoutBytes into writeBand and writeObject.
 * buildReport walks a LayoutFile, fills a Report from it, connects its texts to the rows and
 * values in Bindings, and returns a Built that finds the made bands and elements by name. Readers
 * and writers have to change together: the writers leave out many values that the readers fill in
 * by default, so a default changed on one side alters what existing files mean. XML and format
 * errors surface as LayoutFileError.
 */
#include "report/layout_file.h"

#include <QFileInfo>
#include <QImageReader>
#include <cmath>

#include "platform/xml_document.h"
#include "report/band.h"
#include "report/report.h"
#include "report/row_source.h"
#include "report/units.h"

namespace report::layout {

namespace x = platform::xml;

namespace {

// Written by layoutBytes and demanded by readLayout with an exact, case-sensitive match, so
// changing it makes every layout saved before unreadable.
constexpr const char* kRoot = "kalveros-layout";

struct KindName {
    BandKind kind;
    const char* name;
};
// Used in both directions, so these names are part of the file format. If one is renamed,
// bandKindOf no longer knows it in older files and readBand drops those bands with all they
// contain.
const KindName kBandKinds[] = {
    {BandKind::Title, "title"},   {BandKind::PageHeader, "page-header"}, {BandKind::ColumnHeader, "column-header"},
    {BandKind::Detail, "detail"}, {BandKind::SubDetail, "sub-detail"},   {BandKind::Header, "header"},
    {BandKind::Footer, "footer"}, {BandKind::Summary, "summary"},        {BandKind::PageFooter, "page-footer"},
    {BandKind::Child, "child"},
};

struct SystemName {
    report::SystemData data;
    const char* name;
};
// Shared by writeObject and readObject. A system value with no row here gets no "system"
// attribute, and a name with no row leaves the object's default in place on reading.
const SystemName kSystemData[] = {
    {report::SystemData::Date, "date"},
    {report::SystemData::Time, "time"},
    {report::SystemData::DateTime, "date-time"},
    {report::SystemData::PageNumber, "page-number"},
    {report::SystemData::PageCount, "page-count"},
};

// A kind without a row in the table would be written as "title" and come back as a title band, so
// a new BandKind needs its row before it can be saved.
QString bandKindName(BandKind kind)
{
    for (const KindName& k : kBandKinds)
        if (k.kind == kind)
            return QLatin1String(k.name);
    return QStringLiteral("title");
}

std::optional<BandKind> bandKindOf(const QString& name)
{
    for (const KindName& k : kBandKinds)
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return k.kind;
    return std::nullopt;
}

// Keeps 12 significant digits, which hides binary rounding noise: 0.1 + 0.2 is written as "0.3".
// NaN and infinity become "0", since numberAttr would refuse them on reading. Very large values
// take the exponent form, such as "1e+15", which numberAttr parses back.
QString num(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return QStringLiteral("0");
    return QString::number(value, 'g', 12);
}

// A missing attribute, text that is not a number and a non-finite value all give the fallback, so
// callers get a finite number as long as their fallback is one. The decimal sign is a point
// whatever the system locale: "1.5" is read, "1,5" gives the fallback.
double numberAttr(const pugi::xml_node& node, const char* name, double fallback = 0)
{
    const pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return fallback;
    bool ok = false;
    const double value = QString::fromUtf8(a.value()).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

QString textAttr(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

// The fallback counts only when the attribute is absent. Once it is present, anything but "true"
// in any case or "1" reads as false, even where the fallback is true.
bool boolAttr(const pugi::xml_node& node, const char* name, bool fallback)
{
    const pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return fallback;
    const QString v = QString::fromUtf8(a.value()).trimmed();
    return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || v == QLatin1String("1");
}

// Missing, blank and unparsable colours all come back as an invalid QColor. Callers either test
// isValid() to keep a default or store the invalid colour, which colorText later turns into no
// attribute.
QColor colorAttr(const pugi::xml_node& node, const char* name)
{
    const QString v = textAttr(node, name).trimmed();
    if (v.isEmpty())
        return {};
    return QColor::fromString(v);
}

// The node is a pugixml handle, so passing it by value still changes the document.
// append_attribute does not look for an existing attribute of that name; setting the same name
// twice on a node would write it twice.
void set(pugi::xml_node node, const char* name, const QString& value)
{
    node.append_attribute(name).set_value(value.toUtf8().constData());
}

// Leaving out an empty value loses nothing where the reader uses textAttr alone, because a missing
// attribute also reads as an empty string.
void setIf(pugi::xml_node node, const char* name, const QString& value)
{
    if (!value.isEmpty())
        set(node, name, value);
}

// Opaque colours are written as #rrggbb, others with alpha in front: red with alpha 128 becomes
// "#80ff0000". QColor::fromString reads both forms. An invalid colour gives an empty text, which
// setIf then skips.
QString colorText(const QColor& c)
{
    if (!c.isValid())
        return {};
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

QString alignmentName(report::Alignment a)
{
    return a == report::Alignment::Center ? QStringLiteral("center")
        : a == report::Alignment::Right   ? QStringLiteral("right")
                                          : QStringLiteral("left");
}

// An empty or unknown name means Left, which is what lets writeObject leave the attribute out for
// left-aligned texts.
report::Alignment alignmentOf(const QString& name)
{
    if (name.compare(QLatin1String("center"), Qt::CaseInsensitive) == 0)
        return report::Alignment::Center;
    if (name.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0)
        return report::Alignment::Right;
    return report::Alignment::Left;
}

QString overflowName(report::Overflow o)
{
    switch (o) {
    case report::Overflow::Wrap: return QStringLiteral("wrap");
    case report::Overflow::WrapAndGrow: return QStringLiteral("wrap-grow");
    case report::Overflow::AutoWidth: return QStringLiteral("auto-width");
    // Clip shares the return below the switch, so a value outside the enum is also written as
    // "clip", the same mode overflowOf falls back to.
    case report::Overflow::Clip: break;
    }
    return QStringLiteral("clip");
}

report::Overflow overflowOf(const QString& name)
{
    if (name == QLatin1String("wrap"))
        return report::Overflow::Wrap;
    if (name == QLatin1String("wrap-grow"))
        return report::Overflow::WrapAndGrow;
    if (name == QLatin1String("auto-width"))
        return report::Overflow::AutoWidth;
    return report::Overflow::Clip;
}

QString imageModeName(report::ImageMode m)
{
    return m == report::ImageMode::Stretch ? QStringLiteral("stretch")
        : m == report::ImageMode::Center   ? QStringLiteral("center")
                                           : QStringLiteral("natural");
}

report::ImageMode imageModeOf(const QString& name)
{
    if (name == QLatin1String("stretch"))
        return report::ImageMode::Stretch;
    if (name == QLatin1String("center"))
        return report::ImageMode::Center;
    return report::ImageMode::Natural;
}

const char* objectElement(Object::Kind kind)
{
    switch (kind) {
    case Object::Kind::Picture: return "picture";
    case Object::Kind::Line: return "line";
    case Object::Kind::Rectangle: return "rectangle";
    case Object::Kind::Text: break;
    }
    return "text";
}

// When any() is false nothing is written, width and colour included, and readFrame then returns a
// frame without sides and with a width of 1.
void writeFrame(pugi::xml_node node, const report::Frame& frame)
{
    if (!frame.any())
        return;
    QStringList sides;
    if (frame.left)
        sides << QStringLiteral("left");
    if (frame.top)
        sides << QStringLiteral("top");
    if (frame.right)
        sides << QStringLiteral("right");
    if (frame.bottom)
        sides << QStringLiteral("bottom");
    set(node, "frame", sides.join(QLatin1Char(' ')));
    set(node, "frame-width", num(frame.widthPx));
    if (frame.color != QColor(Qt::black))
        set(node, "frame-color", colorText(frame.color));
}

report::Frame readFrame(const pugi::xml_node& node)
{
    report::Frame frame;
    // The order of the sides and repeated spaces do not matter, but the words are matched exactly:
    // "top  left" sets two sides, "Top" sets none.
    const QStringList sides = textAttr(node, "frame").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    frame.left = sides.contains(QStringLiteral("left"));
    frame.top = sides.contains(QStringLiteral("top"));
    frame.right = sides.contains(QStringLiteral("right"));
    frame.bottom = sides.contains(QStringLiteral("bottom"));
    frame.widthPx = numberAttr(node, "frame-width", 1);
    // A missing or unreadable colour keeps the one a fresh Frame starts with, instead of
    // overwriting it with an invalid colour.
    if (const QColor c = colorAttr(node, "frame-color"); c.isValid())
        frame.color = c;
    return frame;
}

// Name and rectangle are written for every object; most other attributes only when they differ
// from what readObject assumes without them. When adding a property, give both functions the same
// default, or an omitted attribute will come back as something else.
void writeObject(pugi::xml_node parent, const Object& o)
{
    pugi::xml_node node = parent.append_child(objectElement(o.kind));
    set(node, "name", o.name);
    set(node, "left", num(o.rect.left()));
    set(node, "top", num(o.rect.top()));
    set(node, "width", num(o.rect.width()));
    set(node, "height", num(o.rect.height()));
    if (!o.visible)
        set(node, "visible", QStringLiteral("false"));
    writeFrame(node, o.frame);
    setIf(node, "background", colorText(o.background));
    switch (o.kind) {
    case Object::Kind::Text:
        setIf(node, "dataset", o.dataset);
        setIf(node, "field", o.field);
        // Tag 0 needs no attribute because numberAttr falls back to 0 when readObject looks for
        // it.
        if (o.tag != 0)
            set(node, "tag", QString::number(o.tag));
        setIf(node, "tag-text", o.tagText);
        for (const SystemName& n : kSystemData)
            if (n.data == o.system)
                set(node, "system", QLatin1String(n.name));
        if (o.onlyWhenSeveralPages)
            set(node, "several-pages", QStringLiteral("true"));
        set(node, "font", o.font.family);
        set(node, "size", num(o.font.pointSize));
        if (o.font.bold)
            set(node, "bold", QStringLiteral("true"));
        if (o.font.italic)
            set(node, "italic", QStringLiteral("true"));
        if (o.font.underline)
            set(node, "underline", QStringLiteral("true"));
        if (o.font.strikeOut)
            set(node, "strikeout", QStringLiteral("true"));
        if (o.font.color != QColor(Qt::black))
            set(node, "color", colorText(o.font.color));
        if (o.alignment != report::Alignment::Left)
            set(node, "align", alignmentName(o.alignment));
        // overflowOf turns a missing attribute into Clip, so only the other modes have to be
        // written.
        if (o.overflow != report::Overflow::Clip)
            set(node, "overflow", overflowName(o.overflow));
        if (!o.text.isEmpty())
            node.text().set(o.text.toUtf8().constData());
        break;
    case Object::Kind::Picture:
        setIf(node, "file", o.file);
        set(node, "mode", imageModeName(o.imageMode));
        break;
    case Object::Kind::Line:
        if (o.orientation == Qt::Vertical)
            set(node, "orientation", QStringLiteral("vertical"));
        set(node, "line-width", num(o.lineWidthPx));
        if (o.lineColor != QColor(Qt::black))
            set(node, "color", colorText(o.lineColor));
        break;
    case Object::Kind::Rectangle: break;
    }
}

void writeBand(pugi::xml_node parent, const Band& b)
{
    pugi::xml_node node = parent.append_child("band");
    set(node, "kind", bandKindName(b.kind));
    setIf(node, "name", b.name);
    set(node, "height", num(b.height));
    setIf(node, "dataset", b.dataset);
    if (!b.enabled)
        set(node, "enabled", QStringLiteral("false"));
    if (b.alignToBottom)
        set(node, "align-bottom", QStringLiteral("true"));
    setIf(node, "color", colorText(b.color));
    setIf(node, "alternate-color", colorText(b.alternateColor));
    // Objects go out before nested bands. readBand sorts the children into two separate lists, so
    // the order within each list survives a save, while the interleaving of objects and bands in a
    // hand-edited file does not.
    for (const Object& o : b.objects)
        writeObject(node, o);
    for (const Band& inner : b.bands)
        writeBand(node, inner);
}

std::optional<Object> readObject(const pugi::xml_node& node)
{
    const QString element = x::name(node);
    Object o;
    if (element == QLatin1String("text"))
        o.kind = Object::Kind::Text;
    else if (element == QLatin1String("picture"))
        o.kind = Object::Kind::Picture;
    else if (element == QLatin1String("line"))
        o.kind = Object::Kind::Line;
    else if (element == QLatin1String("rectangle"))
        o.kind = Object::Kind::Rectangle;
    else
        return std::nullopt; // an element of a later version: passed over
    o.name = textAttr(node, "name");
    o.rect = QRectF(numberAttr(node, "left"), numberAttr(node, "top"), numberAttr(node, "width"),
                    numberAttr(node, "height"));
    o.visible = boolAttr(node, "visible", true);
    o.frame = readFrame(node);
    o.background = colorAttr(node, "background");
    switch (o.kind) {
    case Object::Kind::Text: {
        o.dataset = textAttr(node, "dataset");
        o.field = textAttr(node, "field");
        o.tag = int(numberAttr(node, "tag"));
        o.tagText = textAttr(node, "tag-text");
        // The match is exact. With no match, system keeps the value a new Object has, so a name
        // this table does not know does not stop the file from loading.
        for (const SystemName& n : kSystemData)
            if (textAttr(node, "system") == QLatin1String(n.name))
                o.system = n.data;
        o.onlyWhenSeveralPages = boolAttr(node, "several-pages", false);
        // Tests for presence, not content: font="" sets an empty family, while a missing attribute
        // keeps the default one. writeObject writes the family even when it is empty, which keeps
        // the two cases apart.
        if (node.attribute("font"))
            o.font.family = textAttr(node, "font");
        o.font.pointSize = numberAttr(node, "size", o.font.pointSize);
        o.font.bold = boolAttr(node, "bold", false);
        o.font.italic = boolAttr(node, "italic", false);
        o.font.underline = boolAttr(node, "underline", false);
        o.font.strikeOut = boolAttr(node, "strikeout", false);
        if (const QColor c = colorAttr(node, "color"); c.isValid())
            o.font.color = c;
        o.alignment = alignmentOf(textAttr(node, "align"));
        o.overflow = overflowOf(textAttr(node, "overflow"));
        o.text = QString::fromUtf8(node.text().get());
        break;
    }
    case Object::Kind::Picture:
        o.file = textAttr(node, "file");
        o.imageMode = imageModeOf(textAttr(node, "mode"));
        break;
    case Object::Kind::Line:
        // Any text but exactly "vertical" means horizontal, which is why writeObject names only
        // the vertical case.
        o.orientation = textAttr(node, "orientation") == QLatin1String("vertical") ? Qt::Vertical : Qt::Horizontal;
        o.lineWidthPx = numberAttr(node, "line-width", 1);
        if (const QColor c = colorAttr(node, "color"); c.isValid())
            o.lineColor = c;
        break;
    case Object::Kind::Rectangle: break;
    }
    return o;
}

// Reads a band and, through itself, the bands inside it. Depth is 1 for a top-level band and grows
// by one per level; origin serves only the error message. An unknown kind gives nullopt and its
// whole subtree goes unread, while nesting that is too deep fails the entire file.
std::optional<Band> readBand(const pugi::xml_node& node, int depth, const QString& origin)
{
    // Bounds the recursion, so a deeply nested file ends in an error and not in an exhausted
    // stack. A band at exactly kMaxBandDepth is still accepted. arg() applies to the literal
    // alone, so a "%1" inside origin stays untouched.
    if (depth > kMaxBandDepth)
        throw LayoutFileError(origin + QStringLiteral(": yerleşim dosyasında bantlar %1 kattan derin iç içe.")
                                           .arg(kMaxBandDepth));
    const std::optional<BandKind> kind = bandKindOf(textAttr(node, "kind"));
    if (!kind)
        return std::nullopt;
    Band b;
    b.kind = *kind;
    b.name = textAttr(node, "name");
    b.height = numberAttr(node, "height");
    b.dataset = textAttr(node, "dataset");
    b.enabled = boolAttr(node, "enabled", true);
    b.alignToBottom = boolAttr(node, "align-bottom", false);
    b.color = colorAttr(node, "color");
    b.alternateColor = colorAttr(node, "alternate-color");
    // Comments and text between the elements are passed over; only elements can be bands or
    // objects.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (x::name(child) == QLatin1String("band")) {
            if (std::optional<Band> inner = readBand(child, depth + 1, origin))
                b.bands.push_back(std::move(*inner));
        } else if (std::optional<Object> o = readObject(child)) {
            b.objects.push_back(std::move(*o));
        }
    }
    return b;
}

// Searches depth first: a band's own objects, then its nested bands, then the next band. With
// duplicate names the first in that order wins. On a match holder receives the band that directly
// contains the object, not the outermost one; without a match it is left as it was. The pointers
// lead into the vectors, so adding or removing bands or objects can invalidate them.
Object* findIn(std::vector<Band>& bands, const QString& name, Band** holder)
{
    for (Band& b : bands) {
        for (Object& o : b.objects)
            if (o.name.compare(name, Qt::CaseInsensitive) == 0) {
                if (holder)
                    *holder = &b;
                return &o;
            }
        if (Object* o = findIn(b.bands, name, holder))
            return o;
    }
    return nullptr;
}

// A band is tested before the ones inside it. Unnamed bands are skipped, so searching for an empty
// name gives null and not the first unnamed band.
Band* findBandIn(std::vector<Band>& bands, const QString& name)
{
    for (Band& b : bands) {
        if (!b.name.isEmpty() && b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
        if (Band* inner = findBandIn(b.bands, name))
            return inner;
    }
    return nullptr;
}

// Each band is visited before its children, and its child list is read only afterwards, so bands
// the callback adds inside the visited band are visited too. The callback must not add or remove
// bands in the list that holds the visited band, because that list is being iterated.
void visitBands(std::vector<Band>& bands, const std::function<void(Band&)>& visit)
{
    for (Band& b : bands) {
        visit(b);
        visitBands(b.bands, visit);
    }
}

} // namespace

// toStdString() converts to UTF-8, so what() has to be decoded as UTF-8 for the Turkish messages
// to show correctly.
LayoutFileError::LayoutFileError(const QString& message) : std::runtime_error(message.toStdString())
{
}

namespace {

// The size is rounded up to whole megabytes, so a file barely over the limit is not reported as
// being exactly at it: 8388609 bytes, one more than 8 MB, give (8388609 + 1048575) / 1048576 = 9.
LayoutFileError tooLarge(const QString& origin, qint64 bytes)
{
    return LayoutFileError(origin
                           + QStringLiteral(": yerleşim dosyası çok büyük (%1 MB); en fazla %2 MB olabilir.")
                                 .arg((bytes + 1024 * 1024 - 1) / (1024 * 1024))
                                 .arg(kMaxLayoutFileBytes / (1024 * 1024)));
}

} // namespace

Object* LayoutFile::findObject(const QString& name)
{
    return findIn(bands, name, nullptr);
}

const Object* LayoutFile::findObject(const QString& name) const
{
    // The cast only shares the search with the non-const overload. findIn changes nothing in the
    // layout, and the result goes back out as const.
    return const_cast<LayoutFile*>(this)->findObject(name);
}

Band* LayoutFile::findBand(const QString& name)
{
    return findBandIn(bands, name);
}

// Gives the innermost band holding the object, or null when no object has that name.
Band* LayoutFile::bandOf(const QString& objectName)
{
    Band* holder = nullptr;
    findIn(bands, objectName, &holder);
    return holder;
}

// Gives the lowest free number from 1 upwards. Since findObject ignores case, an existing "text1"
// makes the prefix "Text" yield "Text2". Only object names are checked; a band may already carry
// the result.
QString LayoutFile::uniqueName(const QString& prefix) const
{
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!findObject(name))
            return name;
    }
}

void LayoutFile::forEachBand(const std::function<void(Band&)>& visit)
{
    visitBands(bands, visit);
}

LayoutFile readLayout(const QByteArray& bytes, const QString& origin)
{
    // Checked here as well as in readLayoutFile, because this function can be called with bytes
    // that never came from a file. It has to come before parsing, which would build the whole
    // document in memory.
    if (bytes.size() > kMaxLayoutFileBytes)
        throw tooLarge(origin, bytes.size());
    pugi::xml_document document;
    try {
        x::loadBytes(document, bytes, origin);
    } catch (const x::XmlError& e) {
        throw LayoutFileError(QStringLiteral("Yerleşim dosyası okunamadı: ") + e.message());
    }
    const pugi::xml_node root = document.document_element();
    if (!root || x::name(root) != QLatin1String(kRoot))
        throw LayoutFileError(origin + QStringLiteral(": bir yerleşim dosyası değil."));
    LayoutFile layout;
    layout.version = int(numberAttr(root, "version", 0));
    // A missing or unparsable version reads as 0 and is refused here. Versions from 1 to
    // kFormatVersion go on to the same reading code below, so that code must keep understanding
    // all of them.
    if (layout.version < 1)
        throw LayoutFileError(origin + QStringLiteral(": yerleşim dosyasının sürümü yok."));
    if (layout.version > kFormatVersion)
        throw LayoutFileError(origin + QStringLiteral(": yerleşim dosyası programın bu sürümünden yeni (sürüm ")
                              + QString::number(layout.version) + QStringLiteral(")."));
    layout.title = textAttr(root, "title");
    // Without a page element the defaults of Page stand. Inside one, each margin falls back to its
    // own default, so a file may give only some of them.
    if (const pugi::xml_node page = root.child("page")) {
        Page& p = layout.page;
        if (page.attribute("paper"))
            p.paper = textAttr(page, "paper");
        p.orientation = textAttr(page, "orientation") == QLatin1String("landscape") ? report::Orientation::Landscape
                                                                                    : report::Orientation::Portrait;
        // A missing side becomes 0, which layoutBytes and pageSetupOf both take as not set.
        p.customSizeMm = QSizeF(numberAttr(page, "width"), numberAttr(page, "height"));
        p.marginsMm.left = numberAttr(page, "left", p.marginsMm.left);
        p.marginsMm.top = numberAttr(page, "top", p.marginsMm.top);
        p.marginsMm.right = numberAttr(page, "right", p.marginsMm.right);
        p.marginsMm.bottom = numberAttr(page, "bottom", p.marginsMm.bottom);
        if (page.attribute("bin"))
            p.bin = textAttr(page, "bin");
    }
    // Only band elements directly under the root count, starting at depth 1. A band of unknown
    // kind is left out and the rest of the layout still loads.
    for (pugi::xml_node child = root.child("band"); child; child = child.next_sibling("band"))
        if (std::optional<Band> b = readBand(child, 1, origin))
            layout.bands.push_back(std::move(*b));
    return layout;
}

LayoutFile readLayoutFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LayoutFileError(path + QStringLiteral(": dosya açılamadı."));
    if (file.size() > kMaxLayoutFileBytes)
        throw tooLarge(path, file.size());
    // Reading stops one byte past the limit. If the file has grown since the size check, or its
    // size was reported too small, that extra byte is enough for readLayout to refuse it without
    // loading the rest.
    return readLayout(file.read(kMaxLayoutFileBytes + 1), path);
}

// The version written is kFormatVersion, not layout.version: a layout read from an older file is
// saved in the current format.
QByteArray layoutBytes(const LayoutFile& layout)
{
    pugi::xml_document document;
    // XML allows the declaration only at the very start, so it is appended before the root
    // element.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = document.append_child(kRoot);
    set(root, "version", QString::number(kFormatVersion));
    setIf(root, "title", layout.title);
    pugi::xml_node page = root.append_child("page");
    const Page& p = layout.page;
    set(page, "paper", p.paper);
    set(page, "orientation",
        p.orientation == report::Orientation::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    // One positive side is enough to write both. The other then goes out as 0 and still counts as
    // not set when read back.
    if (p.customSizeMm.width() > 0 || p.customSizeMm.height() > 0) {
        set(page, "width", num(p.customSizeMm.width()));
        set(page, "height", num(p.customSizeMm.height()));
    }
    set(page, "left", num(p.marginsMm.left));
    set(page, "top", num(p.marginsMm.top));
    set(page, "right", num(p.marginsMm.right));
    set(page, "bottom", num(p.marginsMm.bottom));
    set(page, "bin", p.bin);
    for (const Band& b : layout.bands)
        writeBand(root, b);
    return x::toBytes(document);
}

// The serialized bytes are parsed again before saving, so a layout whose text does not survive as
// XML throws before saveFile is reached.
void writeLayoutFile(const LayoutFile& layout, const QString& path)
{
    pugi::xml_document document;
    try {
        x::loadBytes(document, layoutBytes(layout), path);
        x::saveFile(document, path);
    } catch (const x::XmlError& e) {
        throw LayoutFileError(QStringLiteral("Yerleşim dosyası yazılamadı: ") + e.message());
    }
}

// Turns the page of a layout into the setup a Report takes. A blank paper name means A4, and the
// custom size is handed on only when the setup says it is custom.
report::PageSetup pageSetupOf(const Page& page)
{
    report::PageSetup setup;
    setup.paperName = page.paper.trimmed().isEmpty() ? QStringLiteral("A4") : page.paper.trimmed();
    if (setup.isCustom()) {
        // Sides that are not set come from A4 in millimetres: a width of 100 with a height of 0
        // gives 100 x 297.
        QSizeF size(210, 297);
        if (page.customSizeMm.width() > 0)
            size.setWidth(page.customSizeMm.width());
        if (page.customSizeMm.height() > 0)
            size.setHeight(page.customSizeMm.height());
        setup.customSizeMm = size;
    }
    setup.orientation = page.orientation;
    setup.marginsMm = page.marginsMm;
    setup.paperSource = page.bin;
    return setup;
}

report::Element* Built::element(const QString& name) const
{
    // The Builder stores names in upper case, so the lookup has to fold the same way to ignore
    // case. An unknown name gives null. The pointer leads into the built report and must not be
    // used once that report is gone.
    const auto it = elements.find(name.toUpper());
    return it == elements.end() ? nullptr : it->second;
}

report::Band* Built::band(const QString& name) const
{
    const auto it = bands.find(name.toUpper());
    return it == bands.end() ? nullptr : it->second;
}

namespace {

// Position and size pass through the same report::px conversion that fill applies to a band's
// height, which keeps objects and their band in one unit.
QRectF mm(const QRectF& px)
{
    return {report::px(px.left()), report::px(px.top()), report::px(px.width()), report::px(px.height())};
}

// Gives the first row source bound to the dataset, ignoring case, or null when none is. add relies
// on the null to tell row data from values that are read once.
report::RowSource* rowsOf(const Bindings& b, const QString& dataset)
{
    for (const auto& [name, rows] : b.rows)
        if (name.compare(dataset, Qt::CaseInsensitive) == 0)
            return rows;
    return nullptr;
}

// One Builder serves the whole layout, so bands and elements from all sections gather in the same
// Built. It refers to the Bindings without copying them, so they must outlive it.
struct Builder {
    const Bindings& bindings;
    Built built;

    // `own`: the dataset whose rows the band prints (outside the data bands: the detail's). A text
    // bound to it prints the field of the current row; bound to the rows of another data band, the
    // field of that band's current row; bound to any other dataset, the text is read once.
    void fill(report::Band& out, const Band& in, const QString& own)
    {
        out.height = report::px(in.height);
        out.enabled = in.enabled;
        out.alignToBottom = in.alignToBottom;
        out.color = in.color;
        if (!in.name.isEmpty())
            built.bands[in.name.toUpper()] = &out;
        for (const Object& o : in.objects)
            add(out, o, own);
        // Only child bands are handled here, and they print the same dataset as their parent.
        // Sub-details, headers and footers need a DataBand and are left to dataBand.
        for (const Band& inner : in.bands)
            if (inner.kind == BandKind::Child)
                fill(out.addChild(), inner, own);
    }

    void add(report::Band& out, const Object& o, const QString& own)
    {
        report::Element* element = nullptr;
        switch (o.kind) {
        case Object::Kind::Text: {
            report::Text& t = out.addText(mm(o.rect), o.text, o.font, o.alignment);
            t.overflow = o.overflow;
            t.system = o.system;
            t.onlyWhenSeveralPages = o.onlyWhenSeveralPages;
            // Comes before the field: with this tag and a taggedLines binding the field is not
            // looked at, even when no lines are returned. In that case the layout's own text
            // stays. Lines "a" and "b" become one text with a line break between them.
            if (o.tag == 9 && bindings.taggedLines) {
                if (const std::optional<QStringList> lines = bindings.taggedLines(o.tagText))
                    t.text = lines->join(QLatin1Char('\n'));
            } else if (!o.field.isEmpty()) {
                // No source is set, so the text follows the band's own rows. The test for an empty
                // own keeps a text without a dataset from matching a band without one.
                if (!own.isEmpty() && o.dataset.compare(own, Qt::CaseInsensitive) == 0) {
                    t.field = o.field;
                } else if (report::RowSource* rows = rowsOf(bindings, o.dataset)) {
                    // The dataset belongs to other rows, so the source is named explicitly. A text
                    // bound to ORDERS inside a sub-detail over LINES lands here when ORDERS has
                    // rows bound, and prints the current order beside each line.
                    t.field = o.field;
                    t.source = rows;
                } else {
                    // The value is fetched now, while the report is built, and does not change
                    // from row to row. Without a fieldText callback or a value, the text becomes
                    // empty and the layout's own text is replaced.
                    const std::optional<QString> value =
                        bindings.fieldText ? bindings.fieldText(o.dataset, o.field) : std::nullopt;
                    t.text = value.value_or(QString());
                }
            }
            element = &t;
            break;
        }
        case Object::Kind::Picture: {
            // Only an image file is read; anything else is an empty picture.
            QImage picture;
            const QFileInfo file(o.file);
            // imageFormat looks into the file, so the test does not depend on the extension alone.
            // When it fails, the element is still added with a null image and keeps its place,
            // name and frame.
            if (!o.file.isEmpty() && file.isFile() && !QImageReader::imageFormat(o.file).isEmpty())
                picture.load(o.file);
            element = &out.addImage(mm(o.rect), picture, o.imageMode);
            break;
        }
        case Object::Kind::Line: {
            report::Line& l = out.addLine(mm(o.rect), o.orientation, o.lineWidthPx);
            l.color = o.lineColor;
            element = &l;
            break;
        }
        case Object::Kind::Rectangle: element = &out.addRectangle(mm(o.rect), o.frame, o.background); break;
        }
        element->name = o.name;
        element->visible = o.visible;
        // A rectangle already received its frame and background through addRectangle.
        if (o.kind != Object::Kind::Rectangle) {
            element->frame = o.frame;
            element->background = o.background;
        }
        // A later object with the same name replaces the earlier one, so Built gives the last of
        // several duplicates, while LayoutFile::findObject gives the first.
        if (!o.name.isEmpty())
            built.elements[o.name.toUpper()] = element;
    }

    // Fills a detail or sub-detail and then the data bands nested in it, each level passing on its
    // own dataset. Headers and footers are taken up only inside a sub-detail; directly inside the
    // detail they are passed over.
    void dataBand(report::DataBand& out, const Band& in)
    {
        fill(out, in, in.dataset);
        out.alternateColor = in.alternateColor;
        for (const Band& inner : in.bands) {
            if (inner.kind == BandKind::SubDetail) {
                report::DataBand& sub = out.addSubDetail(inner.dataset);
                dataBand(sub, inner);
            } else if (inner.kind == BandKind::Header && out.kind() == report::BandKind::SubDetail) {
                // The dataset is that of the enclosing sub-detail, not of the header band itself,
                // so its texts follow the rows being printed.
                fill(out.header(), inner, in.dataset);
            } else if (inner.kind == BandKind::Footer && out.kind() == report::BandKind::SubDetail) {
                fill(out.footer(), inner, in.dataset);
            }
        }
    }
};

} // namespace

// Adds the layout's bands to out and returns the lookup by name. The report keeps raw pointers to
// the row sources in bindings, so those must live as long as the report is laid out.
Built buildReport(const LayoutFile& layout, report::Report& out, const Bindings& bindings)
{
    out.documentName = layout.title;
    out.page = pageSetupOf(layout.page);
    Builder builder{bindings, {}};
    // Found in a pass of its own because a title or page header usually stands before the detail
    // in the file, yet its texts need the detail's dataset to be recognised as row fields. It
    // stays empty when the layout has no detail.
    QString walked; // the detail's dataset
    for (const Band& b : layout.bands)
        if (b.kind == BandKind::Detail)
            walked = b.dataset;
    for (const Band& b : layout.bands) {
        switch (b.kind) {
        case BandKind::Title: builder.fill(out.title(), b, walked); break;
        case BandKind::PageHeader: builder.fill(out.pageHeader(), b, walked); break;
        case BandKind::ColumnHeader: builder.fill(out.columnHeader(), b, walked); break;
        case BandKind::Summary: builder.fill(out.summary(), b, walked); break;
        case BandKind::PageFooter: builder.fill(out.pageFooter(), b, walked); break;
        case BandKind::Detail: {
            report::DataBand& detail = out.detail();
            // Null when nothing is bound to the dataset's name. Texts in the band that name this
            // dataset are still set up as row fields, because add compares names before it looks
            // for rows.
            detail.source = rowsOf(bindings, b.dataset);
            builder.dataBand(detail, b);
            break;
        }
        case BandKind::SubDetail:
        case BandKind::Header:
        case BandKind::Footer:
        case BandKind::Child: break; // only inside another band
        }
    }
    return builder.built;
}

} // namespace report::layout
