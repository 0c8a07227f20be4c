// XML from outside: read in its declared encoding or refused with the place of the fault.

#include <gtest/gtest.h>

#include "platform/xml_received.h"

using namespace platform::xml;

namespace {

QString refusal(const QByteArray& bytes)
{
    pugi::xml_document document;
    try {
        loadReceived(document, bytes, QStringLiteral("dosya.xml"));
    } catch (const ReceivedXmlError& e) {
        return e.message();
    }
    return {};
}

QString nameIn(const QByteArray& bytes)
{
    pugi::xml_document document;
    loadReceived(document, bytes, QStringLiteral("dosya.xml"));
    return text(document.document_element().child("ad"));
}

TEST(ReceivedXml, DeclaredEncodingsAreDecodedAsDeclared)
{
    const QString expected = QStringLiteral("Şahin & Oğulları İğdır");
    const QByteArray cp1254 = "<a><ad>\xDE"
                              "ahin &amp; O\xF0ullar\xFD \xDD\xF0"
                              "d\xFDr</ad></a>";
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 without declaration", expected.toHtmlEscaped().prepend("<a><ad>").append("</ad></a>").toUtf8()},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF<a><ad>" + expected.toHtmlEscaped().toUtf8() + "</ad></a>"},
        {"windows-1254", "<?xml version=\"1.0\" encoding=\"windows-1254\"?>" + cp1254},
        {"ISO-8859-9", "<?xml version=\"1.0\" encoding=\"iso-8859-9\" standalone=\"yes\"?>\r\n" + cp1254},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameIn(c.bytes), expected) << c.name;
}

TEST(ReceivedXml, FaultsAreRefusedWithTheirPlace)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"Windows-1254 bytes read as UTF-8", "<a>\n <ad>O\xF0ul</ad></a>",
         "dosya.xml: 0xF0 baytı UTF-8 kodlamasında geçerli değil (satır 2, sütun 7)"},
        {"an overlong UTF-8 form", "<a>\xC0\xAF</a>", "0xC0 baytı UTF-8"},
        {"a UTF-8 sequence cut short", "<a>\xC5</a>", "0xC5 baytı"},
        {"a control character", "<a>x\x01</a>", "(U+0001) (satır 1, sütun 5)"},
        {"a document type", "<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"a.dtd\"><a/>", "DOCTYPE"},
        {"an entity of no declaration", "<a>&nbsp;</a>", "tanımsız varlık başvurusu \"&nbsp;\" (satır 1, sütun 4)"},
        {"a bare ampersand", "<a>x & y</a>", "tanımsız varlık başvurusu \"&\""},
        {"a tag left open", "<a><ad>x</a>", "kapanış etiketi"},
        {"nothing but a declaration", "<?xml version=\"1.0\"?>", "kök öğe yok"},
    };
    for (const auto& c : cases) {
        const QString said = refusal(c.bytes);
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << c.name << ": " << said.toStdString();
    }
    // Comments and CDATA may hold what markup may not.
    EXPECT_TRUE(refusal("<a><!-- <!DOCTYPE & --><![CDATA[x & <!ENTITY]]></a>").isEmpty());
}

TEST(ReceivedXml, AFileThatBreaksOffKeepsWhatWasReadBeforeTheFault)
{
    pugi::xml_document document;
    EXPECT_THROW(loadReceived(document, "<kok><kayit><kod>1</kod></kayit><kayit><kod>2</kod><ad>Ya",
                              QStringLiteral("dosya.xml")),
                 ReceivedXmlError);
    const pugi::xml_node last = lastElement(document);
    ASSERT_TRUE(last);
    EXPECT_STREQ(last.name(), "ad");
    EXPECT_EQ(text(last.parent().child("kod")), QStringLiteral("2"));
}

} // namespace
