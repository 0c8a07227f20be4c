/*
 * Wraps pugixml so callers can load XML, walk it by child position or name, edit it and write it
 * back, with QString at the interface and UTF-8 inside. Loading goes from file to bytes to parser,
 * and saving goes back through the same byte form. Elements are added by first attaching an empty
 * node, then naming it from the namespace declarations in scope at its parent. Failed loads and
 * saves and missing positions throw XmlError, while lookups by name answer a null node or an empty
 * string.
 */
#include "platform/xml_document.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <optional>
#include <sstream>

namespace platform::xml {

namespace {

// Elements, text and CDATA, the declaration kept; whitespace between elements, comments,
// processing instructions and the document type declaration left out. No flag of pugixml reads
// anything outside the buffer.
constexpr unsigned kParseFlags =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol | pugi::parse_declaration;

std::string utf8(const QString& text)
{
    // QString converts to UTF-8 here, and pugixml copies the names and values it is given, so
    // callers may pass c_str() of the temporary result.
    return text.toStdString();
}

QString qs(const char* text)
{
    return QString::fromUtf8(text);
}

// The parser's reason in Turkish (pugixml's own description is English).
QString statusText(pugi::xml_parse_status status)
{
    // Called only for a failed parse, so the success status needs no case; statuses without their
    // own text share the last one.
    switch (status) {
    case pugi::status_out_of_memory: return QStringLiteral("bellek yetmedi");
    case pugi::status_unrecognized_tag: return QStringLiteral("tanınmayan etiket");
    case pugi::status_bad_pi: return QStringLiteral("bozuk işlem yönergesi");
    case pugi::status_bad_comment: return QStringLiteral("bozuk açıklama");
    case pugi::status_bad_cdata: return QStringLiteral("bozuk CDATA bölümü");
    case pugi::status_bad_doctype: return QStringLiteral("bozuk belge türü bildirimi");
    case pugi::status_bad_pcdata: return QStringLiteral("bozuk metin");
    case pugi::status_bad_start_element: return QStringLiteral("bozuk açılış etiketi");
    case pugi::status_bad_attribute: return QStringLiteral("bozuk öznitelik");
    case pugi::status_bad_end_element: return QStringLiteral("bozuk kapanış etiketi");
    case pugi::status_end_element_mismatch: return QStringLiteral("kapanış etiketi açılışına uymuyor");
    case pugi::status_no_document_element: return QStringLiteral("kök eleman yok");
    default: return QStringLiteral("XML okunamadı");
    }
}

} // namespace

// Stored as UTF-8, because message() decodes what() with fromUtf8; changing one side alone would
// garble the Turkish letters.
XmlError::XmlError(const QString& message) : std::runtime_error(message.toStdString())
{
}

void loadBytes(pugi::xml_document& document, const QByteArray& bytes, const QString& origin)
{
    // load_buffer parses a copy of its own, so the document does not depend on `bytes` after this
    // call.
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.constData(), std::size_t(bytes.size()), kParseFlags, pugi::encoding_auto);
    if (!result) {
        const QString where = origin.isEmpty() ? QStringLiteral("XML") : origin;
        // pugixml keeps the part of the tree it built before the fault; the reset makes sure a
        // caller that catches the error holds an empty document, not half of one.
        document.reset();
        throw XmlError(QStringLiteral("%1: %2 (konum %3)").arg(where, statusText(result.status)).arg(result.offset));
    }
    if (!document.document_element()) {
        document.reset();
        throw XmlError(QStringLiteral("%1: kök eleman yok").arg(origin.isEmpty() ? QStringLiteral("XML") : origin));
    }
}

void loadFile(pugi::xml_document& document, const QString& path)
{
    QFile file(path);
    // A file that does not open leaves the document as it was; a parse failure further on empties
    // it.
    if (!file.open(QIODevice::ReadOnly))
        throw XmlError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    loadBytes(document, file.readAll(), path);
}

QByteArray toBytes(const pugi::xml_document& document)
{
    std::ostringstream out;
    // pugixml writes a default XML declaration when the document has none, since
    // format_no_declaration is not set.
    document.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    const std::string text = out.str();
    return QByteArray(text.data(), qsizetype(text.size()));
}

void saveFile(const pugi::xml_document& document, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw XmlError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    const QByteArray bytes = toBytes(document);
    // The order matters: after a short write commit() is not reached, and QSaveFile drops its
    // temporary file when destroyed, so the old file at `path` stays.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw XmlError(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

int childCount(const pugi::xml_node& node)
{
    int n = 0;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        ++n;
    return n;
}

pugi::xml_node childAt(const pugi::xml_node& node, int index)
{
    int i = 0;
    // A negative index skips the walk and falls through to the throw. With two children, index 1
    // returns the second and index 2 runs off the end and throws. The walk is linear, so looping
    // over indexes costs quadratic time.
    if (index >= 0)
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling(), ++i)
            if (i == index)
                return c;
    throw XmlError(
        QStringLiteral("%1: %2. alt düğüm yok (%3 alt düğüm var)").arg(pathOf(node)).arg(index).arg(childCount(node)));
}

int positionOf(const pugi::xml_node& child)
{
    if (!child.parent())
        return -1;
    int i = 0;
    // Handles compare equal when they refer to the same node, so equal-looking siblings are still
    // told apart.
    for (pugi::xml_node c = child.parent().first_child(); c; c = c.next_sibling(), ++i)
        if (c == child)
            return i;
    return -1;
}

pugi::xml_node childNamed(const pugi::xml_node& node, const QString& name)
{
    const std::string n = utf8(name);
    // The prefix is part of the comparison: "cbc:ID" does not match an element written "ID", even
    // if both are in one namespace.
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && n == c.name())
            return c;
    return {};
}

QString name(const pugi::xml_node& node)
{
    return qs(node.name());
}

QString localName(const pugi::xml_node& node)
{
    const QString n = name(node);
    const qsizetype colon = n.indexOf(QLatin1Char(':'));
    // For "cbc:ID" the colon is at 3, so mid(4) gives "ID".
    return colon < 0 ? n : n.mid(colon + 1);
}

pugi::xml_node childByLocalName(const pugi::xml_node& node, const QString& local)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == local)
            return c;
    return {};
}

namespace {

// The namespace bound to `prefix` ("" = the default namespace) in scope at `node`.
std::optional<QString> uriOfPrefix(const pugi::xml_node& node, const QString& prefix)
{
    const std::string attr = prefix.isEmpty() ? std::string("xmlns") : "xmlns:" + utf8(prefix);
    // Searches from the node outwards, so an inner declaration hides an outer one for the same
    // prefix. The document node is not an element and ends the walk.
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
        if (pugi::xml_attribute a = n.attribute(attr.c_str()))
            return qs(a.value());
    return std::nullopt;
}

} // namespace

QString namespaceOf(const pugi::xml_node& element)
{
    const QString n = name(element);
    const qsizetype colon = n.indexOf(QLatin1Char(':'));
    // An undeclared prefix and a declaration with an empty value both come back as an empty
    // string.
    return uriOfPrefix(element, colon < 0 ? QString() : n.left(colon)).value_or(QString());
}

QString text(const pugi::xml_node& element)
{
    return qs(element.text().get());
}

void setText(pugi::xml_node element, const QString& value)
{
    for (pugi::xml_node c = element.first_child(); c;) {
        // The next sibling is taken before the removal, because a removed node can no longer be
        // asked for it.
        const pugi::xml_node next = c.next_sibling();
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            element.remove_child(c);
        c = next;
    }
    if (value.isEmpty())
        return;
    // The new text goes in front of whatever children remain, even if the old text stood between
    // or after them, so the positions of those children can shift.
    pugi::xml_node t = element.first_child() ? element.insert_child_before(pugi::node_pcdata, element.first_child())
                                             : element.append_child(pugi::node_pcdata);
    t.set_value(utf8(value).c_str());
}

pugi::xml_attribute attributeAt(const pugi::xml_node& element, int index)
{
    int i = 0;
    if (index >= 0)
        for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute(), ++i)
            if (i == index)
                return a;
    throw XmlError(QStringLiteral("%1: %2. nitelik yok").arg(pathOf(element)).arg(index));
}

void setAttributeAt(pugi::xml_node element, int index, const QString& value)
{
    // A missing position throws in attributeAt, before anything is changed.
    attributeAt(element, index).set_value(utf8(value).c_str());
}

void setAttribute(pugi::xml_node element, const QString& name, const QString& value)
{
    const std::string n = utf8(name);
    pugi::xml_attribute a = element.attribute(n.c_str());
    if (!a)
        a = element.append_attribute(n.c_str());
    a.set_value(utf8(value).c_str());
}

QString attribute(const pugi::xml_node& element, const QString& name)
{
    // A missing attribute gives "", the same answer as one that is present but empty.
    return qs(element.attribute(utf8(name).c_str()).value());
}

std::optional<QString> prefixFor(const pugi::xml_node& node, const QString& uri)
{
    const std::string u = utf8(uri);
    // The nearest declaration of the namespace wins, as long as its prefix is not bound to another
    // namespace further in.
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        // Attributes that merely hold the same value as the URI are passed over; only "xmlns" and
        // "xmlns:..." count. The 6 below is the length of "xmlns:", so "xmlns:cbc" yields "cbc".
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            if (u != a.value())
                continue;
            const QString attr = qs(a.name());
            QString prefix;
            if (attr == QLatin1String("xmlns"))
                prefix.clear();
            else if (attr.startsWith(QLatin1String("xmlns:")))
                prefix = attr.mid(6);
            else
                continue;
            // Resolves the prefix again from the starting node. If an outer element binds "a" to U
            // and an inner one rebinds "a" to V, a search for U from inside finds the outer
            // declaration, but "a" now resolves to V, so it is rejected and the search goes on.
            if (uriOfPrefix(node, prefix) == uri)
                return prefix;
        }
    }
    return std::nullopt;
}

namespace {

void nameElement(pugi::xml_node element, const pugi::xml_node& parent, const QString& uri, const QString& local,
                 const QString& text)
{
    // Three outcomes: no usable prefix, so the element declares the namespace itself; an empty
    // prefix, meaning the default namespace already fits; or a named prefix put before the local
    // name. Testing only for emptiness would mix up the first two.
    const std::optional<QString> prefix = prefixFor(parent, uri);
    if (!prefix) {
        element.set_name(utf8(local).c_str());
        element.append_attribute("xmlns").set_value(utf8(uri).c_str());
    } else if (prefix->isEmpty()) {
        element.set_name(utf8(local).c_str());
    } else {
        element.set_name(utf8(*prefix + QLatin1Char(':') + local).c_str());
    }
    setText(element, text);
}

} // namespace

pugi::xml_node appendElement(pugi::xml_node parent, const QString& uri, const QString& localName, const QString& text)
{
    pugi::xml_node e = parent.append_child(pugi::node_element);
    nameElement(e, parent, uri, localName, text);
    return e;
}

pugi::xml_node insertElementBefore(pugi::xml_node parent, const pugi::xml_node& before, const QString& uri,
                                   const QString& localName, const QString& text)
{
    // `before` must be a child of `parent`; otherwise pugixml hands back a null node, on which the
    // naming does nothing, and the caller receives that null node.
    pugi::xml_node e = parent.insert_child_before(pugi::node_element, before);
    nameElement(e, parent, uri, localName, text);
    return e;
}

QString pathOf(const pugi::xml_node& node)
{
    QStringList parts;
    // Climbs from the node to the root, prepending each name. The root's parent is the document,
    // so it gets no position: "Invoice/TaxTotal[1]" is the child at position 1 of the root,
    // counting nodes of every kind. A node that is not an element gives just "XML".
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        const int pos = positionOf(n);
        parts.prepend(pos >= 0 && n.parent().type() == pugi::node_element
                          ? QStringLiteral("%1[%2]").arg(localName(n)).arg(pos)
                          : localName(n));
    }
    return parts.isEmpty() ? QStringLiteral("XML") : parts.join(QLatin1Char('/'));
}

} // namespace platform::xml
