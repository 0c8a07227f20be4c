#pragma once

// XML documents that we load, change in place and write back (the e-document templates and the
// prepared envelopes), over pugixml:
// - attributes keep the order they had in the file, and new ones go after them;
// - an element we add in a namespace takes the prefix that an enclosing element already declares
//   for it, or, when none does, declares the namespace as its own default namespace;
// - nothing outside the document is ever read: pugixml has no DTD processing at all, so a document
//   type declaration with external (or internal) entities is passed over, and a reference to such
//   an entity stays in the text as written ("&name;"); only the five predefined entities and
//   character references are decoded.
// Positions count child nodes from 0. Whitespace-only text between elements is dropped on loading;
// comments and processing instructions are dropped too, so positions count elements and text only.

#include <QByteArray>
#include <QString>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>

namespace platform::xml {

// A file that cannot be read or is not well-formed XML, a position a document lacks, an
// attribute position an element lacks, a file that cannot be written. The text says which.
class XmlError : public std::runtime_error {
public:
    explicit XmlError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Loads `path` into `document` (replacing what it held). Throws XmlError naming the file.
void loadFile(pugi::xml_document& document, const QString& path);
// Loads UTF-8 (or declared) bytes. `origin` names them in errors.
void loadBytes(pugi::xml_document& document, const QByteArray& bytes, const QString& origin = {});

// The document as UTF-8 with its declaration, indented by two spaces.
QByteArray toBytes(const pugi::xml_document& document);
// Writes the document to `path`, replacing the file only when the whole text is written.
void saveFile(const pugi::xml_document& document, const QString& path);

// The child node at `index` (0-based); throws XmlError "<where>: no child <index>" when missing.
pugi::xml_node childAt(const pugi::xml_node& node, int index);
int childCount(const pugi::xml_node& node);
// The position of `child` among its parent's children; -1 without a parent.
int positionOf(const pugi::xml_node& child);
// The first child element whose qualified name equals `name` exactly (null node when none).
pugi::xml_node childNamed(const pugi::xml_node& node, const QString& name);
// The first child element whose local name (the name without its prefix) equals `localName`.
pugi::xml_node childByLocalName(const pugi::xml_node& node, const QString& localName);

QString name(const pugi::xml_node& node);
QString localName(const pugi::xml_node& node);
// The namespace of an element or attribute name: resolved through the declarations on the node
// and its ancestors; empty when undeclared.
QString namespaceOf(const pugi::xml_node& element);

// The text of an element (its first text child); "" when it has none.
QString text(const pugi::xml_node& element);
// Replaces the element's text children by one text (none for an empty text), keeping its element
// children.
void setText(pugi::xml_node element, const QString& value);

// The attribute at `index` among the element's attributes; throws XmlError when missing.
pugi::xml_attribute attributeAt(const pugi::xml_node& element, int index);
void setAttributeAt(pugi::xml_node element, int index, const QString& value);
// Sets (or adds, after the others) the attribute `name`.
void setAttribute(pugi::xml_node element, const QString& name, const QString& value);
QString attribute(const pugi::xml_node& element, const QString& name);

// The prefix an element in scope at `node` declares for `uri`: "" for the default namespace,
// nothing when the namespace is not declared there.
std::optional<QString> prefixFor(const pugi::xml_node& node, const QString& uri);

// Appends (or inserts before `before`, when given) an element named `localName` in the namespace
// `uri` to `parent`: with the prefix declared for the namespace in scope, else unprefixed with its
// own xmlns declaration.
pugi::xml_node appendElement(pugi::xml_node parent, const QString& uri, const QString& localName,
                             const QString& text = {});
pugi::xml_node insertElementBefore(pugi::xml_node parent, const pugi::xml_node& before, const QString& uri,
                                   const QString& localName, const QString& text = {});

// A description of where a node sits, for messages ("Invoice/TaxTotal[1]").
QString pathOf(const pugi::xml_node& node);

} // namespace platform::xml
