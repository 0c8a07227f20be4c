// The XML layer: attribute order kept, namespace prefixes reused, no entity from outside the
// document ever read, positions that a document lacks refused.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/xml_document.h"

namespace x = platform::xml;

TEST(XmlDocument, KeepsAttributeOrderAndReusesDeclaredPrefixes)
{
    pugi::xml_document doc;
    x::loadBytes(doc, R"(<?xml version="1.0" encoding="utf-8"?>
<r xmlns:cbc="urn:b" xmlns:cac="urn:a">
  <cac:Line z="1" a="2" m="3"/>
  <Other xmlns="urn:b"/>
</r>)");
    // Positions count from zero and take in elements, not the whitespace between them: 0 is
    // cac:Line and 1 is Other.
    pugi::xml_node line = x::childAt(doc.document_element(), 0);
    // Position 1 is the attribute a. Changing it in place leaves it between z and m, while the new
    // b goes to the end.
    x::setAttributeAt(line, 1, QStringLiteral("changed"));
    x::setAttribute(line, QStringLiteral("b"), QStringLiteral("new"));
    // Declared on an ancestor: the element takes that prefix.
    x::appendElement(line, QStringLiteral("urn:b"), QStringLiteral("ID"), QStringLiteral("7"));
    // Declared nowhere: the element declares its namespace as its own default.
    x::appendElement(line, QStringLiteral("urn:none"), QStringLiteral("Free"));
    // The default namespace of an element counts as a declaration (no prefix).
    x::appendElement(x::childAt(doc.document_element(), 1), QStringLiteral("urn:b"), QStringLiteral("Name"),
                     QStringLiteral("Ç"));

    const QString text = QString::fromUtf8(x::toBytes(doc));
    // The whole start tag is compared as text, because parsing it again would not reveal a changed
    // attribute order.
    EXPECT_TRUE(text.contains(QStringLiteral(R"(<cac:Line z="1" a="changed" m="3" b="new">)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<cbc:ID>7</cbc:ID>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(R"(<Free xmlns="urn:none" />)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<Name>Ç</Name>"))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>)"))) << text.toStdString();
    // The first child is the appended cbc:ID; its namespace is found through the prefix declared
    // on the root element.
    EXPECT_EQ(x::namespaceOf(x::childAt(line, 0)), QStringLiteral("urn:b"));
}

TEST(XmlDocument, NeverReadsAnEntityFromOutsideTheDocument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file really exists and can be read, so a parser that followed the reference would bring
    // its text into the document.
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    {
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("GIZLI-ICERIK");
    }
    // The path put in for %1 is absolute and completes the file URL. The second entity is declared
    // inside the document, for comparison.
    const QByteArray text = QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE r [
  <!ENTITY dis SYSTEM "file://%1">
  <!ENTITY ic "iç metin">
]>
<r a="&dis;"><v>&dis;</v><w>&ic;</w><y>&amp;&#x131;</y></r>)")
                                .arg(secret)
                                .toUtf8();
    pugi::xml_document doc;
    x::loadBytes(doc, text);
    const pugi::xml_node r = doc.document_element();
    const QString written = QString::fromUtf8(x::toBytes(doc));
    EXPECT_FALSE(written.contains(QStringLiteral("GIZLI"))) << written.toStdString();
    // Entity references stay as they were written, the internal one too. Just predefined ones and
    // character references are decoded: &#x131; becomes ı.
    EXPECT_EQ(x::text(x::childAt(r, 0)), QStringLiteral("&dis;"));
    EXPECT_EQ(x::text(x::childAt(r, 1)), QStringLiteral("&ic;"));
    EXPECT_EQ(x::text(x::childAt(r, 2)), QStringLiteral("&ı"));
}

TEST(XmlDocument, RefusesPositionsAndFilesItLacks)
{
    pugi::xml_document doc;
    x::loadBytes(doc, "<r>\n  <a x=\"1\"/>\n  <!-- not counted -->\n  <b/>\n</r>");
    const pugi::xml_node r = doc.document_element();
    EXPECT_EQ(x::childCount(r), 2); // whitespace and comments are not children
    EXPECT_EQ(x::name(x::childAt(r, 1)), QStringLiteral("b"));
    // With two children, 2 is the first position past the end; -1 tries the other side.
    EXPECT_THROW(x::childAt(r, 2), x::XmlError);
    EXPECT_THROW(x::childAt(r, -1), x::XmlError);
    EXPECT_THROW(x::setAttributeAt(x::childAt(r, 0), 1, QStringLiteral("v")), x::XmlError);
    // Loads into the same document again, which ends the life of its earlier nodes, so the checks
    // that use r come before this.
    EXPECT_THROW(x::loadBytes(doc, "<r><a></r>", QStringLiteral("bozuk.xml")), x::XmlError);
    EXPECT_THROW(x::loadFile(doc, QStringLiteral("/nonexistent/folder/sablon.xml")), x::XmlError);
}
